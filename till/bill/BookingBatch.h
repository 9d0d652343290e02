#pragma once

#include "SaleTypes.h"
#include "data/DataPacket.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace leaf::till {

// One line as it is booked.
struct BookingLine {
    QString goodsId;
    QString unitName;
    QString barCode;
    double stocks = 0;     // goods stock when the line was added
    double quantity = 0;   // sold (may be negative after a quantity change)
    Money priceNum;
    bool complimentary = false;
};

// Everything a booking writes besides the bill header.
struct Booking {
    BookingKind kind = BookingKind::Sale;
    PaymentKind payment = PaymentKind::CashOrTransfer;
    QString account;           // the paid sale's cash or bank account
    QDateTime saleDateTime;
    Money amount;
    Money fee;                 // card fee, zero when none
    QString billNo;
    QString shopCode;
    QString shopName;
    QString operCode;
    QString memberNo;
    QString memberName;
    QList<BookingLine> lines;

    // " 1001 1002 ...": a blank and the trimmed bar code of every line.
    QString barCodeList() const;
};

// The steps that come before the header: every line's stock and movement
// row; for a paid sale the takings on the account and their log row, the
// balance read back inside the transaction.
void appendLineAndTakingSteps(Batch &batch, const Booking &booking);
// The steps after the header: the member's receivable of a sale on
// account, and the card fee with its log row.
void appendChargeAndFeeSteps(Batch &batch, const Booking &booking);

} // namespace leaf::till
