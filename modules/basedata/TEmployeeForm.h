/*
 * Declares the employee list window. It fills the master-list pattern with a TEmployee model that
 * it alone owns, the employee edit dialog and the ppEmployees.html print template.
 */
#pragma once

#include "TEmployee.h"
#include "TMasterListForm.h"

#include <memory>

namespace leaf::basedata {

// "员工信息": the employees of the shop.
class TEmployeeForm : public TMasterListForm {
    Q_OBJECT
public:
    explicit TEmployeeForm(QWidget *parent = nullptr);
    ~TEmployeeForm() override;

protected:
    TMasterModel &model() override { return *m_model; }
    bool editInDialog(bool adding) override;
    QString reportTemplate() const override { return QStringLiteral("ppEmployees.html"); }
    void releaseModel() override;

private:
    std::unique_ptr<TEmployee> m_model;
};

} // namespace leaf::basedata
