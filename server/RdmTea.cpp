/*
 * Runs one client session's named server methods on a per-session database connection. DoUserLogin
 * reconnects from Config.ini and checks the operator. Every other method is a lambda registered by
 * lower-case name in the constructor and dispatched by call. Numbering methods go through writing,
 * which wraps the work in its own write transaction unless a batch already holds one; the batch
 * case is flagged in m_inTransaction just before each dispatch. The runner exists only after a
 * login attempt has connected, and runner() throws until then.
 */
#include "RdmTea.h"

#include "ConnectionList.h"
#include "Numbering.h"
#include "PasswordDigest.h"
#include "common/Rights.h"
#include "ServerClock.h"
#include "ServerLog.h"

namespace leaf::server {

namespace {

// Missing trailing arguments read as a null QString rather than failing; requireArgs is what
// enforces the count.
QString argText(const QVariantList &args, int i)
{
    return i < args.size() ? args[i].toString() : QString();
}

// Throws SqlError, which the session reports to the client without closing, when fewer than count
// arguments arrive. Extra arguments are ignored.
void requireArgs(const QString &method, const QVariantList &args, int count)
{
    if (args.size() < count)
        throw SqlError(QStringLiteral("%1 expects %2 argument(s), got %3").arg(method).arg(count).arg(args.size()));
}

// Wraps a plain return value that has no out values.
CallResult resultOf(const QVariant &value)
{
    CallResult r;
    r.result = value;
    return r;
}

} // namespace

RdmTea::RdmTea(QString configDir, QString connectionName, ConnectionList *connections, bool testClock)
    : m_configDir(std::move(configDir))
    , m_connectionName(std::move(connectionName))
    , m_connections(connections)
    , m_testClock(testClock)
{
    registerMethods();
}

RdmTea::~RdmTea()
{
    // The runner, built on this connection, is released before the connection is closed by name.
    m_runner.reset();
    db::closeDatabase(m_connectionName);
}

StatementRunner &RdmTea::runner()
{
    if (!m_runner)
        throw SqlError(QStringLiteral("no database connection: log in first"));
    return *m_runner;
}

bool RdmTea::hasMethod(const QString &method) const
{
    return m_methods.contains(method.toLower());
}

// Drops any previous runner and connection first, so a repeated login starts afresh. On a settings
// or open failure it logs and throws, and m_runner stays empty, so later calls get "log in first".
void RdmTea::connectDatabase()
{
    m_runner.reset();
    db::closeDatabase(m_connectionName);
    ServerSettings settings;
    QString error;
    QSqlDatabase database;
    // When the settings fail to load, database stays a default, invalid QSqlDatabase. Both
    // failures therefore reach the same error branch, carrying whichever message was set.
    if (ServerSettings::load(m_configDir, &settings, &error))
        database = db::openDatabase(settings.database, m_connectionName, &error);
    if (!database.isValid()) {
        const QString text = QStringLiteral("数据库连接失败，请检查参数设置！\n") + error;
        qCCritical(lcServer).noquote() << "系统提示:" << text;
        throw SqlError(text);
    }
    m_runner = std::make_unique<StatementRunner>(database);
}

// Result codes: 1 for an unknown name, 3 when the name exists but UseFlag is not 1, 2 for a wrong
// password, 4 when the operator's RightID has no OperRight row, and 0 for success. The out values
// are always sent, filled only as far as the checks got.
CallResult RdmTea::doUserLogin(const QVariantList &args)
{
    requireArgs(QStringLiteral("DoUserLogin"), args, 2);
    // Cleared before reconnecting, so a refused or throwing re-login also logs the session out.
    m_loggedIn = false;
    connectDatabase();
    StatementRunner &db = *m_runner;
    const QString logName = argText(args, 0);
    const QString password = argText(args, 1);

    CallResult r;
    const auto finish = [&r](int code) -> CallResult {
        r.result = code;
        return r;
    };
    // The out values keep fixed names and order; setOut replaces a value by name rather than
    // appending one.
    const QStringList outNames{ QStringLiteral("AUserCode"), QStringLiteral("AUserName"), QStringLiteral("ARightPic"),
                                QStringLiteral("AShopCode"), QStringLiteral("AShopName") };
    for (const QString &name : outNames)
        r.outValues.append({ name, QString() });
    r.outValues.append({ QStringLiteral("ASuperior"), 0 });
    const auto setOut = [&r](const QString &name, const QVariant &value) {
        for (auto &p : r.outValues)
            if (p.first == name)
                p.second = value;
    };

    // The three queries run in this order so the result tells which check failed: existence, then
    // the active flag, then the password digest.
    if (isNull(db.scalar(QStringLiteral("SELECT 1 FROM Operator WHERE OperName = ?"), { logName })))
        return finish(1);
    if (isNull(db.scalar(QStringLiteral("SELECT 1 FROM Operator WHERE OperName = ? AND UseFlag = 1"), { logName })))
        return finish(3);
    const DataPacket op = db.read(
        QStringLiteral("SELECT OperCode, ShopCode, Superior, EmployeeNo, RightID, RightEx FROM Operator "
                       "WHERE OperName = ? AND OperPwd = ? AND UseFlag = 1"),
        { logName, passwordDigest(password) });
    if (op.rows.isEmpty())
        return finish(2);
    const QVariantList &row = op.rows.first();
    // Columns follow the SELECT list: 0 OperCode, 1 ShopCode, 2 Superior, 3 EmployeeNo, 4 RightID,
    // 5 RightEx. Text values are trimmed of surrounding spaces.
    const QString shopCode = row[1].toString().trimmed();
    setOut(QStringLiteral("AUserCode"), row[0].toString().trimmed());
    setOut(QStringLiteral("AShopCode"), shopCode);
    setOut(QStringLiteral("ASuperior"), row[2].toInt());
    setOut(QStringLiteral("AUserName"),
           db.scalar(QStringLiteral("SELECT EmployeeName FROM Employees WHERE EmployeeId = ?"), { row[3].toString().trimmed() })
               .toString().trimmed());
    const QVariant shopName = db.scalar(QStringLiteral("SELECT ShopName FROM ShopInfo WHERE ShopId = ?"), { shopCode });
    // A shop code with no ShopInfo row gets a fixed fallback name instead of an empty one.
    setOut(QStringLiteral("AShopName"), isNull(shopName) ? QStringLiteral("总店") : shopName.toString().trimmed());

    const DataPacket role = db.read(QStringLiteral("SELECT RightPic FROM OperRight WHERE RightID = ?"), { row[4] });
    if (role.rows.isEmpty())
        return finish(4);
    // common::mergeRights merges the role's RightPic with the operator's own RightEx into the
    // single rights value the client receives.
    setOut(QStringLiteral("ARightPic"), common::mergeRights(role.rows[0][0].toString(), row[5].toString()));
    m_loggedIn = true;
    return finish(0);
}

// Inside a batch, the work runs on the batch's transaction, and its errors propagate so the batch
// fails. Otherwise the work gets a transaction of its own, which commits only if the work returns
// without throwing.
CallResult RdmTea::writing(bool inTransaction, const std::function<QVariant()> &work)
{
    if (inTransaction)
        return resultOf(work());
    // Numbers and codes are issued under a lock (the counter row, the
    // issued-codes table, SQLite's one writer), so one attempt suffices; an
    // error rolls the transaction back.
    db::WriteTransaction tx(runner().database());
    if (!tx.isActive())
        throw SqlError(tx.error());
    const QVariant value = work();
    if (!tx.commit())
        throw SqlError(tx.error());
    return resultOf(value);
}

// DoUserLogin is routed apart because it must run before a runner exists. It is refused inside a
// batch because it replaces the very connection that the batch's transaction is on.
CallResult RdmTea::call(const QString &method, const QVariantList &args, bool inTransaction)
{
    if (method.compare(QStringLiteral("DoUserLogin"), Qt::CaseInsensitive) == 0) {
        if (inTransaction)
            throw SqlError(QStringLiteral("DoUserLogin cannot run inside a batch"));
        return doUserLogin(args);
    }
    const auto it = m_methods.constFind(method.toLower());
    if (it == m_methods.constEnd())
        throw SqlError(QStringLiteral("unknown method %1").arg(method));
    // Kept in a member because the registered lambdas read it when they call writing; it holds the
    // flag of the latest dispatch.
    m_inTransaction = inTransaction;
    return it.value()(args);
}

void RdmTea::registerMethods()
{
    // Each registered lambda captures the display name, for argument errors, and the counter kind.
    // It is stored under the lower-cased name to match the lookups in call and hasMethod.
    const auto bill = [this](const QString &name, int kind) {
        m_methods.insert(name.toLower(), [this, name, kind](const QVariantList &args) {
            requireArgs(name, args, 1);
            const QString shop = argText(args, 0);
            return writing(m_inTransaction, [&] { return QVariant(Numbering(runner()).dailyBillNo(kind, shop)); });
        });
    };
    bill(QStringLiteral("GetStockBillNo"), Numbering::StockBill);
    bill(QStringLiteral("GetDispatchBillNo"), Numbering::DispatchBill);
    bill(QStringLiteral("GetBackStockBillNo"), Numbering::BackStockBill);
    bill(QStringLiteral("GetSaleBillNo"), Numbering::SaleBill);
    bill(QStringLiteral("GetBackSaleBillNo"), Numbering::BackSaleBill);
    bill(QStringLiteral("GetPayOutBillNo"), Numbering::PayOutBill);
    bill(QStringLiteral("GetIncomeBillNo"), Numbering::IncomeBill);
    bill(QStringLiteral("GetBankFetchBillNo"), Numbering::BankFetchBill);
    bill(QStringLiteral("GetFixBillNo"), Numbering::FixBill);
    bill(QStringLiteral("GetPackBillNo"), Numbering::PackBill);
    bill(QStringLiteral("GetMixBillNo"), Numbering::MixBill);
    bill(QStringLiteral("GetCheckStockBillNo"), Numbering::CheckStockBill);
    bill(QStringLiteral("GetPrelibationBillNo"), Numbering::PrelibationBill);
    bill(QStringLiteral("GetGoodsInilBillNo"), Numbering::GoodsInitBill);

    m_methods.insert(QStringLiteral("getgoodsno"), [this](const QVariantList &args) {
        requireArgs(QStringLiteral("GetGoodsNo"), args, 1);
        const QString type = argText(args, 0);
        return writing(m_inTransaction, [&] { return QVariant(Numbering(runner()).goodsNo(type)); });
    });

    // Shop-scoped codes are issued the same way as bill numbers, with the shop code as the only
    // required argument.
    const auto code = [this](const QString &name, Numbering::CodeKind kind) {
        m_methods.insert(name.toLower(), [this, name, kind](const QVariantList &args) {
            requireArgs(name, args, 1);
            const QString shop = argText(args, 0);
            return writing(m_inTransaction, [&] { return QVariant(Numbering(runner()).shopCode(kind, shop)); });
        });
    };
    code(QStringLiteral("GetEmployeeNo"), Numbering::CodeKind::Employee);
    code(QStringLiteral("GetProviderNo"), Numbering::CodeKind::Provider);
    code(QStringLiteral("GetCardTypeNo"), Numbering::CodeKind::CardType);
    code(QStringLiteral("GetPayWiseNo"), Numbering::CodeKind::PayWise);
    code(QStringLiteral("GetDutyNo"), Numbering::CodeKind::Duty);

    m_methods.insert(QStringLiteral("getoperatorid"), [this](const QVariantList &args) {
        requireArgs(QStringLiteral("GetOperatorID"), args, 1);
        const QString shop = argText(args, 0);
        return writing(m_inTransaction, [&] { return QVariant(Numbering(runner()).operatorId(shop)); });
    });
    // Takes no arguments, so there is no count check.
    m_methods.insert(QStringLiteral("getroleid"), [this](const QVariantList &) {
        return writing(m_inTransaction, [&] { return QVariant(Numbering(runner()).roleId()); });
    });

    // A non-numeric id returns false without touching the database. Database errors are logged and
    // reported as false rather than thrown.
    m_methods.insert(QStringLiteral("delrole"), [this](const QVariantList &args) {
        requireArgs(QStringLiteral("DelRole"), args, 1);
        bool ok = false;
        const qint64 id = argText(args, 0).trimmed().toLongLong(&ok);
        if (!ok)
            return resultOf(false);
        try {
            runner().execute(QStringLiteral("DELETE FROM OperRight WHERE RightID = ?"), { id });
            return resultOf(true);
        } catch (const SqlError &e) {
            qCWarning(lcServer).noquote() << "DelRole:" << e.message();
            return resultOf(false);
        }
    });
    // Operators are not deleted but deactivated by clearing UseFlag, which DoUserLogin then
    // reports as result 3.
    m_methods.insert(QStringLiteral("deloperator"), [this](const QVariantList &args) {
        requireArgs(QStringLiteral("DelOperator"), args, 1);
        try {
            runner().execute(QStringLiteral("UPDATE Operator SET UseFlag = 0 WHERE OperCode = ?"), { argText(args, 0) });
            return resultOf(true);
        } catch (const SqlError &e) {
            qCWarning(lcServer).noquote() << "DelOperator:" << e.message();
            return resultOf(false);
        }
    });
    m_methods.insert(QStringLiteral("getsystime"), [](const QVariantList &) {
        return resultOf(ServerClock::now());
    });
    m_methods.insert(QStringLiteral("clientlogin"), [this](const QVariantList &args) {
        requireArgs(QStringLiteral("ClientLogin"), args, 3);
        // Three arguments are required, but only the second and third are used; the login is
        // stamped with the server clock.
        m_connections->clientLogin(argText(args, 1), argText(args, 2), ServerClock::now());
        return resultOf(true);
    });
    m_methods.insert(QStringLiteral("clientlogout"), [this](const QVariantList &args) {
        requireArgs(QStringLiteral("ClientLogOut"), args, 2);
        m_connections->clientLogout(argText(args, 1));
        return resultOf(QVariant());
    });
    // Registered only when testClock is set, so on any other server SetServerTime is an unknown
    // method.
    if (m_testClock) {
        // Only a server started for tests may be moved in time.
        m_methods.insert(QStringLiteral("setservertime"), [](const QVariantList &args) {
            requireArgs(QStringLiteral("SetServerTime"), args, 1);
            QVariant when;
            // The argument must coerce to a non-null date-time. setNow stores it as an offset, so
            // the clock keeps running from that time.
            if (!coerceValue(args[0], FieldType::DateTime, &when) || isNull(when))
                throw SqlError(QStringLiteral("SetServerTime expects a date-time"));
            ServerClock::setNow(when.toDateTime());
            return resultOf(true);
        });
    }
}

} // namespace leaf::server
