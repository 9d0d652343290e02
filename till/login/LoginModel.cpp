/*
 * Validates the typed login, connects and calls the server's login, and on success installs the
 * new session in the TdmCon. login trims and checks the three texts and picks a connection, a
 * fresh one when a bill already exists, otherwise the module's own. It then maps the server's
 * result code to an answer. accept remembers the address, reads the operator's shop and refuses a
 * missing or disabled shop before changing any state; only then does it end the previous session,
 * set the login and a new TBill, adopt the fresh connection and fill the global LoginState.
 */
#include "LoginModel.h"

#include "ServerList.h"
#include "TillLog.h"
#include "bill/TBill.h"
#include "common/LoginState.h"
#include "common/Messages.h"
#include "common/Network.h"
#include "connection/DmCon.h"
#include "connection/TillMessages.h"
#include "dataset/DataSetError.h"
#include "dataset/FieldValue.h"

#include <QApplication>

namespace leaf::till {

namespace {
// Count of failures kept by TdmCon at which the window closes with Reject; e.g. a third wrong
// password brings the count to 3 and ends it.
constexpr int maxFailures = 3;
}

LoginModel::LoginModel(TdmCon &dm, ServerList &servers)
    : m_dm(dm)
    , m_servers(servers)
{
}

LoginAnswer LoginModel::failure(LoginAnswer::Focus focus)
{
    // Counted first, so the check below includes this attempt.
    m_dm.countLoginFailure();
    if (m_dm.loginFailures() >= maxFailures)
        return { LoginAnswer::Outcome::Reject, LoginAnswer::Focus::Unchanged };
    return { LoginAnswer::Outcome::Stay, focus };
}

LoginAnswer LoginModel::login(const QString &typedAddress, const QString &typedName, const QString &typedPassword)
{
    using Focus = LoginAnswer::Focus;
    const QString address = typedAddress.trimmed();
    const QString userName = typedName.trimmed();
    // The password is trimmed too, so spaces typed around it are not sent.
    const QString password = typedPassword.trimmed();
    // Empty boxes only give a tip and never count as failures.
    if (address.isEmpty()) {
        tipInfo(QStringLiteral("请输入服务器地址！"));
        return { LoginAnswer::Outcome::Stay, Focus::Address };
    }
    if (userName.isEmpty()) {
        tipInfo(QStringLiteral("请输入用户名！"));
        return { LoginAnswer::Outcome::Stay, Focus::UserName };
    }
    if (password.isEmpty()) {
        tipInfo(QStringLiteral("请输入密码！"));
        return { LoginAnswer::Outcome::Stay, Focus::Password };
    }

    // Owns the separate connection when one is made; it is destroyed on every return that does not
    // pass it on to accept.
    std::unique_ptr<RemoteConnection> fresh;
    RemoteConnection *connection = &m_dm.skcConn();
    // An existing bill means a login is running, so the new one connects on its own connection and
    // the module's connection stays untouched.
    if (m_dm.bill()) {
        fresh = std::make_unique<RemoteConnection>();
        connection = fresh.get();
        if (!TdmCon::connectServer(*connection, address))
            return { LoginAnswer::Outcome::Stay, Focus::Address };
    } else {
        // Reconnecting is skipped only when the list is open, its current address equals the typed
        // one and the module is still connected.
        const bool keep = m_servers.isOpen() && m_servers.currentAddress() == address && m_dm.isConnected();
        if (!keep && !m_dm.ConnectServer(address))
            return { LoginAnswer::Outcome::Stay, Focus::Address };
    }

    try {
        const CallResult r = connection->login(userName, password, QStringLiteral("Leafhall"));
        // Result codes: 0 accepts; 1 and 3 count a failure with focus on the name, 2 on the
        // password; 4 rejects at once without counting; any other code stays open with the focus
        // unchanged.
        switch (r.result.toInt()) {
        case 0:
            return accept(address, userName, r, *connection, std::move(fresh));
        case 1:
            QApplication::beep();
            tipError(QStringLiteral("此帐号不存在！"));
            return failure(Focus::UserName);
        case 2:
            QApplication::beep();
            tipError(QStringLiteral("密码不正确！"));
            return failure(Focus::Password);
        case 3:
            QApplication::beep();
            tipError(QStringLiteral("此帐号已经失效！"));
            return failure(Focus::UserName);
        case 4:
            QApplication::beep();
            tipError(QStringLiteral("获取用户权限失效！"));
            return { LoginAnswer::Outcome::Reject, Focus::Unchanged };
        default:
            return {};
        }
    } catch (const RemoteError &e) {
        // A remote error is shown and the window stays open, without counting a failure.
        common::ShowMyError(e.message());
        return {};
    }
}

LoginAnswer LoginModel::accept(const QString &address, const QString &userName, const CallResult &r,
                               RemoteConnection &connection, std::unique_ptr<RemoteConnection> fresh)
{
    try {
        m_servers.remember(address);
    } catch (const DataSetError &e) {
        // The list is a convenience: the login goes on without it.
        qCWarning(lcTill).noquote() << "server list not saved:" << e.message();
        common::ShowMyError(e.message());
    }

    TillLogin who;
    who.operCode = r.out(QStringLiteral("AUserCode")).toString();
    who.operName = r.out(QStringLiteral("AUserName")).toString();
    who.shopCode = r.out(QStringLiteral("AShopCode")).toString();
    who.shopName = r.out(QStringLiteral("AShopName")).toString();
    // The first address GetIPs lists, or an empty string when it lists none.
    who.clientAddress = common::GetIPs().value(0);
    who.serverAddress = address;

    // The shop is checked before anything of the login is taken over, so
    // a refused login at a shift change leaves the running one in place.
    const DataPacket shop = connection.query(QStringLiteral("SELECT UseFlag FROM ShopInfo WHERE ShopId = ?"), { who.shopCode });
    QString refusal;
    // No row means the shop does not exist; a false UseFlag means it is disabled.
    if (shop.rows.isEmpty())
        refusal = QStringLiteral("管理员所属分店不存在！");
    else if (!fieldvalue::toBool(shop.rows.first().value(0), QStringLiteral("UseFlag")))
        refusal = QStringLiteral("管理员所属分店未启用！");
    if (!refusal.isEmpty()) {
        common::ShowMyInfo(refusal);
        // A refused shop is not counted, but if earlier failures already reached the limit the
        // window closes.
        if (m_dm.loginFailures() >= maxFailures)
            return { LoginAnswer::Outcome::Reject, LoginAnswer::Focus::Unchanged };
        return { LoginAnswer::Outcome::Stay, LoginAnswer::Focus::UserName };
    }

    if (fresh) {
        // The session of the login before ends with the shift.
        const TillLogin &before = m_dm.login();
        try {
            // Logged out through the module's current connection with the previous login's shop
            // and address; a failure there is only logged.
            m_dm.skcConn().call(QStringLiteral("ClientLogOut"), { before.shopCode, before.clientAddress });
        } catch (const RemoteError &e) {
            qCWarning(lcTill).noquote() << "ClientLogOut of the shift before:" << e.message();
        }
    }
    m_dm.setLogin(who);
    // The new TBill uses the connection that just logged in, which during a shift change is the
    // fresh one.
    m_dm.setBill(std::make_unique<TBill>(connection, SaleContext{ who.shopCode, who.shopName, who.operCode, who.operName },
                                         BillOptions{ m_dm.settings().refusesShortStock(), m_dm.settings().proposesPrice() }));
    if (fresh)
        m_dm.adoptConnection(std::move(fresh));

    common::LoginState &state = common::loginState();
    // Cleared first so no value of the previous login survives in fields not set below.
    state.clear();
    state.GlbShopCode = who.shopCode;
    state.GlbShopName = who.shopName;
    state.GlbUserCode = who.operCode;
    state.GlbUserName = who.operName;
    state.GlbLogName = userName;
    state.setRightPic(r.out(QStringLiteral("ARightPic")).toString());
    state.GlbSuperior = quint8(r.out(QStringLiteral("ASuperior")).toInt());
    state.GlbLocalIP = who.clientAddress;
    state.GlbServerIP = address;

    m_dm.skcConn().call(QStringLiteral("ClientLogin"), { who.shopCode, who.clientAddress, who.shopName });
    qCInfo(lcTill).noquote() << "operator" << who.operCode << "logged in at shop" << who.shopCode;
    return { LoginAnswer::Outcome::Accept, LoginAnswer::Focus::Unchanged };
}

} // namespace leaf::till
