/*
 * Builds the employee list window on the master-list pattern. It owns a TEmployee model, declares
 * the grid columns by view field and caption, and runs the employee dialog for adding and editing.
 * editInDialog prepares a model row, shows the dialog, and then either posts the row or cancels
 * it.
 */
#include "TEmployeeForm.h"

#include "TEmployeeOperForm.h"

#include "dataset/DataSetModel.h"
#include "ui/DialogService.h"

namespace leaf::basedata {

TEmployeeForm::TEmployeeForm(QWidget *parent)
    : TMasterListForm(QStringLiteral("员工信息"), parent)
    , m_model(std::make_unique<TEmployee>())
{
    setObjectName(QStringLiteral("TEmployeeForm"));
    DataSetModel &columns = gridModel();
    columns.addColumn(QStringLiteral("EmployeeId"), QStringLiteral("员工编号"));
    columns.addColumn(QStringLiteral("EmployeeName"), QStringLiteral("姓名"));
    columns.addColumn(QStringLiteral("Sex"), QStringLiteral("性别"));
    columns.addColumn(QStringLiteral("Name"), QStringLiteral("职务"));
    columns.addColumn(QStringLiteral("DeptCode"), QStringLiteral("部门"));
    columns.addColumn(QStringLiteral("Tel"), QStringLiteral("固定电话"));
    columns.addColumn(QStringLiteral("HT"), QStringLiteral("移动电话"));
    columns.addColumn(QStringLiteral("InDate"), QStringLiteral("就职日期"));
    columns.addColumn(QStringLiteral("BasicSalary"), QStringLiteral("基本工资"), QStringLiteral("￥0.00"));
    columns.addColumn(QStringLiteral("Allowance"), QStringLiteral("抽成率"), QStringLiteral("0.00%"));
    columns.addColumn(QStringLiteral("Address"), QStringLiteral("通信地址"));
    columns.addColumn(QStringLiteral("ReMark"), QStringLiteral("备注"));
    // Comes last, so every column exists when the grid is bound and the rows are first loaded.
    start(*m_model);
}

TEmployeeForm::~TEmployeeForm() = default;

bool TEmployeeForm::editInDialog(bool adding)
{
    TEmployeeOperForm dialog(*m_model, this);
    // The conditions short-circuit: a failed prepare skips the dialog, and a rejected dialog skips
    // PostRecord.
    const bool prepared = adding ? m_model->AddRecord(dialog) : m_model->EditRecord(dialog);
    if (prepared && ui::execDialog(dialog) == QDialog::Accepted && m_model->PostRecord())
        return true;
    // Reached on a failed prepare, a rejected dialog or a refused post.
    m_model->CancelRecord();
    return false;
}

void TEmployeeForm::releaseModel()
{
    m_model.reset();
}

} // namespace leaf::basedata
