/*
 * Reads the shop's employees, the members and a goods with all its unit rows through
 * RemoteConnection, scoping goods and employees to the login's shop code. book turns a record into
 * one batch: a register bill row, a stock movement row and a stock decrement on the unit's goods
 * row. The bill number comes first from the server's counter.
 */
#include "TastingModel.h"

#include "TillLog.h"
#include "dataset/FieldValue.h"
#include "remote/RemoteConnection.h"

namespace leaf::till {

namespace {

// StockLog.BillTypeID of goods used for tasting or lost.
constexpr int tastingMovement = 9;

// Column 0 and column 1, trimmed, become one Employee; employees and members both select id then
// name to fit this.
QList<Employee> pairs(const DataPacket &p)
{
    QList<Employee> out;
    for (const QVariantList &row : p.rows)
        out.append({ row.value(0).toString().trimmed(), row.value(1).toString().trimmed() });
    return out;
}

} // namespace

// Linear search returning the first unit with exactly this name, or nullptr; findGoods uses it to
// drop repeated unit rows.
const TastingGoods::Unit *TastingGoods::unit(const QString &name) const
{
    for (const Unit &u : units)
        if (u.name == name)
            return &u;
    return nullptr;
}

TastingModel::TastingModel(RemoteConnection &connection, const TillLogin &login)
    : m_conn(connection)
    , m_login(login)
{
}

QList<Employee> TastingModel::employees()
{
    // Only employees whose OutDate lies after the current moment, in use and in the login's shop.
    return pairs(m_conn.read(QStringLiteral("dspEmployee"),
                             QStringLiteral("SELECT EmployeeId, EmployeeName FROM Employees "
                                            "WHERE OutDate > ? AND UseFlag = 1 AND ShopCode = ?"),
                             { QDateTime::currentDateTime(), m_login.shopCode }));
}

QList<Employee> TastingModel::members()
{
    // Members are not filtered by shop.
    return pairs(m_conn.query(QStringLiteral("SELECT CustomerId, CustomerName FROM Customers WHERE UseFlag = 1")));
}

std::optional<TastingGoods> TastingModel::findGoods(const QString &code)
{
    // The code is matched against three columns; when several rows match, LIMIT 1 keeps just one,
    // and the SQL does not fix which.
    const DataPacket found = m_conn.query(
        QStringLiteral("SELECT GoodsID, GoodsName, UnitName FROM Goods "
                       "WHERE (GoodsID = ? OR BarCode = ? OR SaleCode = ?) AND ShopCode = ? LIMIT 1"),
        { code, code, code, m_login.shopCode });
    if (found.rows.isEmpty())
        return std::nullopt;
    TastingGoods goods;
    goods.goodsId = found.rows.first().value(0).toString().trimmed();
    goods.goodsName = found.rows.first().value(1).toString();
    goods.foundUnit = found.rows.first().value(2).toString().trimmed();
    // Every row of that goods number in the shop, one per unit kept, gives the unit list.
    const DataPacket rows = m_conn.query(
        QStringLiteral("SELECT UnitName, CostPrice, Stocks FROM Goods WHERE GoodsID = ? AND ShopCode = ?"),
        { goods.goodsId, m_login.shopCode });
    for (const QVariantList &row : rows.rows) {
        TastingGoods::Unit u;
        u.name = row.value(0).toString().trimmed();
        // Empty unit names are skipped, and for a repeated unit the first row wins.
        if (u.name.isEmpty() || goods.unit(u.name))
            continue;
        // A NULL cost price becomes a default Money and NULL stocks become 0.
        u.costPrice = isNull(row.value(1)) ? Money() : fieldvalue::toMoney(row.value(1), QStringLiteral("CostPrice"));
        u.stocks = isNull(row.value(2)) ? 0.0 : fieldvalue::toFloat(row.value(2), QStringLiteral("Stocks"));
        goods.units.append(u);
    }
    return goods;
}

QString TastingModel::book(const TastingGoods &goods, const TastingRecord &r)
{
    const TastingGoods::Unit *unit = goods.unit(r.unit);
    // A unit that is not one of the goods' rows writes nothing.
    if (!unit)
        return QString();
    // Quantities move as stock does: to 1/10000.
    const double quantity = Money::fromDouble(r.quantity).toDouble();
    QString billNo;
    try {
        // The number is asked for the shop and today's date, not the record's chosen date.
        billNo = m_conn.call(QStringLiteral("GetPrelibationBillNo"), { m_login.shopCode, QDate::currentDate() }).result.toString();
        if (billNo.isEmpty()) {
            qCWarning(lcTill) << "no tasting number: the counter row is missing";
            return QString();
        }
        // The three statements are sent together by m_conn.batch at the end, so none is run before
        // all are built.
        Batch batch;
        batch.execute(QStringLiteral("INSERT INTO HSGoods (BillNo, BillDate, EmployeeNo, ShopCode, OperCode, OperDate, Remark, CustomerID) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                      { billNo, r.when, r.employeeId, m_login.shopCode, m_login.operCode, QDateTime::currentDateTime(), r.remark,
                        r.customerId });
        batch.execute(QStringLiteral("INSERT INTO StockLog (BillNo, GoodsID, UnitName, PriceNum, StockNum, BillTypeID, Stocks, FactDate) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                      { billNo, goods.goodsId, unit->name, QVariant::fromValue(unit->costPrice), -quantity, tastingMovement,
                        unit->stocks, r.when.date().startOfDay() });
        // The batch states that exactly one row must change. The goods id is matched against
        // GoodsID or BarCode, with the unit and shop.
        batch.executeExpecting(1, QStringLiteral("UPDATE Goods SET Stocks = coalesce(Stocks, 0) - ? "
                                                 "WHERE (GoodsID = ? OR BarCode = ?) AND UnitName = ? AND ShopCode = ?"),
                               { quantity, goods.goodsId, goods.goodsId, unit->name, m_login.shopCode });
        m_conn.batch(batch);
    } catch (const std::exception &e) {
        qCWarning(lcTill).noquote() << "tasting record" << billNo << "not booked:" << QString::fromUtf8(e.what());
        return QString();
    }
    qCInfo(lcTill).noquote() << "tasting record" << billNo << goods.goodsId << quantity << unit->name;
    return billNo;
}

} // namespace leaf::till
