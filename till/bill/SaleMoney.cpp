/*
 * Money arithmetic for a sale: the discounted amount, the line price that carries a changed
 * amount, and the card fee.
 */
#include "SaleMoney.h"

namespace leaf::till {

Money amountDue(Money total, double discount)
{
    // For example, a total of 200 with a discount of 8.5 gives 170.
    return Money::fromDouble(total.toDouble() * discount * 0.1);
}

Money rescaledPrice(Money unitPrice, double quantity, Money amount, Money total)
{
    if (total.isZero())
        return unitPrice;
    // With no quantity there is nothing to divide by, so only the price is scaled.
    if (quantity == 0)
        return Money::fromDouble(unitPrice.toDouble() * amount.toDouble() / total.toDouble());
    const Money gross = unitPrice.times(quantity);
    // For example, a unit price of 10, quantity 3, amount 27 and total 30 give 30 × 27 ÷ 90 = 9.
    return Money::fromDouble(gross.toDouble() * amount.toDouble() / (quantity * total.toDouble()));
}

Money cardFee(Money amount, double poundagePercent, Money maxCharge, Money minCharge)
{
    Money fee = Money::fromDouble(amount.toDouble() * poundagePercent / 100.0);
    // For example, 1000 at 0.6 percent gives 6, and a maxCharge of 5 caps it at 5.
    if (!maxCharge.isZero() && fee > maxCharge)
        fee = maxCharge;
    // The minimum is applied last, so it wins when it exceeds the maximum.
    if (minCharge > fee)
        fee = minCharge;
    return fee;
}

} // namespace leaf::till
