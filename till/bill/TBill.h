#pragma once

#include "GoodsLookup.h"
#include "SaleTypes.h"
#include "dataset/ClientDataSet.h"
#include "money/Money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace leaf {
class RemoteConnection;
}

namespace leaf::till {

// The sale bill engine: the bill being rung up (header, lines, member,
// running total) and its booking as a paid sale, a sale on the member's
// account or a gift. One engine per login.
//
// Lines stay in memory until the checkout. The first line (or a member
// chosen first) starts the bill and takes its number from the server; a
// typed code costs one read; a checkout is one all-or-nothing batch.
class TBill {
public:
    TBill(RemoteConnection &connection, const SaleContext &who, const BillOptions &options);
    ~TBill();
    TBill(const TBill &) = delete;
    TBill &operator=(const TBill &) = delete;

    // --- Engine fields
    bool isNewBill() const { return m_newBill; }
    const QString &memberNo() const { return m_memberNo; }
    const QString &memberName() const { return m_memberName; }
    const QString &memberTel() const { return m_memberTel; }
    double discount() const { return m_discount; }
    const QString &billNo() const { return m_billNo; }
    const SaleContext &context() const { return m_who; }
    const BillOptions &options() const { return m_options; }
    // Sum of the amounts of the lines that are not complimentary.
    Money total() const { return m_total; }
    // total × discount × 0.1.
    Money amountDue() const;

    // --- Datasets the windows read
    ClientDataSet &BillQuery() { return m_header; }
    ClientDataSet &BillListQuery() { return m_lines; }

    // --- Line cursor. End-of-list: the list is empty, or the cursor went
    // past the last line or to the last line; the quick box then reads
    // its text as a goods code.
    bool atEndOfList() const;
    bool hasLines() const { return m_lines.isActive() && !m_lines.isEmpty(); }
    void movePrior();   // not past the first line
    void moveNext();
    void moveFirst();
    void moveLast();
    // The cashier put the cursor on a line (a grid click): it is no longer
    // at the end of the list.
    void lineChosen();

    // --- Members and goods
    // Looks the member up (in use, with a card type); found: starts the bill
    // when none is open and takes the member's fields and discount.
    bool FindMember(const QString &number, const QDate &saleDate);

    // The same-sale-code rows of a code (all shops, any use flag) when they
    // hold more than one goods number, else an empty packet. Reads the code
    // once; a FindGoods for the same code that follows reuses that read.
    DataPacket sameSaleCodeGoods(const QString &code);
    // Finds the shop's goods row of the code (goods number, bar code or sale
    // code), in `unit` when one is given. Nothing when there is none.
    std::optional<GoodsHit> FindGoods(const QString &code, const QString &unit);

    // Adds a line for the goods row the last FindGoods found (the row of
    // this bar code and unit when the look-up has one). Starts the bill
    // when none is open. Refuses a quantity above stock with "库存不足！"
    // when IfStock is "0". True when a line was added.
    bool AddLine(const QString &barCode, const QDate &saleDate, int goodsKind, const QString &unit,
                 bool complimentary, Money price, double quantity);
    // Adds `delta` to the current line's quantity (the result may be 0 or
    // negative).
    void AdjustQuantity(double delta);
    void ChangeLine(bool complimentary, const QString &unit, Money price, double quantity);
    void DeleteLine();
    // Discards the bill without writing anything.
    void ClearBill();

    // Books the bill: `amount` is what was paid (a paid sale) or the amount
    // due (on account, gift). An amount other than the amount due is carried
    // into the line prices. All of it is written in one transaction; on any
    // failure nothing is stored, "结帐失败！" is shown and the bill stays open
    // as it was. A card payment whose account is missing or not in use at
    // the shop shows "账户参数查询失败！" and books nothing.
    CheckoutResult Checkout(BookingKind kind, PaymentKind payment, const QString &account,
                            const QDateTime &saleDateTime, Money amount);

    // The salesperson list of the booking dialog: every employee in use.
    QList<Employee> salesPeople();
    // Writes the salesperson and the remark of a booked bill; does nothing
    // when both are empty.
    void recordSaleManAndRemark(const QString &billNo, const QString &saleManId, const QString &remark);

private:
    void StartBill(const QDate &saleDate);
    void clearMember();
    std::optional<int> lookupRow(const QString &field1, const QString &value1, const QString &unit) const;
    bool stockTooLow(double stocks, double wanted) const;
    void rescale(Money amount);
    void restorePrices(const QList<Money> &prices);
    std::optional<Money> cardFeeFor(const QString &account, Money amount);

    RemoteConnection &m_conn;
    SaleContext m_who;
    BillOptions m_options;

    bool m_newBill = true;
    QString m_memberNo;
    QString m_memberName;
    QString m_memberTel;
    double m_discount = 10;
    QString m_billNo;
    Money m_total;
    bool m_endOfList = true;

    ClientDataSet m_header;   // BillQuery
    ClientDataSet m_lines;    // BillListQuery
    std::optional<GoodsLookup> m_lookup;    // the code read by sameSaleCodeGoods
    std::optional<DataPacket> m_goodsRows;  // PubQuery: the last FindGoods result
};

} // namespace leaf::till
