#pragma once

#include "data/DataPacket.h"

#include <QString>
#include <memory>

namespace leaf {
class RemoteConnection;
}

namespace leaf::till {

class ServerList;
class TdmCon;

// What the login window does after "登录": stay open with the focus on a
// box, or close with OK or Cancel.
struct LoginAnswer {
    enum class Outcome { Stay, Accept, Reject };
    enum class Focus { Unchanged, Address, UserName, Password };
    Outcome outcome = Outcome::Stay;
    Focus focus = Focus::Unchanged;
};

// The login of the till: checks the boxes, connects, calls DoUserLogin,
// counts failures (the third ends the window), remembers the server,
// checks the operator's shop and, on success, sets the login context and a
// new sale engine in the connection module and announces the client
// (ClientLogin). A login while another one runs (a shift change) uses a
// connection of its own, so a refused one changes nothing of the running
// login; a successful one takes the place of the running one.
class LoginModel {
public:
    LoginModel(TdmCon &dm, ServerList &servers);

    LoginAnswer login(const QString &address, const QString &userName, const QString &password);

private:
    LoginAnswer failure(LoginAnswer::Focus focus);
    LoginAnswer accept(const QString &address, const QString &userName, const CallResult &r, RemoteConnection &connection,
                       std::unique_ptr<RemoteConnection> fresh);

    TdmCon &m_dm;
    ServerList &m_servers;
};

} // namespace leaf::till
