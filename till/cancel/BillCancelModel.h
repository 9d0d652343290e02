#pragma once

#include "connection/TillLogin.h"
#include "dataset/ClientDataSet.h"

#include <QDate>
#include <QString>
#include <optional>

namespace leaf {
class RemoteConnection;
}

namespace leaf::till {

// The filters of "查  询"; each one given restricts the list.
struct CancelFilter {
    std::optional<QString> billNo;   // bill numbers containing the text
    std::optional<QDate> from;       // from this day 00:00:00
    std::optional<QDate> to;         // up to the end of this day
};


// Cancelling paid sales at the till: the shop's paid bills, the lines of
// one of them, the supervisor check and the cancellation itself, which
// marks the bill cancelled, takes the takings off the money account (or
// the amount off the member's receivable), marks the movements cancelled
// (14) and the takings' log row 7, and gives the quantities back to stock,
// all in one batch.
class BillCancelModel {
public:
    BillCancelModel(RemoteConnection &connection, const TillLogin &login);

    // The three most recent paid bills of the shop.
    void listRecent();
    void query(const CancelFilter &filter);
    ClientDataSet &bills() { return m_bills; }
    bool hasBills() const { return m_bills.isActive() && !m_bills.isEmpty(); }
    QString currentBillNo() const;

    // The lines of the current bill, quantities and sums positive.
    void showDetails();
    void closeDetails() { m_details.close(); }
    ClientDataSet &details() { return m_details; }

    struct OperatorCheck {
        enum class Kind { NotInShop, Disabled, WrongPassword, Checked };
        Kind kind = Kind::NotInShop;
        QString rights;   // Checked: the operator's right string
    };
    // The operator of the shop named `name`, checked against the password
    // digest (compared without regard to letter case) on the server; the
    // stored digest never leaves it.
    OperatorCheck checkOperator(const QString &name, const QString &digest);

    struct CancelResult {
        bool cancelled = false;
        QString message;   // why not
    };
    // Cancels the shop's sale bill `billNo` (paid, or on account and not
    // yet paid) for `canceller`. A bill with a return is refused, also when
    // the return is booked by another till at the same moment. On success
    // the bill leaves the list and the lines are closed.
    CancelResult cancelBill(const QString &billNo, const QString &canceller);

private:
    void openBills(const QString &where, const QVariantList &params, const QString &tail);
    std::optional<QString> refusal(const QString &billNo, QVariantList *bill);

    RemoteConnection &m_conn;
    TillLogin m_login;
    ClientDataSet m_bills;
    ClientDataSet m_details;
};

} // namespace leaf::till
