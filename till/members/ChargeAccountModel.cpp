/*
 * Reads and writes members' charge accounts over a RemoteConnection. queryMembers fills the member
 * list for the login's shop and remembers its filters, and queryBills reads the open bills of the
 * member under the members cursor, so it must follow queryMembers. bookPayment and
 * settleCurrentBill each send one Batch whose guarded updates must each change exactly one row.
 * After a successful write the local lists are brought in line: a payment edits the member's row
 * in place, and a settlement drops the bill and re-runs queryMembers with the saved filters.
 */
#include "ChargeAccountModel.h"

#include "TillLog.h"
#include "TillSql.h"
#include "TillValues.h"
#include "bill/SaleMoney.h"
#include "dataset/FieldValue.h"
#include "remote/RemoteConnection.h"

#include <QDate>

namespace leaf::till {

namespace {

// AccTranLog.Type of a payment against a charge account and of its card fee.
constexpr int repaymentLogType = 8;
constexpr int cardFeeLogType = 10;

// Matches shops whose code starts with the login's shop code; callers bind the prefix length and
// then the code. Example: shop code "A01" binds 3 and "A01", so shops "A01" and "A0102" both
// match.
QString shopPrefix()
{
    return QStringLiteral("substr(ShopCode, 1, ?) = ?");
}

} // namespace

ChargeAccountModel::ChargeAccountModel(RemoteConnection &connection, const TillLogin &login)
    : m_conn(connection)
    , m_login(login)
{
}

void ChargeAccountModel::queryMembers(const std::optional<QString> &nameContains, const std::optional<QString> &idContains)
{
    // Kept so settleCurrentBill can read the list again with the same filters.
    m_nameFilter = nameContains;
    m_idFilter = idContains;
    QString sql = QStringLiteral(
                      "SELECT CustomerID, CustomerName, coalesce(OweMoney, 0) AS OweMoney, coalesce(ReturnMoney, 0) AS ReturnMoney, "
                      "coalesce(OweMoney, 0) + coalesce(ReturnMoney, 0) AS NoPayMoney, ShopName, ShopCode "
                      "FROM tCustomerShop WHERE ")
        + shopPrefix();
    // The length is bound as an int for the substr length in shopPrefix, followed by the code it
    // is compared with.
    QVariantList params{ int(m_login.shopCode.size()), m_login.shopCode };
    if (nameContains) {
        // Parameters are appended in the same order as the conditions, so the name pattern always
        // precedes the id pattern.
        sql += QStringLiteral(" AND CustomerName") + sql::likeContains();
        params << sql::containsPattern(*nameContains);
    }
    if (idContains) {
        sql += QStringLiteral(" AND CustomerID") + sql::likeContains();
        params << sql::containsPattern(*idContains);
    }
    sql += QStringLiteral(" ORDER BY CustomerID");
    // Replaces the whole list; its cursor then decides which member queryBills reads.
    m_members.setData(m_conn.query(sql, params));
}

void ChargeAccountModel::queryBills()
{
    // With no current member, the previous bill list and m_billsMember stay as they were.
    if (!hasMembers())
        return;
    // The member is captured here, so settleCurrentBill debits the member these bills belong to
    // even if the members cursor has moved since.
    m_billsMember = fieldvalue::toText(m_members.fieldValue(QStringLiteral("CustomerID")));
    m_bills.setData(m_conn.query(
        QStringLiteral("SELECT BillNo, BillDate, coalesce(SaleSum, 0) + coalesce(BackSum, 0) AS SaleSum FROM SaleBill "
                       "WHERE CustomerId = ? AND ")
            + shopPrefix() + QStringLiteral(" AND IsClose = 0 ORDER BY BillDate, BillNo"),
        { m_billsMember, int(m_login.shopCode.size()), m_login.shopCode }));
}

Money ChargeAccountModel::returnMoneyOf(const QString &customerId) const
{
    if (!m_members.isActive())
        return Money();
    return value::moneyOf(m_members.lookup(QStringLiteral("CustomerID"), customerId, QStringLiteral("ReturnMoney")));
}

QList<MoneyAccount> ChargeAccountModel::accounts()
{
    const DataPacket p = m_conn.query(
        QStringLiteral("SELECT AccountID, AccountName FROM Account WHERE UseFlag = 1 AND ShopCode = ? ORDER BY AccountID"),
        { m_login.shopCode });
    QList<MoneyAccount> out;
    for (const QVariantList &row : p.rows)
        out.append({ row.value(0).toString().trimmed(), row.value(1).toString().trimmed() });
    return out;
}

ChargeAccountModel::PaymentResult ChargeAccountModel::bookPayment(const ChargePayment &pay)
{
    try {
        const DataPacket account = m_conn.query(
            QStringLiteral("SELECT Poundage, MaxCharge, MinCharge FROM Account WHERE AccountID = ? AND UseFlag = 1 AND ShopCode = ?"),
            { pay.account, m_login.shopCode });
        // The account is checked before any write, so an unknown account, or one not in use at
        // this shop, leaves the database untouched.
        if (account.rows.isEmpty())
            return PaymentResult::NoAccount;
        const QVariantList &a = account.rows.first();
        // A NULL Poundage counts as no fee rate, so no fee is taken.
        const double poundage = isNull(a.value(0)) ? 0.0 : fieldvalue::toFloat(a.value(0), QStringLiteral("Poundage"));
        // cardFee gets the amount, the rate and the account's MaxCharge and MinCharge; the fee is
        // only booked when the result is above zero.
        const Money fee = poundage > 0 ? cardFee(pay.amount, poundage, value::moneyOf(a.value(1)), value::moneyOf(a.value(2))) : Money();
        // Midnight of today is used as BillDate in both log rows.
        const QDateTime today = QDate::currentDate().startOfDay();

        // Statements run in the order added. executeExpecting(1, ...) requires exactly one changed
        // row, so a vanished member row or an amount above OweMoney makes m_conn.batch throw, and
        // nothing is written.
        Batch batch;
        // The member's account row must be there and still owe the amount.
        batch.executeExpecting(1, QStringLiteral("UPDATE tCustomerShop SET OweMoney = coalesce(OweMoney, 0) - ?, "
                                                 "ReturnMoney = coalesce(ReturnMoney, 0) + ? "
                                                 "WHERE CustomerID = ? AND ShopCode = ? AND coalesce(OweMoney, 0) >= ?"),
                               { value::money(pay.amount), value::money(pay.amount), pay.customerId, m_login.shopCode,
                                 value::money(pay.amount) });
        // Credits the account paid into; this update must also hit exactly one row.
        batch.executeExpecting(1, QStringLiteral("UPDATE Account SET Money = coalesce(Money, 0) + ? WHERE AccountID = ?"),
                               { value::money(pay.amount), pay.account });
        // AccBlance is read from Account after the credit above, so the log row records the
        // balance including this payment; moving this insert earlier would log the old balance.
        batch.execute(QStringLiteral("INSERT INTO AccTranLog (Account, AccBlance, Money, HandleMan, TickeSn, BillDate, ObjectID, "
                                     "ObjectName, OperCode, ReMark, Type) "
                                     "SELECT AccountID, Money, ?, ?, ?, ?, ?, ?, ?, ?, ? FROM Account WHERE AccountID = ?"),
                      { value::money(pay.amount), m_login.operCode, pay.voucher, today, pay.customerId, pay.customerName,
                        m_login.operCode, pay.remark, repaymentLogType, pay.account });
        // Example: a fee of 2.00 lowers the account by 2.00 and logs -2.00, with the balance taken
        // after that deduction.
        if (fee > Money()) {
            batch.execute(QStringLiteral("UPDATE Account SET Money = coalesce(Money, 0) - ? WHERE AccountID = ?"),
                          { value::money(fee), pay.account });
            batch.execute(QStringLiteral("INSERT INTO AccTranLog (Account, AccBlance, Money, HandleMan, OperCode, Type, ReMark, BillDate) "
                                         "SELECT AccountID, Money, ?, ?, ?, ?, ?, ? FROM Account WHERE AccountID = ?"),
                          { value::money(-fee), m_login.operCode, m_login.operCode, cardFeeLogType,
                            QStringLiteral("还款刷卡手续费 "), today, pay.account });
        }
        // Anything thrown up to here, including a failed row-count check, ends in Failed before
        // the local list is touched.
        m_conn.batch(batch);
    } catch (const std::exception &e) {
        qCWarning(lcTill).noquote() << "payment of" << pay.customerId << "not booked:" << QString::fromUtf8(e.what());
        return PaymentResult::Failed;
    }
    qCInfo(lcTill).noquote() << "payment of" << pay.amount.toString() << "from" << pay.customerId << "into" << pay.account;

    // Mirrors the booked change in the listed row so the grid shows it without a new query.
    // Example: OweMoney 100 and a payment of 30 give OweMoney 70 and ReturnMoney raised by 30;
    // NoPayMoney, their sum, is unchanged.
    if (m_members.isActive() && m_members.locate(QStringLiteral("CustomerID"), pay.customerId)) {
        m_members.edit();
        m_members.setFieldValue(QStringLiteral("ReturnMoney"),
                                value::money(m_members.fieldByName(QStringLiteral("ReturnMoney")).asMoney() + pay.amount));
        m_members.setFieldValue(QStringLiteral("OweMoney"),
                                value::money(m_members.fieldByName(QStringLiteral("OweMoney")).asMoney() - pay.amount));
        m_members.post();
        // Folds the edit into the list's own data, so it is not held as a pending change of this
        // client list.
        m_members.mergeChangeLog();
    }
    return PaymentResult::Booked;
}

bool ChargeAccountModel::settleCurrentBill()
{
    if (!hasBills())
        return false;
    // Number and amount are read before the batch; the amount also serves as the guard that the
    // bill's total has not changed since it was listed.
    const QString billNo = fieldvalue::toText(m_bills.fieldValue(QStringLiteral("BillNo")));
    const Money amount = m_bills.fieldByName(QStringLiteral("SaleSum")).asMoney();
    try {
        Batch batch;
        // The bill must still be open with this amount, and the member's
        // payments must still cover it.
        batch.executeExpecting(1, QStringLiteral("UPDATE SaleBill SET HavePay = ?, IsClose = 2 WHERE BillNo = ? AND ") + shopPrefix()
                                      + QStringLiteral(" AND IsClose = 0 AND coalesce(SaleSum, 0) + coalesce(BackSum, 0) = ?"),
                               { value::money(amount), billNo, int(m_login.shopCode.size()), m_login.shopCode, value::money(amount) });
        // Debits the member the bills were read for, not the member under the cursor. Example:
        // ReturnMoney 50 against a bill of 80 changes no row, so the whole batch fails and the
        // bill stays open.
        batch.executeExpecting(1, QStringLiteral("UPDATE tCustomerShop SET ReturnMoney = coalesce(ReturnMoney, 0) - ? "
                                                 "WHERE CustomerID = ? AND ShopCode = ? AND coalesce(ReturnMoney, 0) >= ?"),
                               { value::money(amount), m_billsMember, m_login.shopCode, value::money(amount) });
        m_conn.batch(batch);
    } catch (const std::exception &e) {
        qCWarning(lcTill).noquote() << "bill" << billNo << "not settled:" << QString::fromUtf8(e.what());
        return false;
    }
    qCInfo(lcTill).noquote() << "bill" << billNo << "settled for" << amount.toString();
    // Runs only after the batch succeeded: the settled bill leaves the local list, and the
    // deletion is merged so it is not held as a pending change.
    m_bills.deleteRecord();
    m_bills.mergeChangeLog();
    // A failed re-read is only logged; true is still returned because the settlement is already
    // written.
    try {
        queryMembers(m_nameFilter, m_idFilter);
    } catch (const std::exception &e) {
        qCWarning(lcTill).noquote() << "member list not read again:" << QString::fromUtf8(e.what());
    }
    return true;
}

} // namespace leaf::till
