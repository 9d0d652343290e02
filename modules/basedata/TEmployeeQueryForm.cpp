#include "TEmployeeQueryForm.h"

namespace leaf::basedata {

TEmployeeQueryForm::TEmployeeQueryForm(QWidget *parent)
    : TConditionQueryForm(parent)
{
    setObjectName(QStringLiteral("TEmployeeQueryForm"));
    addCondition("EmployeeId", QStringLiteral("员工编号："), QStringLiteral("e.EmployeeId = ?"));
    addCondition("EmployeeName", QStringLiteral("员工姓名："), QStringLiteral("e.EmployeeName = ?"));
}

} // namespace leaf::basedata
