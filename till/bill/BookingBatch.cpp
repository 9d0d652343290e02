/*
 * Appends the booking's write steps to a Batch that is sent as one unit. The line steps take stock
 * off the goods and write movement rows. For a paid sale, the takings go onto the account with an
 * AccTranLog row. Charge bills add to the member's receivable, and card fees are taken off the
 * account with their own log row.
 */
#include "BookingBatch.h"

namespace leaf::till {

namespace {

// AccTranLog.Type of sale takings and of a card fee.
constexpr int takingsLogType = 5;
// The fee is logged with type 10, the takings with type 5.
constexpr int cardFeeLogType = 10;

// coalesce counts a null balance as 0; the step expects exactly one account row to change.
void changeAccount(Batch &batch, const QString &account, Money change)
{
    // The account must still be there, or the money would go nowhere.
    batch.executeExpecting(1, QStringLiteral("UPDATE Account SET Money = coalesce(Money, 0) + ? WHERE AccountID = ?"),
                  { QVariant::fromValue(change), account });
}

// The log row carries the balance the account has at this point of the
// transaction.
void logAccount(Batch &batch, const Booking &b, Money money, int type, const QString &remark)
{
    // The balance column is read from Account inside the insert, so it must follow changeAccount.
    // For example, an account at 100 with a sale of 50 and a fee of 1 logs 150, then 149. With no
    // account row, the insert writes nothing.
    batch.execute(QStringLiteral(
                      "INSERT INTO AccTranLog (Account, AccBlance, Money, HandleMan, BillNo, OperCode, Type, ReMark, BillDate) "
                      "SELECT AccountID, Money, ?, ?, ?, ?, ?, ?, ? FROM Account WHERE AccountID = ?"),
                  { QVariant::fromValue(money), b.operCode, b.billNo, b.operCode, type, remark, b.saleDateTime, b.account });
}

} // namespace

// Each code carries its own leading blank; a booking without lines gives an empty string.
QString Booking::barCodeList() const
{
    QString list;
    for (const BookingLine &l : lines)
        list += u' ' + l.barCode.trimmed();
    return list;
}

void appendLineAndTakingSteps(Batch &batch, const Booking &b)
{
    // Movement rows are dated at midnight of the sale day, whatever the sale time.
    const QDateTime factDate = b.saleDateTime.date().startOfDay();
    for (const BookingLine &l : b.lines) {
        // Exactly one goods row per line must change; a negative quantity raises the stock.
        batch.executeExpecting(1, QStringLiteral("UPDATE Goods SET Stocks = coalesce(Stocks, 0) - ? "
                                                 "WHERE GoodsID = ? AND ShopCode = ? AND UnitName = ?"),
                      { l.quantity, l.goodsId, b.shopCode, l.unitName });
        // The movement holds the negated quantity (selling 2 logs -2), and BillTypeID is the
        // booking kind as a number (0, 10 or 11).
        batch.execute(QStringLiteral("INSERT INTO StockLog (BillNo, GoodsID, UnitName, Stocks, StockNum, PriceNum, "
                                     "BillTypeID, IsSubJoin, FactDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      { b.billNo, l.goodsId, l.unitName, l.stocks, -l.quantity, QVariant::fromValue(l.priceNum),
                        int(b.kind), l.complimentary ? 1 : 0, factDate });
    }
    // Charge and gift bookings, and sales without an account, book no takings.
    if (b.kind == BookingKind::Sale && !b.account.isEmpty()) {
        changeAccount(batch, b.account, b.amount);
        logAccount(batch, b, b.amount, takingsLogType, QStringLiteral("销售茶叶 ") + b.barCodeList());
    }
}

void appendChargeAndFeeSteps(Batch &batch, const Booking &b)
{
    if (b.kind == BookingKind::Charge) {
        // Creates the member's row for this shop with nothing owed when it is missing, so the
        // update below always has exactly one row to change.
        batch.execute(QStringLiteral("INSERT INTO tCustomerShop (CustomerID, CustomerName, ShopCode, ShopName, OweMoney) "
                                     "SELECT ?, ?, ?, ?, 0 WHERE NOT EXISTS "
                                     "(SELECT 1 FROM tCustomerShop WHERE CustomerID = ? AND ShopCode = ?)"),
                      { b.memberNo, b.memberName, b.shopCode, b.shopName, b.memberNo, b.shopCode });
        batch.executeExpecting(1, QStringLiteral("UPDATE tCustomerShop SET OweMoney = coalesce(OweMoney, 0) + ? "
                                                 "WHERE CustomerID = ? AND ShopCode = ?"),
                      { QVariant::fromValue(b.amount), b.memberNo, b.shopCode });
    }
    // The fee leaves the same account as a negative change, after the takings, so its log row
    // shows the balance net of both.
    if (b.payment == PaymentKind::Card && b.fee > Money()) {
        changeAccount(batch, b.account, -b.fee);
        logAccount(batch, b, -b.fee, cardFeeLogType, QStringLiteral("销售刷卡手续费 ") + b.barCodeList());
    }
}

} // namespace leaf::till
