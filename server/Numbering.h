#pragma once

#include "StatementRunner.h"

#include <QString>

namespace leaf::server {

// Bill numbers, goods numbers and master codes, issued atomically in the
// database. Every method expects the caller to hold a write transaction on
// the runner's connection (see RdmTea), so the read of a counter, its
// increment and the write-back are one step for every session and every
// server process on the same database.
class Numbering {
public:
    explicit Numbering(StatementRunner &runner) : m_runner(runner) {}

    // Counter kinds of Sys_BillNo.ID.
    enum Kind {
        GoodsKind = 0,
        StockBill = 1,
        DispatchBill = 2,
        BackStockBill = 3,
        SaleBill = 5,
        BackSaleBill = 6,
        PayOutBill = 7,
        CheckStockBill = 8,
        FixBill = 9,
        PrelibationBill = 11,
        BankFetchBill = 12,
        IncomeBill = 13,
        PackBill = 14,
        MixBill = 15,
        GoodsInitBill = 17,
    };

    // Prefix + shop + yymmdd + serial (4 digits at least); empty when the
    // kind has no counter row.
    QString dailyBillNo(int kind, const QString &shopCode);
    // Kind digit + yymm + 5-digit serial; empty without the counter row.
    QString goodsNo(const QString &goodsType);

    // Shop-scoped codes: the shop code followed by a 2-digit serial. A code
    // issued and not yet stored counts as taken.
    enum class CodeKind { Employee, Provider, CardType, PayWise, Duty };
    QString shopCode(CodeKind kind, const QString &shopCode);
    QString operatorId(const QString &shopCode);
    QString roleId();

private:
    struct CodeSource {
        QString kindName;
        QString table;
        QString column;
    };
    static CodeSource sourceOf(CodeKind kind);
    void lockCodes();
    QString maxStored(const CodeSource &source, const QString &scopeShop);
    void remember(const QString &kindName, const QString &code);

    StatementRunner &m_runner;
};

} // namespace leaf::server
