#pragma once

#include "money/Money.h"

#include <QList>

namespace leaf::till {

// The refund of each line of a sale: the line's share of what the sale
// booked. `gross` holds each line's amount at its booked price (zero for a
// complimentary line); `booked` is the bill's booked total. Shares are
// cut at running sums rounded to 1/10000 (halves to even), so they add up
// to `booked` exactly and a line's refund never depends on which other
// lines are returned. All zero when the gross amounts add up to zero.
QList<Money> refundShares(const QList<Money> &gross, Money booked);

} // namespace leaf::till
