/*
 * Asks for the name and password of the operator who authorises a cancellation, in a modal dialog
 * with "确定" and "取消". "确定" runs confirm, which accepts the dialog only once both boxes are filled;
 * the caller then reads operatorName and password.
 */
#include "TDelBillQueryForm.h"

#include "common/Messages.h"
#include "members/TillWidgets.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace leaf::till {

TDelBillQueryForm::TDelBillQueryForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TDelBillQueryForm"));
    setWindowTitle(QStringLiteral("请输入消单员名称及密码"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("edtOperName"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("edtPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("操 作 员："), m_name);
    form->addRow(QStringLiteral("密    码："), m_password);
    layout->addLayout(form);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton *ok = commandButton(QStringLiteral("确定"), "btnOk", this);
    QPushButton *cancel = commandButton(QStringLiteral("取消"), "btnCancel", this);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    // Enter in the name box does not close the dialog; it only moves the focus on to the password
    // box.
    connect(m_name, &QLineEdit::returnPressed, m_password, qOverload<>(&QWidget::setFocus));
    // Enter in the password box acts as a click on "确定", so it goes through the same checks in
    // confirm.
    connect(m_password, &QLineEdit::returnPressed, ok, &QPushButton::click);
    connect(ok, &QPushButton::clicked, this, &TDelBillQueryForm::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString TDelBillQueryForm::operatorName() const
{
    return m_name->text();
}

QString TDelBillQueryForm::password() const
{
    return m_password->text();
}

void TDelBillQueryForm::confirm()
{
    // The name is trimmed before the check, so a name of only spaces is refused; the password is
    // checked untrimmed, so spaces alone count as a password.
    if (m_name->text().trimmed().isEmpty()) {
        common::ShowMyInfo(QStringLiteral("请输入用户名！"));
        m_name->setFocus();
        return;
    }
    if (m_password->text().isEmpty()) {
        common::ShowMyInfo(QStringLiteral("请输入密码！"));
        m_password->setFocus();
        return;
    }
    // Reached only with both boxes filled; "取消" rejects instead, so the caller can tell the two
    // apart by the exec result.
    accept();
}

} // namespace leaf::till
