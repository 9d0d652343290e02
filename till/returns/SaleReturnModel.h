#pragma once

#include "connection/TillLogin.h"
#include "dataset/ClientDataSet.h"
#include "money/Money.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace leaf {
class RemoteConnection;
}

namespace leaf::till {

// The sale bill a return is taken against.
struct ReturnedSale {
    QString billNo;
    QDateTime billDate;
    QString customerId;
    QString customerName;
    QString operName;     // who sold
    double discount = 10; // in tenths
};

// The fields of a return line.
namespace returnline {
inline const QString GoodsId = QStringLiteral("GoodsId");
inline const QString BarCode = QStringLiteral("BarCode");
inline const QString GoodsName = QStringLiteral("GoodsName");
inline const QString Price = QStringLiteral("Price");          // the sale line's unit price
inline const QString PriceNum = QStringLiteral("PriceNum");
inline const QString StockNum = QStringLiteral("StockNum");    // the sale movement's quantity (negative)
inline const QString Stocks = QStringLiteral("Stocks");
inline const QString UnitName = QStringLiteral("UnitName");
inline const QString IsSubJoin = QStringLiteral("IsSubJoin");
inline const QString IsClose = QStringLiteral("IsClose");      // the sale bill's state
inline const QString IsCloseText = QStringLiteral("IsCloseText");
inline const QString BSum = QStringLiteral("BSum");            // refund of the line
} // namespace returnline

// Goods taken back against one earlier sale bill of the shop. The lines
// start as every line of the sale; the lines that are not returned are
// deleted from the list; booking writes the return bill, the sale's
// BackSum, the member's receivable of an unpaid sale on account and every
// returned quantity back into stock, in one batch.
//
// The refund of a line is its share of the sale's booked total (see
// refundShares), so returning every line refunds exactly that total; a
// complimentary line, and every line of a gift bill, refunds nothing.
class SaleReturnModel {
public:
    SaleReturnModel(RemoteConnection &connection, const TillLogin &login);

    ClientDataSet &lines() { return m_lines; }
    const std::optional<ReturnedSale> &sale() const { return m_sale; }

    // Opens the empty line list and forgets the sale bill.
    void start();
    // Closes the line list and forgets the sale bill.
    void clear();

    enum class FindResult { Found, Missing, AlreadyReturned };
    // The shop's sale bill `billNo` (not cancelled) with its lines; it
    // replaces any sale bill held before, header and lines alike. A bill
    // with a return already booked is refused.
    FindResult find(const QString &billNo);

    // Lines left to return.
    bool hasLines() const { return m_lines.isActive() && !m_lines.isEmpty(); }
    // The return total: the sum of the lines' refunds.
    Money total() const;

    struct BookResult {
        enum class Kind { Booked, AlreadyReturned, SaleMissing, Failed };
        Kind kind = Kind::Failed;
        QString returnNo;
    };
    // Books the return of the remaining lines. Its number, "TH" + shop +
    // yymmdd + serial of the "XS" counter, is issued inside the booking,
    // so two tills never share one, and a booking refused by the database
    // uses no serial. Nothing is written when the sale bill was cancelled,
    // or got a return of its own, since it was found. Forgets the sale
    // bill in every case.
    BookResult book(const QString &remark);

    // The text of a sale bill state, as the line grid shows it.
    static QString stateText(int isClose);

private:
    BookResult::Kind whyRefused(const QString &billNo);

    RemoteConnection &m_conn;
    TillLogin m_login;
    ClientDataSet m_lines;
    std::optional<ReturnedSale> m_sale;
};

} // namespace leaf::till
