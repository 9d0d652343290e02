/*
 * Sets up the employee query dialog with two conditions: employee code and employee name, each
 * bound to its view field.
 */
#include "TEmployeeQueryForm.h"

namespace leaf::basedata {

TEmployeeQueryForm::TEmployeeQueryForm(QWidget *parent)
    : TConditionQueryForm(parent)
{
    setObjectName(QStringLiteral("TEmployeeQueryForm"));
    addCondition(QStringLiteral("EmployeeId"), QStringLiteral("员工编号："));
    addCondition(QStringLiteral("EmployeeName"), QStringLiteral("员工姓名："));
}

} // namespace leaf::basedata
