/*
 * Splits a booked total over sale lines in proportion to their gross amounts. Each share is the
 * difference between consecutive rounded cuts of the running gross sum, so the shares add up
 * exactly to the booked total whenever the gross sum is nonzero.
 */
#include "RefundShares.h"

namespace leaf::till {

namespace {

// n / d rounded to the nearest integer, halves to even (d != 0).
__int128 roundedQuotient(__int128 n, __int128 d)
{
    if (d < 0) {
        n = -n;
        d = -d;
    }
    __int128 q = n / d;
    __int128 r = n % d;
    if (r < 0) {
        q -= 1;
        r += d;
    }
    const __int128 twice = 2 * r;
    if (twice > d || (twice == d && (q % 2 != 0)))
        q += 1;
    return q;
}

} // namespace

QList<Money> refundShares(const QList<Money> &gross, Money booked)
{
    __int128 total = 0;
    for (const Money g : gross)
        total += g.units();
    QList<Money> shares;
    shares.reserve(gross.size());
    if (total == 0) {
        shares.fill(Money(), gross.size());
        return shares;
    }
    __int128 running = 0;
    __int128 cutBefore = 0;
    for (const Money g : gross) {
        running += g.units();
        // Example: gross 1, 1, 1 units and booked 10 give cuts 3, 7 and 10, so the shares are 3, 4
        // and 3.
        const __int128 cut = roundedQuotient(running * booked.units(), total);
        shares.append(Money::fromUnits(std::int64_t(cut - cutBefore)));
        cutBefore = cut;
    }
    return shares;
}

} // namespace leaf::till
