#pragma once

#include "money/Money.h"

// The sale engine's money rules. Every float product that becomes money
// is rounded to the nearest 0.0001, halves to even.
namespace leaf::till {

// total × discount × 0.1 (discount in tenths: 10 = full price).
Money amountDue(Money total, double discount);

// The unit price that carries a booked amount other than the amount due
// into a line: gross × amount ÷ (quantity × total), gross being
// unitPrice × quantity as money. A quantity of 0 scales the price alone;
// a zero total leaves the price as it is.
Money rescaledPrice(Money unitPrice, double quantity, Money amount, Money total);

// The card fee of a payment: amount × poundage ÷ 100 (poundage is a
// percentage), at most maxCharge when that is not 0, at least minCharge.
Money cardFee(Money amount, double poundagePercent, Money maxCharge, Money minCharge);

} // namespace leaf::till
