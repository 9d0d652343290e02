/*
 * Issues numbers and codes from database state through StatementRunner: bill and goods numbers
 * come from a serial row in Sys_BillNo that is read, locked with FOR UPDATE on Postgres, and
 * written back, while shop, operator and role codes take the larger of the highest stored code and
 * the highest code in Sys_CodeIssued, add one, and record the new code there. These locks hold
 * only inside a transaction, so each call belongs in the caller's one.
 */
#include "Numbering.h"

#include "ServerClock.h"

namespace leaf::server {

namespace {

QString lockSuffix(db::Engine engine)
{
    return engine == db::Engine::Postgres ? QStringLiteral(" FOR UPDATE") : QString();
}

QString padded(qint64 value, int width)
{
    // Zero-padded to at least width digits and never cut: padded(7, 4) gives "0007", padded(12345,
    // 4) gives "12345".
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

qint64 decimalOf(const QString &text)
{
    bool ok = false;
    const QString t = text.trimmed();
    const qint64 n = t.toLongLong(&ok);
    // Surrounding spaces are trimmed first, and a leading sign is refused so a signed text is not
    // taken as a code number.
    if (!ok || t.startsWith(u'-') || t.startsWith(u'+'))
        throw SqlError(QStringLiteral("编号“%1”不是十进制数字，无法生成新编号。").arg(text));
    return n;
}

} // namespace

QString Numbering::dailyBillNo(int kind, const QString &shopCode)
{
    const DataPacket row = m_runner.read(
        QStringLiteral("SELECT Prefix, BillDate, Sn FROM Sys_BillNo WHERE ID = ?") + lockSuffix(m_runner.engine()), { kind });
    // A kind with no Sys_BillNo row gives an empty number rather than an error.
    if (row.rows.isEmpty())
        return QString();
    const QString prefix = row.rows[0][0].toString();
    const QDateTime stored = row.rows[0][1].toDateTime();
    const QDateTime today = ServerClock::now().date().startOfDay();
    qint64 serial = 1;
    // The serial restarts at 1 on a new day; a stored 12 on the same day gives 13, written as
    // "0013" after the prefix, shop code and yyMMdd date.
    if (stored == today)
        serial = row.rows[0][2].toLongLong() + 1;
    m_runner.execute(QStringLiteral("UPDATE Sys_BillNo SET Sn = ?, BillDate = ? WHERE ID = ?"), { serial, today, kind });
    return prefix + shopCode + today.toString(QStringLiteral("yyMMdd")) + padded(serial, 4);
}

QString Numbering::goodsNo(const QString &goodsType)
{
    const DataPacket row = m_runner.read(
        QStringLiteral("SELECT BillDate, Sn FROM Sys_BillNo WHERE ID = ?") + lockSuffix(m_runner.engine()), { int(GoodsKind) });
    if (row.rows.isEmpty())
        return QString();
    const QDateTime stored = row.rows[0][0].toDateTime();
    const QDateTime now = ServerClock::now();
    const QString month = now.toString(QStringLiteral("yyMM"));
    qint64 serial = 1;
    QDateTime billDate = now.date().startOfDay();
    // Goods numbers run per month: within the stored month the serial goes on and BillDate keeps
    // its stored value; otherwise both restart from today.
    if (stored.isValid() && stored.toString(QStringLiteral("yyMM")) == month) {
        serial = row.rows[0][1].toLongLong() + 1;
        billDate = stored;
    }
    m_runner.execute(QStringLiteral("UPDATE Sys_BillNo SET Sn = ?, BillDate = ? WHERE ID = ?"), { serial, billDate, int(GoodsKind) });
    return goodsType + month + padded(serial, 5);
}

Numbering::CodeSource Numbering::sourceOf(CodeKind kind)
{
    switch (kind) {
    case CodeKind::Employee: return { QStringLiteral("Employee"), QStringLiteral("Employees"), QStringLiteral("EmployeeId") };
    case CodeKind::Provider: return { QStringLiteral("Provider"), QStringLiteral("Provider"), QStringLiteral("ProvidID") };
    case CodeKind::CardType: return { QStringLiteral("CardType"), QStringLiteral("CT_CardType"), QStringLiteral("Code") };
    case CodeKind::PayWise: return { QStringLiteral("PayWise"), QStringLiteral("CT_PayWise"), QStringLiteral("Code") };
    case CodeKind::Duty: return { QStringLiteral("Duty"), QStringLiteral("CT_Duty"), QStringLiteral("Code") };
    }
    return {};
}

// Codes are issued one at a time across every session and server; on
// SQLite the write transaction already holds the database's one lock.
void Numbering::lockCodes()
{
    if (m_runner.engine() == db::Engine::Postgres)
        m_runner.command(QStringLiteral("LOCK TABLE Sys_CodeIssued IN EXCLUSIVE MODE"));
}

// The largest of the stored codes and of the codes issued before, compared
// as decimal numbers; empty when there is neither.
QString Numbering::maxStored(const CodeSource &source, const QString &scopeShop)
{
    lockCodes();
    // A null scopeShop means no shop filter; any other string, empty included, limits both queries
    // to codes whose first three characters equal it.
    const bool scoped = !scopeShop.isNull();
    const QString where = scoped ? QStringLiteral(" WHERE substr(%1,1,3) = ?").arg(source.column) : QString();
    const QVariantList params = scoped ? QVariantList{ scopeShop } : QVariantList{};
    const QString stored = m_runner.scalar(QStringLiteral("SELECT max(%1) FROM %2").arg(source.column, source.table) + where, params).toString();
    const QString issued = m_runner.scalar(
        QStringLiteral("SELECT max(Code) FROM Sys_CodeIssued WHERE Kind = ?") + (scoped ? QStringLiteral(" AND substr(Code,1,3) = ?") : QString()),
        scoped ? QVariantList{ source.kindName, scopeShop } : QVariantList{ source.kindName }).toString();
    if (stored.trimmed().isEmpty())
        return issued;
    if (issued.trimmed().isEmpty())
        return stored;
    return decimalOf(issued) > decimalOf(stored) ? issued : stored;
}

void Numbering::remember(const QString &kindName, const QString &code)
{
    m_runner.execute(QStringLiteral("INSERT INTO Sys_CodeIssued (Kind, Code) VALUES (?, ?)"), { kindName, code });
}

QString Numbering::shopCode(CodeKind kind, const QString &shopCode)
{
    const CodeSource source = sourceOf(kind);
    const QString max = maxStored(source, shopCode);
    QString code;
    if (max.trimmed().isEmpty()) {
        code = shopCode + QStringLiteral("01");
    } else {
        // Worked example: shop 012 with highest code 01207 gets 01208; at 01299 the next value is
        // 01300, which no longer starts with 012 and is refused.
        code = padded(decimalOf(max) + 1, 5);
        // Past serial 99 the plain rule would run into the next shop's range.
        if (!code.startsWith(shopCode))
            throw SqlError(QStringLiteral("分店 %1 的编号已用完（每店最多 99 个）。").arg(shopCode));
    }
    // The new code must not already be in its table; it is then recorded in Sys_CodeIssued so
    // later calls count it even before its row is stored.
    const bool exists = !isNull(m_runner.scalar(
        QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(source.table, source.column), { code }));
    if (exists)
        throw SqlError(QStringLiteral("编号 %1 已存在，无法生成新编号。").arg(code));
    remember(source.kindName, code);
    return code;
}

QString Numbering::operatorId(const QString &shopCode)
{
    const CodeSource source{ QStringLiteral("Operator"), QStringLiteral("Operator"), QStringLiteral("OperCode") };
    // Operator codes are not scoped by shop, so the highest code over all shops sets the next one.
    const QString max = maxStored(source, QString());
    const QString code = max.trimmed().isEmpty() ? shopCode + QStringLiteral("01") : padded(decimalOf(max) + 1, 5);
    const bool exists = !isNull(m_runner.scalar(QStringLiteral("SELECT 1 FROM Operator WHERE OperCode = ?"), { code }));
    if (exists)
        throw SqlError(QStringLiteral("编号 %1 已存在，无法生成新编号。").arg(code));
    remember(source.kindName, code);
    return code;
}

QString Numbering::roleId()
{
    lockCodes();
    // Role ids are compared as integers; with no stored and no issued id both maxima read as 0, so
    // the first id is "1".
    const qint64 stored = m_runner.scalar(QStringLiteral("SELECT max(RightID) FROM OperRight"), {}).toLongLong();
    const qint64 issued = m_runner.scalar(
        QStringLiteral("SELECT max(CAST(Code AS INTEGER)) FROM Sys_CodeIssued WHERE Kind = 'Role'"), {}).toLongLong();
    const QString code = QString::number(std::max(stored, issued) + 1);
    remember(QStringLiteral("Role"), code);
    return code;
}

} // namespace leaf::server
