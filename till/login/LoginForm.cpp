/*
 * Presents the login window and hands the login itself to a LoginModel that shares the form's
 * ServerList. The constructor builds the address combo, name and password boxes and buttons, then
 * fills the combo from the saved server list and selects its current address. doLogin passes the
 * typed texts to the model and acts on its answer: accept, reject, or stay with the focus moved to
 * the box the answer names. m_servers is declared before m_model, so it is constructed first and
 * the reference the model keeps to it is valid.
 */
#include "LoginForm.h"

#include "Splash.h"
#include "TillLog.h"
#include "common/Messages.h"
#include "common/Settings.h"
#include "common/Strconst.h"
#include "connection/DmCon.h"
#include "dataset/DataSetError.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace leaf::till {

TLoginForm::TLoginForm(TdmCon &dm, QWidget *parent)
    : QDialog(parent)
    , m_servers(common::configDir())
    , m_model(dm, m_servers)
{
    setObjectName(QStringLiteral("TLoginForm"));
    setWindowTitle(common::SClientAhread + QStringLiteral(" - 用户登录"));

    m_address = new QComboBox(this);
    m_address->setObjectName(QStringLiteral("cmbAppName"));
    m_address->setEditable(true);
    // Typed text is never inserted as an item; items come from the saved list or offerAddress.
    m_address->setInsertPolicy(QComboBox::NoInsert);
    m_address->setMinimumWidth(220);
    m_userName = new QLineEdit(this);
    m_userName->setObjectName(QStringLiteral("edtLogName"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("edtPassWord"));
    m_password->setEchoMode(QLineEdit::Password);
    m_login = new QPushButton(QStringLiteral("登录"), this);
    m_login->setObjectName(QStringLiteral("btnLogin"));
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    // Neither button is auto-default, so Enter in a box presses no button by itself; the
    // returnPressed connections below decide what Enter does.
    m_login->setAutoDefault(false);
    m_cancel->setAutoDefault(false);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("服务器地址："), m_address);
    form->addRow(QStringLiteral("用户名称："), m_userName);
    form->addRow(QStringLiteral("用户密码："), m_password);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_login);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // Enter in the name moves on to the password; Enter in the password clicks 登录.
    connect(m_userName, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    connect(m_password, &QLineEdit::returnPressed, m_login, &QPushButton::click);
    connect(m_login, &QPushButton::clicked, this, &TLoginForm::doLogin);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    m_address->clear();
    try {
        // load returns false when no file exists; the combo then stays empty for typing.
        if (m_servers.load()) {
            m_address->addItems(m_servers.addresses());
            // findText gives -1 when the current address is not among the items, which selects no
            // item.
            m_address->setCurrentIndex(m_address->findText(m_servers.currentAddress()));
        }
    } catch (const DataSetError &e) {
        qCWarning(lcTill).noquote() << "server list unreadable:" << e.message();
        common::ShowMyError(e.message());
    }
    m_userName->setFocus();
    splashHint(QStringLiteral("正在连接应用服务器..."), 100);
    splashHint(QStringLiteral("等待用户登录..."), 5);
}

void TLoginForm::doLogin()
{
    // The texts go untrimmed; the model trims them.
    const LoginAnswer answer = m_model.login(m_address->currentText(), m_userName->text(), m_password->text());
    switch (answer.outcome) {
    case LoginAnswer::Outcome::Accept:
        accept();
        break;
    case LoginAnswer::Outcome::Reject:
        reject();
        break;
    case LoginAnswer::Outcome::Stay:
        focus(answer.focus);
        break;
    }
}

void TLoginForm::offerAddress(const QString &address)
{
    const QString trimmed = address.trimmed();
    // Blank or all-space addresses are ignored.
    if (trimmed.isEmpty())
        return;
    // An address already among the items is reused, not added twice.
    int index = m_address->findText(trimmed);
    if (index < 0) {
        m_address->addItem(trimmed);
        index = m_address->count() - 1;
    }
    // The offered address is selected only when nothing is in the box yet or the saved list is not
    // open, so a loaded current address is not overridden.
    if (m_address->currentText().isEmpty() || !m_servers.isOpen())
        m_address->setCurrentIndex(index);
}

void TLoginForm::focus(LoginAnswer::Focus box)
{
    switch (box) {
    case LoginAnswer::Focus::Address: m_address->setFocus(); break;
    case LoginAnswer::Focus::UserName: m_userName->setFocus(); break;
    case LoginAnswer::Focus::Password: m_password->setFocus(); break;
    case LoginAnswer::Focus::Unchanged: break;
    }
}

} // namespace leaf::till
