#pragma once

#include "TillLogin.h"
#include "remote/RemoteConnection.h"
#include "settings/TillSettings.h"

#include <QDate>
#include <QObject>
#include <memory>

namespace leaf::till {

class TBill;

// The till's connection module: the one connection to the application
// server, the settings read at start, the receipt header texts, the login
// context and the sale engine of the current login. Created once at start,
// it lives until the program ends.
class TdmCon : public QObject {
    Q_OBJECT
public:
    enum class BillKind { Sale, SaleReturn, Tasting };

    // Reads Config.ini from the config folder.
    explicit TdmCon(QObject *parent = nullptr);
    ~TdmCon() override;

    RemoteConnection &skcConn() { return *m_conn; }

    // Connects to "host" or "host:port" (port 211 by default). On failure
    // shows "请检查网络是否连接或者远程服务器是否启动!" and returns false.
    bool ConnectServer(const QString &host);
    static bool connectServer(RemoteConnection &connection, const QString &host);
    bool isConnected() const { return m_conn->isConnected(); }
    // Takes over the connection of a shift change's login; the one before
    // is closed.
    void adoptConnection(std::unique_ptr<RemoteConnection> connection);

    // A new number from the server's counter of the kind for the login's
    // shop. Throws RemoteError.
    QString NewBillNo(BillKind kind, const QDate &date);

    const TillSettings &settings() const { return m_settings; }
    // Reads Config.ini again (IfStock and IfPrice are read at start only;
    // this is for the program start and tests).
    void reloadSettings();

    const ReceiptHeader &receiptHeader() const { return m_header; }
    void setReceiptHeader(const ReceiptHeader &header) { m_header = header; }

    const TillLogin &login() const { return m_login; }
    void setLogin(const TillLogin &login) { m_login = login; }

    // Failed logins of this program run (the third ends the login window).
    int loginFailures() const { return m_loginFailures; }
    void countLoginFailure() { ++m_loginFailures; }

    // The sale engine of the current login; null before the first one.
    TBill *bill() const { return m_bill.get(); }
    void setBill(std::unique_ptr<TBill> bill);
    void releaseBill();

private:
    std::unique_ptr<RemoteConnection> m_conn;
    TillSettings m_settings;
    ReceiptHeader m_header;
    TillLogin m_login;
    int m_loginFailures = 0;
    std::unique_ptr<TBill> m_bill;
};

} // namespace leaf::till
