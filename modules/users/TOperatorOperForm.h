#pragma once

#include "TOperatorData.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace leaf::users {

// The operator dialog ("添加操作员"). Adding: every field free. Changing:
// the login name locked, both password boxes showing "********" (left so,
// the password stays). OK checks the fields in order and, when adding,
// asks to confirm the employee.
class TOperatorOperForm : public QDialog {
    Q_OBJECT
public:
    TOperatorOperForm(TOperatorData &data, QWidget *parent = nullptr);

    // Change mode for this operator.
    void setOperator(const OperatorItem &item);
    bool isAdding() const { return m_changing.isEmpty(); }

    OperatorInput input() const;

    void accept() override;

private:
    bool check();
    // The chosen employee's code and name, or empty and the text typed.
    QPair<QString, QString> employee() const;

    TOperatorData &m_data;
    QString m_changing;   // code of the operator being changed

    QLineEdit *edtName;
    QLineEdit *edtDesc;
    QComboBox *cmbEmployee;
    QLineEdit *edtPwd;
    QLineEdit *edtPwd2;
    QCheckBox *chkUse;
};

} // namespace leaf::users
