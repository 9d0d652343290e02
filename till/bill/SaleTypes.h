#pragma once

#include "money/Money.h"

#include <QString>

namespace leaf::till {

// The login values the sale engine keeps.
struct SaleContext {
    QString shopCode;
    QString shopName;
    QString operCode;
    QString operName;
};

// Config.ini switches that change how lines are entered.
struct BillOptions {
    bool refuseShortStock = false;   // IfStock "0"
    bool proposePrice = false;       // IfPrice "1"
};

// What a booking is: also the StockLog.BillTypeID of its lines.
enum class BookingKind : int { Sale = 0, Charge = 10, Gift = 11 };
// How a paid sale is paid: cash or bank transfer, card (with its fee), or
// nothing at all (gift bills and sales on account).
enum class PaymentKind : int { CashOrTransfer = 0, Card = 1, None = 2 };

// The goods row a typed code found.
struct GoodsHit {
    QString barCode;
    QString goodsName;
    QString unitName;
    int goodsKind = 0;
    Money proposedPrice;
};

struct Employee {
    QString id;
    QString name;
};

// What a checkout did.
struct CheckoutResult {
    bool booked = false;
    QString billNo;
    Money amount;
    Money fee;   // card fee booked, zero otherwise
};

} // namespace leaf::till
