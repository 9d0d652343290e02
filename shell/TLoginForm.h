#pragma once

#include "ServerList.h"

#include "data/DataPacket.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace leaf::shell {

// The office client's login window. Opening it fills the address list from
// Config.cds and connects to the address of the last successful login;
// "登录" checks the fields, (re)connects when needed, logs in with
// DoUserLogin and, on success, remembers the address, fills the login
// state, announces the client (ClientLogin), applies the rights to the
// catalog and closes with Accepted. Three failed attempts close it with
// Rejected, as does an operator whose role cannot be read.
class TLoginForm : public QDialog {
    Q_OBJECT
public:
    // Shows a status text on the splash and waits the milliseconds given.
    using StatusFn = std::function<void(const QString &text, int waitMs)>;

    // `defaultAddress` is offered when no server has been used yet.
    explicit TLoginForm(StatusFn status = {}, const QString &defaultAddress = {}, QWidget *parent = nullptr);

    int failedAttempts() const { return m_failures; }
    const ServerList &serverList() const { return m_servers; }

    static constexpr int MaxFailures = 3;

private:
    void prepare();
    void login();
    bool checkFields(QString *address, QString *name, QString *password);
    void loggedIn(const CallResult &result, const QString &address, const QString &name, const QString &password);
    void failed(const QString &text, QWidget *focus, bool final);
    void status(const QString &text, int waitMs) const;

    StatusFn m_status;
    QString m_defaultAddress;
    ServerList m_servers;
    int m_failures = 0;

    QComboBox *cmbAppName;
    QLineEdit *edtLogName;
    QLineEdit *edtPassWord;
    QPushButton *btnLogin;
    QPushButton *btnCancel;
};

} // namespace leaf::shell
