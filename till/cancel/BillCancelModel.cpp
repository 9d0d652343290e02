/*
 * Lists the shop's paid sale bills with their customer names, shows one bill's stock movements,
 * checks a supervisor against the server and cancels a bill. openBills is the only place the bill
 * list is reloaded, and it closes the lines first. cancelBill asks refusal whether the bill may
 * go. It then sends one batch that marks the bill cancelled, reverses the takings or the member's
 * receivable, relabels the movements and puts their quantities back into stock. On success it
 * drops the bill from the loaded list, so no new query is needed.
 */
#include "common/Rights.h"
#include "BillCancelModel.h"

#include "TillLog.h"
#include "dataset/FieldValue.h"
#include "members/TillSql.h"
#include "members/TillValues.h"
#include "remote/RemoteConnection.h"

namespace leaf::till {

namespace {

// SaleBill.IsClose: a sale on account not yet paid, a paid sale, cancelled.
constexpr int onAccount = 0;
constexpr int paid = 1;
constexpr int cancelled = 4;
// AccTranLog.Type of sale takings and of takings of a cancelled sale;
// StockLog.BillTypeID of a cancelled sale's lines.
constexpr int takingsLog = 5;
constexpr int cancelledTakingsLog = 7;
constexpr int cancelledMovement = 14;

// The join sits in a subquery so that the " AND …" conditions and the ORDER BY that get appended
// apply to the joined columns. The shop code is its only placeholder, so it must come first in
// every parameter list.
const QString billTable = QStringLiteral(
    "SELECT t.* FROM (SELECT SaleBill.*, Customers.CustomerName FROM SaleBill "
    "LEFT OUTER JOIN Customers ON SaleBill.CustomerId = Customers.CustomerId) t WHERE IsClose = 1 AND ShopCode = ?");

} // namespace


BillCancelModel::BillCancelModel(RemoteConnection &connection, const TillLogin &login)
    : m_conn(connection)
    , m_login(login)
{
}

void BillCancelModel::openBills(const QString &where, const QVariantList &params, const QString &tail)
{
    // The list is about to change, so lines shown for the old current bill would no longer match
    // it.
    m_details.close();
    // Parameters follow the placeholders: the shop code first, then the filter values in the order
    // their conditions were appended. The tail comes after the ORDER BY.
    m_bills.setData(m_conn.query(billTable + where + QStringLiteral(" ORDER BY BillDate DESC, BillNo DESC") + tail,
                                 QVariantList{ m_login.shopCode } + params));
}

void BillCancelModel::listRecent()
{
    // With the newest-first ordering, " LIMIT 3" keeps the three most recent bills.
    openBills(QString(), {}, QStringLiteral(" LIMIT 3"));
}

void BillCancelModel::query(const CancelFilter &filter)
{
    // Each filter that is given adds one condition and exactly one parameter, so `where` and
    // `params` stay in step.
    QString where;
    QVariantList params;
    if (filter.billNo) {
        where += QStringLiteral(" AND BillNo") + sql::likeContains();
        params << sql::containsPattern(filter.billNo->trimmed());
    }
    if (filter.from) {
        where += QStringLiteral(" AND BillDate >= ?");
        params << filter.from->startOfDay();
    }
    if (filter.to) {
        where += QStringLiteral(" AND BillDate < ?");
        // The end bound is exclusive at the next midnight: an end day D gives BillDate < D+1
        // 00:00, so every time on D is included.
        params << filter.to->addDays(1).startOfDay();
    }
    openBills(where, params, QString());
}

QString BillCancelModel::currentBillNo() const
{
    // Gives an empty string when there is no bill, which the form takes to mean that nothing is
    // selected.
    return hasBills() ? fieldvalue::toText(m_bills.fieldValue(QStringLiteral("BillNo"))).trimmed() : QString();
}

void BillCancelModel::showDetails()
{
    if (!hasBills())
        return;
    // A sale's StockLog quantities are stored negative, so they are negated here so that
    // quantities and sums show positive. Goods are matched on both id and unit.
    m_details.setData(m_conn.query(
        QStringLiteral("SELECT SL.UnitName, -SL.StockNum AS StockNum, SL.PriceNum, SL.BillNo, SL.GoodsID, SL.Stocks, G.GoodsName, "
                       "GS.SortName, G.ShopCode, G.GoodsExpr, G.BarCode, -SL.StockNum * SL.PriceNum AS StockSum "
                       "FROM StockLog SL INNER JOIN Goods G ON SL.GoodsID = G.GoodsID AND SL.UnitName = G.UnitName "
                       "INNER JOIN GoodsSort GS ON G.SortId = GS.SortID "
                       "WHERE G.ShopCode = ? AND G.UseFlag < 255 AND SL.BillNo = ? ORDER BY G.BarCode, SL.UnitName"),
        { m_login.shopCode, currentBillNo() }));
}

BillCancelModel::OperatorCheck BillCancelModel::checkOperator(const QString &name, const QString &digest)
{
    OperatorCheck check;
    // The password digest is compared inside SQL, so only a 0/1 flag comes back. No row leaves the
    // default kind NotInShop.
    const DataPacket p = m_conn.query(
        QStringLiteral("SELECT O.UseFlag, CASE WHEN upper(O.OperPwd) = upper(?) THEN 1 ELSE 0 END AS PasswordOk, O.RightEx, "
                       "R.RightPic FROM Operator O LEFT JOIN OperRight R ON R.RightID = O.RightID "
                       "WHERE O.OperName = ? AND O.ShopCode = ?"),
        { digest, name, m_login.shopCode });
    if (p.rows.isEmpty())
        return check;
    const QVariantList &row = p.rows.first();
    // A NULL UseFlag counts as disabled. This is checked before the password, so a disabled
    // operator is reported as disabled even when the password is wrong.
    if (isNull(row.value(0)) || !fieldvalue::toBool(row.value(0), QStringLiteral("UseFlag"))) {
        check.kind = OperatorCheck::Kind::Disabled;
        return check;
    }
    if (fieldvalue::toInteger(row.value(1), QStringLiteral("PasswordOk")) != 1) {
        check.kind = OperatorCheck::Kind::WrongPassword;
        return check;
    }
    check.kind = OperatorCheck::Kind::Checked;
    check.rights = common::mergeRights(row.value(3).toString(), row.value(2).toString());
    return check;
}

std::optional<QString> BillCancelModel::refusal(const QString &billNo, QVariantList *bill)
{
    // Only this shop's bills that are on account or paid are found, so a cancelled bill or another
    // shop's bill reads as not existing. The row columns are BackSum, SaleSum, IsClose,
    // CustomerId, Returned.
    const DataPacket p = m_conn.query(
        QStringLiteral("SELECT BackSum, SaleSum, IsClose, CustomerId, "
                       "CASE WHEN EXISTS (SELECT 1 FROM SaleBackBill WHERE SaleBillNo = ?) THEN 1 ELSE 0 END AS Returned "
                       "FROM SaleBill WHERE BillNo = ? AND ShopCode = ? AND IsClose IN (?, ?)"),
        { billNo, billNo, m_login.shopCode, onAccount, paid });
    if (p.rows.isEmpty())
        return QStringLiteral("销售单不存在");
    const QVariantList &row = p.rows.first();
    // Any non-zero returned amount, or any return bill naming this sale (even one of nothing),
    // refuses the cancellation.
    if (!value::moneyOf(row.value(0)).isZero() || row.value(4).toInt() != 0)
        return QStringLiteral("该销售单已办理退货，无法消单");
    if (bill)
        *bill = row;
    return std::nullopt;
}

BillCancelModel::CancelResult BillCancelModel::cancelBill(const QString &billNo, const QString &canceller)
{
    CancelResult result;
    try {
        QVariantList bill;
        // The row read here supplies the sale sum, the state and the customer. The state also
        // guards the first update, so a bill changed in between fails the batch.
        if (const std::optional<QString> no = refusal(billNo, &bill)) {
            result.message = *no;
            return result;
        }
        const Money saleSum = value::moneyOf(bill.value(1));
        const int state = int(fieldvalue::toInteger(bill.value(2), QStringLiteral("IsClose")));
        const QString customerId = bill.value(3).toString();

        Batch batch;
        // The bill's row first: a till booking a return against it, or
        // cancelling it too, waits here. The bill must still be in the
        // state read and without a return, else the whole batch is refused.
        batch.executeExpecting(1, QStringLiteral("UPDATE SaleBill SET IsClose = ?, CancelMan = ?, CancelDate = ? "
                                                 "WHERE BillNo = ? AND ShopCode = ? AND IsClose = ? AND coalesce(BackSum, 0) = 0"),
                               { cancelled, canceller, QDateTime::currentDateTime(), billNo, m_login.shopCode, state });
        // Asked once the row is held, so that a return booked meanwhile
        // (even one of nothing) is seen.
        batch.executeExpecting(1, QStringLiteral("UPDATE SaleBill SET CancelMan = CancelMan WHERE BillNo = ? "
                                                 "AND NOT EXISTS (SELECT 1 FROM SaleBackBill WHERE SaleBillNo = ?)"),
                               { billNo, billNo });
        // The log rows are relabelled from 5 to 7 first, because the account update finds its
        // account through the rows already typed 7. With no takings row, min() is NULL, no account
        // matches and the one-row expectation fails.
        if (state == paid) {
            batch.execute(QStringLiteral("UPDATE AccTranLog SET Type = ? WHERE BillNo = ? AND Type = ?"),
                          { cancelledTakingsLog, billNo, takingsLog });
            batch.executeExpecting(1, QStringLiteral("UPDATE Account SET Money = coalesce(Money, 0) - ? WHERE AccountID = "
                                                     "(SELECT min(Account) FROM AccTranLog WHERE BillNo = ? AND Type = ?)"),
                                   { value::money(saleSum), billNo, cancelledTakingsLog });
        } else {
            // On account, the member's receivable at this shop goes down by the sale sum. A
            // missing tCustomerShop row is not treated as an error here.
            batch.execute(QStringLiteral("UPDATE tCustomerShop SET OweMoney = coalesce(OweMoney, 0) - ? "
                                         "WHERE CustomerID = ? AND ShopCode = ?"),
                          { value::money(saleSum), customerId, m_login.shopCode });
        }
        // The sale's movements (of a paid sale or a sale on account) become
        // cancelled ones, and their quantities go back into stock.
        batch.execute(QStringLiteral("UPDATE StockLog SET BillTypeID = ? WHERE BillNo = ? AND BillTypeID IN (0, 10)"),
                      { cancelledMovement, billNo });
        // This FROM/WHERE is shared by the sum and by EXISTS. It ties each movement to its Goods
        // row by id and unit and selects the rows already relabelled to 14, so it must run after
        // the relabel.
        const QString moves = QStringLiteral("FROM StockLog SL WHERE SL.BillNo = ? AND SL.BillTypeID = ? "
                                             "AND SL.GoodsID = Goods.GoodsID AND SL.UnitName = Goods.UnitName");
        // %1 is filled in twice. EXISTS limits the update to goods that have movements, where the
        // sum is never NULL. Subtracting the negative sum adds the quantity back: stock 10 with a
        // line of -3 becomes 13.
        batch.execute(QStringLiteral("UPDATE Goods SET Stocks = coalesce(Stocks, 0) - (SELECT sum(SL.StockNum) %1) "
                                     "WHERE ShopCode = ? AND EXISTS (SELECT 1 %1)")
                          .arg(moves),
                      { billNo, cancelledMovement, m_login.shopCode, billNo, cancelledMovement });
        m_conn.batch(batch);
    } catch (const std::exception &e) {
        qCWarning(lcTill).noquote() << "bill" << billNo << "not cancelled:" << QString::fromUtf8(e.what());
        // The failure is checked again so that a return booked meanwhile gives its own message
        // instead of the generic one. An error during this recheck is ignored.
        try {
            if (const std::optional<QString> no = refusal(billNo, nullptr)) {
                result.message = *no;
                return result;
            }
        } catch (const std::exception &) {
        }
        result.message = QStringLiteral("数据库操作失败");
        return result;
    }
    qCInfo(lcTill).noquote() << "bill" << billNo << "cancelled by" << canceller;
    result.cancelled = true;
    // The cancelled row is removed from the loaded list so it disappears without a new query.
    if (m_bills.isActive() && m_bills.locate(QStringLiteral("BillNo"), billNo)) {
        m_bills.deleteRecord();
        m_bills.mergeChangeLog();
    }
    m_details.close();
    return result;
}

} // namespace leaf::till
