#pragma once

#include "LoginModel.h"
#include "ServerList.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace leaf::till {

class TdmCon;

// The login window: server address (from the saved list, or typed), user
// name and password. Closes with OK after a successful login.
class TLoginForm : public QDialog {
    Q_OBJECT
public:
    explicit TLoginForm(TdmCon &dm, QWidget *parent = nullptr);

    QComboBox *addressBox() const { return m_address; }
    QLineEdit *userNameBox() const { return m_userName; }
    QLineEdit *passwordBox() const { return m_password; }
    QPushButton *loginButton() const { return m_login; }
    QPushButton *cancelButton() const { return m_cancel; }

    // "登录" pressed.
    void doLogin();
    // Puts an address into the address box (selected) when the saved list
    // does not hold it; it joins the list at its first successful login.
    void offerAddress(const QString &address);

private:
    void focus(LoginAnswer::Focus box);

    ServerList m_servers;
    LoginModel m_model;
    QComboBox *m_address;
    QLineEdit *m_userName;
    QLineEdit *m_password;
    QPushButton *m_login;
    QPushButton *m_cancel;
};

} // namespace leaf::till
