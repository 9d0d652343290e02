#include "DmCon.h"

#include "TillLog.h"
#include "bill/TBill.h"
#include "common/Messages.h"

namespace leaf::till {

TdmCon::TdmCon(QObject *parent)
    : QObject(parent)
    , m_conn(std::make_unique<RemoteConnection>())
{
    reloadSettings();
}

TdmCon::~TdmCon() = default;

void TdmCon::reloadSettings()
{
    m_settings = TillSettings::read();
    m_header = ReceiptHeader::from(m_settings.shopName, m_settings.addParam, m_settings.addParam2);
}

bool TdmCon::ConnectServer(const QString &host)
{
    return connectServer(*m_conn, host);
}

bool TdmCon::connectServer(RemoteConnection &connection, const QString &host)
{
    QString error;
    if (connection.connectTo(host, &error))
        return true;
    qCWarning(lcTill).noquote() << "cannot reach" << host << ":" << error;
    common::ShowMyError(QStringLiteral("请检查网络是否连接或者远程服务器是否启动!"));
    return false;
}

QString TdmCon::NewBillNo(BillKind kind, const QDate &date)
{
    static const char *const methods[] = { "GetSaleBillNo", "GetBackSaleBillNo", "GetPrelibationBillNo" };
    const CallResult r = m_conn->call(QString::fromLatin1(methods[int(kind)]), { m_login.shopCode, date });
    return r.result.toString();
}

void TdmCon::adoptConnection(std::unique_ptr<RemoteConnection> connection)
{
    m_conn = std::move(connection);
}

void TdmCon::setBill(std::unique_ptr<TBill> bill)
{
    m_bill = std::move(bill);
}

void TdmCon::releaseBill()
{
    m_bill.reset();
}

} // namespace leaf::till
