/*
 * Loads one sale bill and its stock movements into an in-memory line list, then books the return
 * of the lines left in it as one database batch. find fills both m_sale and m_lines; the form
 * edits m_lines; book needs a held sale and at least one line, and it consumes m_sale. Each line's
 * refund is worked out once, in find, by refundShares. total() and book() only sum or write those
 * stored refunds. A refused batch is classified afterwards by whyRefused, using fresh queries.
 */
#include "SaleReturnModel.h"

#include "RefundShares.h"
#include "TillLog.h"
#include "bill/GoodsLookup.h"
#include "dataset/FieldValue.h"
#include "members/TillValues.h"
#include "remote/RemoteConnection.h"

namespace leaf::till {

namespace {

// SaleBill.IsClose of a gift bill: nothing was paid for its goods.
constexpr int giftBill = 3;
// StockLog.BillTypeID of a returned line.
constexpr int returnMovement = 3;

// Drops any fields and rows and builds the data set anew with the same twelve columns. The
// constructor, start and find call it, so every line list has one schema.
void createLines(ClientDataSet &lines)
{
    using namespace returnline;
    lines.close();
    lines.clearFieldDefs();
    const std::pair<const QString *, FieldType> fields[] = {
        { &GoodsId, FieldType::Text },    { &BarCode, FieldType::Text },     { &GoodsName, FieldType::Text },
        { &Price, FieldType::Money },     { &PriceNum, FieldType::Money },   { &StockNum, FieldType::Float },
        { &Stocks, FieldType::Float },    { &UnitName, FieldType::Text },    { &IsSubJoin, FieldType::Boolean },
        { &IsClose, FieldType::Integer }, { &IsCloseText, FieldType::Text }, { &BSum, FieldType::Money },
    };
    for (const auto &[name, type] : fields)
        lines.defineField(*name, type);
    lines.createDataSet();
}

// Characters of the return number after "TH" + shop + yymmdd: the serial
// the counter row issued (Sn before this booking's increment), at least
// four digits.
QString serialText()
{
    // Sn already holds the next serial, so Sn - 1 is the one issued. Example: Sn = 8 gives 8 +
    // 9999 = 10007, and dropping the first character leaves "0007". From Sn - 1 = 10000 on, the
    // plain number is used.
    return QStringLiteral("CASE WHEN Sn - 1 < 10000 THEN substr(CAST(Sn + 9999 AS VARCHAR(20)), 2) "
                          "ELSE CAST(Sn - 1 AS VARCHAR(20)) END");
}

} // namespace

// Building the schema and then closing it leaves the model inactive, so hasLines() and total()
// report nothing until start() or find().
SaleReturnModel::SaleReturnModel(RemoteConnection &connection, const TillLogin &login)
    : m_conn(connection)
    , m_login(login)
{
    createLines(m_lines);
    m_lines.close();
}

// Maps the IsClose codes 0 to 3 to the grid's state text; any other code, 4 included, gives an
// empty string.
QString SaleReturnModel::stateText(int isClose)
{
    switch (isClose) {
    case 0: return QStringLiteral("未结算记帐单");
    case 1: return QStringLiteral("销售单");
    case 2: return QStringLiteral("已结算记帐单");
    case 3: return QStringLiteral("送礼单");
    }
    return QString();
}

// m_lines is recreated here, where clear() only closes it.
void SaleReturnModel::start()
{
    m_sale.reset();
    createLines(m_lines);
}

void SaleReturnModel::clear()
{
    m_sale.reset();
    m_lines.close();
}

// Missing and AlreadyReturned return before anything is touched, so a sale held from an earlier
// find stays held, along with its lines.
SaleReturnModel::FindResult SaleReturnModel::find(const QString &billNo)
{
    // Bills in state 4 are excluded here, so they come back as Missing. A null IsClose counts as
    // 0.
    const DataPacket header = m_conn.query(
        QStringLiteral("SELECT SB.BillNo, SB.BillDate, SB.CustomerId, SB.Discount, C.CustomerName, O.OperName, SB.IsClose, SB.SaleSum "
                       "FROM SaleBill SB LEFT JOIN Customers C ON SB.CustomerId = C.CustomerId "
                       "LEFT JOIN Operator O ON SB.OperCode = O.OperCode "
                       "WHERE SB.BillNo = ? AND SB.ShopCode = ? AND coalesce(SB.IsClose, 0) <> 4"),
        { billNo, m_login.shopCode });
    if (header.rows.isEmpty())
        return FindResult::Missing;
    // Any return bill already pointing at this sale refuses it before its lines are loaded.
    if (!m_conn.query(QStringLiteral("SELECT 1 FROM SaleBackBill WHERE SaleBillNo = ?"), { billNo }).rows.isEmpty())
        return FindResult::AlreadyReturned;
    // Movements are matched to goods by id and unit, and only for the login's shop, taken from the
    // third to fifth characters of the bill number. The fixed order is kept by the gross and line
    // loops below, so row r, gross[r] and refunds[r] describe the same line.
    const DataPacket moves = m_conn.query(
        QStringLiteral("SELECT G.GoodsID, G.BarCode, G.GoodsName, SL.PriceNum, SL.Stocks, SL.StockNum, SL.UnitName, SL.IsSubJoin "
                       "FROM StockLog SL, Goods G "
                       "WHERE SL.BillNo = ? AND G.GoodsID = SL.GoodsID AND G.UnitName = SL.UnitName "
                       "AND G.ShopCode = substr(SL.BillNo, 3, 3) AND G.ShopCode = ? "
                       "ORDER BY G.BarCode, SL.UnitName"),
        { billNo, m_login.shopCode });

    const QVariantList &h = header.rows.first();
    ReturnedSale sale;
    sale.billNo = h.value(0).toString().trimmed();
    sale.billDate = isNull(h.value(1)) ? QDateTime() : fieldvalue::toDateTime(h.value(1), QStringLiteral("BillDate"));
    sale.customerId = h.value(2).toString();
    // A null discount reads as 10, the value ReturnedSale also defaults to.
    sale.discount = isNull(h.value(3)) ? 10.0 : fieldvalue::toFloat(h.value(3), QStringLiteral("Discount"));
    sale.customerName = h.value(4).toString();
    sale.operName = h.value(5).toString();
    const int isClose = isNull(h.value(6)) ? 0 : int(fieldvalue::toInteger(h.value(6), QStringLiteral("IsClose")));
    // A gift bill books zero, and a zero booked total makes every cut and every refund zero.
    const Money booked = isClose == giftBill ? Money() : value::moneyOf(h.value(7));

    const auto value = [&moves](int row, const char *column) { return packetValue(moves, row, QString::fromLatin1(column)); };
    QList<Money> gross;
    for (int r = 0; r < moves.rows.size(); ++r) {
        const bool complimentary = fieldvalue::toBool(value(r, "IsSubJoin"), QStringLiteral("IsSubJoin"));
        // A sale movement's quantity is negative, so negating it gives price times quantity sold
        // as a positive gross. Complimentary lines add zero, which leaves the running sum
        // unchanged, so their share is zero.
        gross.append(complimentary ? Money()
                                   : value::moneyOf(value(r, "PriceNum")).times(-fieldvalue::toFloat(value(r, "StockNum"), QStringLiteral("StockNum"))));
    }
    const QList<Money> refunds = refundShares(gross, booked);

    using namespace returnline;
    // Rebuilding the list discards the lines of any sale found before.
    createLines(m_lines);
    m_lines.beginUpdate();
    for (int r = 0; r < moves.rows.size(); ++r) {
        m_lines.append();
        m_lines.setFieldValue(GoodsId, value(r, "GoodsID"));
        m_lines.setFieldValue(BarCode, value(r, "BarCode").toString().trimmed());
        m_lines.setFieldValue(GoodsName, value(r, "GoodsName"));
        // Both Price and PriceNum take the movement's PriceNum.
        m_lines.setFieldValue(Price, value(r, "PriceNum"));
        m_lines.setFieldValue(PriceNum, value(r, "PriceNum"));
        m_lines.setFieldValue(StockNum, value(r, "StockNum"));
        m_lines.setFieldValue(Stocks, value(r, "Stocks"));
        m_lines.setFieldValue(UnitName, value(r, "UnitName"));
        m_lines.setFieldValue(IsSubJoin, fieldvalue::toBool(value(r, "IsSubJoin"), IsSubJoin));
        m_lines.setFieldValue(IsClose, isClose);
        m_lines.setFieldValue(IsCloseText, stateText(isClose));
        // refunds has one entry per movement row. value() would give a zero Money past its end.
        m_lines.setFieldValue(BSum, value::money(refunds.value(r)));
        m_lines.post();
    }
    m_lines.endUpdate();
    m_lines.first();
    m_sale = sale;
    return FindResult::Found;
}

// Sums the refunds of the lines still in the list, so deleting a line lowers the total by that
// line's share.
Money SaleReturnModel::total() const
{
    if (!m_lines.isActive())
        return Money();
    return m_lines.sum(returnline::BSum).value<Money>();
}

SaleReturnModel::BookResult SaleReturnModel::book(const QString &remark)
{
    BookResult result;
    // m_sale is cleared before any check, so every path out of book forgets the sale, including
    // the early return with Kind::Failed.
    const std::optional<ReturnedSale> sale = std::exchange(m_sale, std::nullopt);
    if (!sale || !hasLines())
        return result;
    const QString &saleNo = sale->billNo;
    // total is the positive refund; it is written negated as BackSum and as the return bill's
    // SaleSum, and subtracted from the receivable.
    const Money total = this->total();
    const QDateTime now = QDateTime::currentDateTime();
    const QDate today = now.date();
    const QString numberStart = QStringLiteral("TH") + m_login.shopCode + today.toString(QStringLiteral("yyMMdd"));
    const QString sameDay = QStringLiteral("BillDate >= ? AND BillDate < ?");
    // The half-open range [today 00:00, tomorrow 00:00) fills both %1 placeholders of the counter
    // update; the trailing value is the new BillDate. Example: a counter last dated yesterday gets
    // Sn = 2 and today's date, and serialText then issues 0001.
    const QVariantList dayBounds{ today.startOfDay(), today.addDays(1).startOfDay() };

    // Each executeExpecting(1, ...) statement has to touch exactly one row. Otherwise the batch
    // throws and nothing in it is written.
    Batch batch;
    // The sale bill's row first: a second till returning or cancelling the
    // same bill waits here until this booking is over, and then sees it.
    batch.executeExpecting(1, QStringLiteral("UPDATE SaleBill SET BackSum = ? WHERE BillNo = ? AND ShopCode = ? AND coalesce(IsClose, 0) <> 4"),
                           { value::money(-total), saleNo, m_login.shopCode });
    // The counter keeps the next serial to issue; a new day starts at 1.
    batch.executeExpecting(1, QStringLiteral("UPDATE Sys_BillNo SET Sn = CASE WHEN %1 THEN coalesce(Sn, 1) + 1 ELSE 2 END, "
                                             "BillDate = CASE WHEN %1 THEN BillDate ELSE ? END WHERE Prefix = 'XS'")
                                  .arg(sameDay),
                           dayBounds + dayBounds + QVariantList{ today.startOfDay() });
    // The return bill takes the number the counter issued; none is
    // written, and the whole booking refused, when another return against
    // the sale bill was booked meanwhile.
    batch.executeExpecting(1, QStringLiteral("INSERT INTO SaleBackBill (BillNo, BillDate, ShopCode, OperCode, SaleBillNo, ReMark, IsClose, "
                                             "DisCount, HavePay, SaleSum) "
                                             "SELECT CAST(? AS VARCHAR(20)) || %1, ?, ?, ?, ?, ?, 0, ?, 0, ? FROM Sys_BillNo "
                                             "WHERE Prefix = 'XS' AND NOT EXISTS (SELECT 1 FROM SaleBackBill WHERE SaleBillNo = ?)")
                                  .arg(serialText()),
                           { numberStart, now, m_login.shopCode, m_login.operCode, saleNo, remark, sale->discount,
                             value::money(-total), saleNo });
    // An unpaid sale on account owes that much less.
    batch.execute(QStringLiteral("UPDATE tCustomerShop SET OweMoney = coalesce(OweMoney, 0) - ? WHERE ShopCode = ? "
                                 "AND CustomerID = (SELECT CustomerId FROM SaleBill WHERE BillNo = ? AND IsClose = 0)"),
                  { value::money(total), m_login.shopCode, saleNo });
    using namespace returnline;
    // Only lines still in the list are written back; deleted lines leave stock as it is.
    for (int r = 0; r < m_lines.recordCount(); ++r) {
        const auto value = [this, r](const QString &f) { return m_lines.valueAt(r, m_lines.columnIndex(f)); };
        // sold comes from the sale movement and is negative. Example: sold -2 writes a StockLog
        // quantity of 2 and raises Goods.Stocks by 2.
        const double sold = value(StockNum).toDouble();
        const QString unit = value(UnitName).toString().trimmed();
        // BillNo is selected from the return bill inserted earlier in this batch, so each movement
        // carries the issued number without it being read first.
        batch.execute(QStringLiteral("INSERT INTO StockLog (BillNo, GoodsID, UnitName, Stocks, PriceNum, BillTypeID, StockNum, "
                                     "IsSubJoin, FactDate) SELECT BillNo, ?, ?, ?, ?, ?, ?, ?, ? FROM SaleBackBill WHERE SaleBillNo = ?"),
                      { value(GoodsId), value(UnitName), value(Stocks), value(PriceNum), returnMovement, -sold,
                        value(IsSubJoin).toBool() ? 1 : 0, today.startOfDay(), saleNo });
        // The unit is trimmed so it matches Goods.UnitName; an unmatched goods row refuses the
        // whole batch.
        batch.executeExpecting(1, QStringLiteral("UPDATE Goods SET Stocks = coalesce(Stocks, 0) - ? "
                                                 "WHERE GoodsID = ? AND ShopCode = ? AND UnitName = ?"),
                               { sold, value(GoodsId), m_login.shopCode, unit });
    }

    try {
        m_conn.batch(batch);
    } catch (const std::exception &e) {
        qCWarning(lcTill).noquote() << "return against" << saleNo << "not booked:" << QString::fromUtf8(e.what());
        // After a failed batch the reason is looked up again, since the exception alone does not
        // tell which statement was refused.
        result.kind = whyRefused(saleNo);
        return result;
    }
    // Booked is set before the number is read back, so a failed read still reports a booked
    // return, with an empty returnNo.
    result.kind = BookResult::Kind::Booked;
    try {
        const DataPacket number = m_conn.query(QStringLiteral("SELECT BillNo FROM SaleBackBill WHERE SaleBillNo = ?"), { saleNo });
        result.returnNo = number.rows.isEmpty() ? QString() : number.rows.first().first().toString();
    } catch (const std::exception &e) {
        qCWarning(lcTill).noquote() << "number of the return against" << saleNo << "not read:" << QString::fromUtf8(e.what());
    }
    qCInfo(lcTill).noquote() << "return" << result.returnNo << "against" << saleNo << "booked, total" << total.toString();
    return result;
}

// An existing return is checked first (AlreadyReturned), then a missing or state-4 sale
// (SaleMissing). If neither holds, or a query throws, the result is Failed.
SaleReturnModel::BookResult::Kind SaleReturnModel::whyRefused(const QString &billNo)
{
    try {
        if (!m_conn.query(QStringLiteral("SELECT 1 FROM SaleBackBill WHERE SaleBillNo = ?"), { billNo }).rows.isEmpty())
            return BookResult::Kind::AlreadyReturned;
        if (m_conn.query(QStringLiteral("SELECT 1 FROM SaleBill WHERE BillNo = ? AND ShopCode = ? AND coalesce(IsClose, 0) <> 4"),
                         { billNo, m_login.shopCode })
                .rows.isEmpty())
            return BookResult::Kind::SaleMissing;
    } catch (const std::exception &e) {
        qCWarning(lcTill).noquote() << "cannot tell why the return was refused:" << QString::fromUtf8(e.what());
    }
    return BookResult::Kind::Failed;
}

} // namespace leaf::till
