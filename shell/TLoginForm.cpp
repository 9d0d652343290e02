/*
 * Builds the login dialog and runs the login against the application server through the data
 * module. The constructor lays out the fields, wires Enter from name to password to the login
 * button, and then calls prepare() to fill the address list and try a first connection. A click
 * goes through login(): checkFields(), a reconnect if needed and the server's login call, whose
 * result code goes to loggedIn() or failed(). m_failures counts wrong name, password or
 * expired-account answers and closes the dialog at MaxFailures.
 */
#include "TLoginForm.h"

#include "ShellLog.h"

#include "common/LoginState.h"
#include "common/Network.h"
#include "common/Strconst.h"
#include "dataset/DataSetError.h"
#include "leafcore/TdmTea.h"
#include "remote/RemoteConnection.h"
#include "ui/MessageService.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace leaf::shell {

namespace {
const QString PromptCaption = QStringLiteral("提示");
}

TLoginForm::TLoginForm(StatusFn status, const QString &defaultAddress, QWidget *parent)
    : QDialog(parent)
    , m_status(std::move(status))
    , m_defaultAddress(defaultAddress.trimmed())
{
    setObjectName(QStringLiteral("LoginForm"));
    setWindowTitle(QStringLiteral("登录到－") + common::SClientMrg);

    cmbAppName = new QComboBox(this);
    cmbAppName->setObjectName(QStringLiteral("cmbAppName"));
    cmbAppName->setEditable(true);
    cmbAppName->setInsertPolicy(QComboBox::NoInsert);
    edtLogName = new QLineEdit(this);
    edtLogName->setObjectName(QStringLiteral("edtLogName"));
    edtPassWord = new QLineEdit(this);
    edtPassWord->setObjectName(QStringLiteral("edtPassWord"));
    edtPassWord->setEchoMode(QLineEdit::Password);
    edtPassWord->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));   // "*"
    btnLogin = new QPushButton(QStringLiteral("登录"), this);
    btnLogin->setObjectName(QStringLiteral("btnLogin"));
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Enter moves from the name to the password and logs in from there;
    // no button takes Enter on its own.
    for (QPushButton *b : { btnLogin, btnCancel }) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("服务器地址："), cmbAppName);
    form->addRow(QStringLiteral("用户名称："), edtLogName);
    form->addRow(QStringLiteral("用户密码："), edtPassWord);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnLogin);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(edtLogName, &QLineEdit::returnPressed, edtPassWord, qOverload<>(&QWidget::setFocus));
    connect(edtPassWord, &QLineEdit::returnPressed, btnLogin, &QPushButton::click);
    // The login runs inside the data module's guarded call, so an exception in it is handled there
    // instead of escaping the click.
    connect(btnLogin, &QPushButton::clicked, this, [this] { core::dmTea().guarded([this] { login(); }, btnLogin); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    prepare();
}

void TLoginForm::status(const QString &text, int waitMs) const
{
    if (m_status)
        m_status(text, waitMs);
}

void TLoginForm::prepare()
{
    // Called once from the constructor; the address list is rebuilt from the file each time.
    cmbAppName->clear();
    if (m_servers.load()) {
        cmbAppName->addItems(m_servers.addresses());
        // When the remembered address is not in the list, findText gives -1 and nothing is
        // selected.
        cmbAppName->setCurrentIndex(cmbAppName->findText(m_servers.currentAddress()));
    }
    // The default address is used only when the file gave no addresses at all.
    if (cmbAppName->count() == 0 && !m_defaultAddress.isEmpty())
        cmbAppName->setEditText(m_defaultAddress);
    const QString selected = cmbAppName->currentText().trimmed();
    status(QStringLiteral("正在连接应用服务器..."), 100);
    // A first start has no address to try yet.
    if (!selected.isEmpty())
        core::dmTea().ConnectAppServer(selected);
    status(QStringLiteral("等待用户登录..."), 5);
    edtLogName->setFocus();
}

// All three values are trimmed and written out even when a check fails. Checks run in the order
// address, name, password, and only the first empty field is reported and focused.
bool TLoginForm::checkFields(QString *address, QString *name, QString *password)
{
    *address = cmbAppName->currentText().trimmed();
    *name = edtLogName->text().trimmed();
    *password = edtPassWord->text().trimmed();
    const struct {
        bool empty;
        QString message;
        QWidget *field;
    } checks[] = {
        { address->isEmpty(), QStringLiteral("请输入服务器地址！"), cmbAppName },
        { name->isEmpty(), QStringLiteral("请输入用户名！"), edtLogName },
        { password->isEmpty(), QStringLiteral("请输入密码！"), edtPassWord },
    };
    for (const auto &check : checks) {
        if (check.empty) {
            ui::messageService().info(PromptCaption, check.message);
            check.field->setFocus();
            return false;
        }
    }
    return true;
}

void TLoginForm::login()
{
    QString address, name, password;
    if (!checkFields(&address, &name, &password))
        return;

    // Connect again when the address is not the one the connection is
    // open to (the operator may have typed another one after a failure).
    core::TdmTea &dm = core::dmTea();
    // A connection is reused only when it is open to exactly the trimmed address in the box.
    if (!dm.skcTea().isConnected() || dm.connectedAddress() != address) {
        if (!dm.ConnectAppServer(address)) {
            cmbAppName->setFocus();
            return;
        }
    }

    const CallResult result = dm.skcTea().login(name, password);
    // The server's result code: 0 logged in, 1 unknown account, 2 wrong password, 3 expired
    // account; any other value ends the dialog.
    switch (result.result.toInt()) {
    case 0:
        loggedIn(result, address, name, password);
        return;
    case 1:
        failed(QStringLiteral("此帐号不存在！"), edtLogName, false);
        return;
    case 2:
        failed(QStringLiteral("密码不正确！"), edtPassWord, false);
        return;
    case 3:
        failed(QStringLiteral("此帐号已经失效！"), edtLogName, false);
        return;
    default:
        failed(QStringLiteral("获取用户权限失效！"), nullptr, true);
        return;
    }
}

// A final failure rejects without counting. Otherwise the count rises and the third failure
// rejects (MaxFailures is 3: counts 1 and 2 keep the dialog open). When it stays open, the given
// field gets focus and, if it is a line edit, its text is selected for retyping.
void TLoginForm::failed(const QString &text, QWidget *focus, bool final)
{
    QApplication::beep();
    ui::messageService().error(PromptCaption, text);
    if (final) {
        reject();
        return;
    }
    ++m_failures;
    if (m_failures >= MaxFailures) {
        reject();
        return;
    }
    if (focus) {
        focus->setFocus();
        if (auto *edit = qobject_cast<QLineEdit *>(focus))
            edit->selectAll();
    }
}

void TLoginForm::loggedIn(const CallResult &result, const QString &address, const QString &name, const QString &password)
{
    try {
        // A list that cannot be saved is only logged; the login still succeeds.
        m_servers.remember(address);
    } catch (const DataSetError &e) {
        qCWarning(lcShell).noquote() << "server list not saved:" << e.message();
    }

    common::LoginState &state = common::loginState();
    state.GlbUserCode = result.out(QStringLiteral("AUserCode")).toString();
    state.GlbUserName = result.out(QStringLiteral("AUserName")).toString();
    state.GlbShopCode = result.out(QStringLiteral("AShopCode")).toString();
    state.GlbShopName = result.out(QStringLiteral("AShopName")).toString();
    state.GlbSuperior = quint8(result.out(QStringLiteral("ASuperior")).toInt());
    // QList::value gives an empty string when no local address is found.
    state.GlbLocalIP = common::GetIPs().value(0);
    state.GlbServerIP = address;

    core::TdmTea &dm = core::dmTea();
    // The client is announced with shop code, local address and shop name before the rights are
    // applied and the dialog is accepted.
    dm.skcTea().call(QStringLiteral("ClientLogin"), { state.GlbShopCode, state.GlbLocalIP, state.GlbShopName });
    state.setRightPic(result.out(QStringLiteral("ARightPic")).toString());
    dm.applyRights(state.GlbRightPic);
    state.GlbLogName = name;
    state.GlbLogPwd = password;
    accept();
}

} // namespace leaf::shell
