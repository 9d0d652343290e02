/*
 * Builds the dialog for adding or renaming a role: a name box, a description box, and OK and
 * Cancel buttons. The caller fills the boxes with setValues, and reads the trimmed text back after
 * the dialog is accepted.
 */
#include "TRoleOperForm.h"

#include "common/Messages.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace leaf::users {

TRoleOperForm::TRoleOperForm(bool adding, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TRoleOperForm"));
    setWindowTitle(adding ? QStringLiteral("添加用户组") : QStringLiteral("修改用户组"));
    edtName = new QLineEdit(this);
    edtName->setObjectName(QStringLiteral("edtName"));
    // The name is limited to 50 characters as it is typed.
    edtName->setMaxLength(50);
    edtDesc = new QLineEdit(this);
    edtDesc->setObjectName(QStringLiteral("edtDesc"));
    auto *ok = new QPushButton(QStringLiteral("确定(&O)"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    // The connection goes to QDialog::accept, but the virtual call reaches the override below, so
    // the name check also runs for the OK button.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("用户组名称："), edtName);
    form->addRow(QStringLiteral("权限描述："), edtDesc);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void TRoleOperForm::setValues(const QString &name, const QString &description)
{
    edtName->setText(name);
    edtDesc->setText(description);
}

QString TRoleOperForm::roleName() const
{
    // Surrounding blanks are dropped, so a name of only spaces counts as empty.
    return edtName->text().trimmed();
}

QString TRoleOperForm::description() const
{
    return edtDesc->text().trimmed();
}

// While the name is empty, the dialog stays open with the focus in the name box.
void TRoleOperForm::accept()
{
    if (roleName().isEmpty()) {
        common::ShowMyInfo(QStringLiteral("请输入用户组名！"));
        edtName->setFocus();
        return;
    }
    QDialog::accept();
}

} // namespace leaf::users
