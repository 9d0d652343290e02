/*
 * Parses, rounds and formats fixed-point money counted in units of 1/10000, doing every rounding
 * halves to even through one integer division helper. A double is converted by printing its
 * shortest decimal form and parsing that text, so the decimal the double stands for decides ties.
 */
#include "Money.h"

#include <QLocale>
#include <cmath>

namespace leaf {

namespace {

// Floor division followed by a tie check; the divisor must be positive. For -5 / 2: q=-2 and r=-1
// become r=1 and q=-3; 2r equals 2 and q is odd, so q becomes -2.
std::int64_t roundDivHalfEven(std::int64_t numerator, std::int64_t divisor)
{
    std::int64_t q = numerator / divisor;
    std::int64_t r = numerator % divisor;
    if (r < 0) { r += divisor; q -= 1; }
    const std::int64_t twice = 2 * r;
    if (twice > divisor || (twice == divisor && (q % 2 != 0)))
        q += 1;
    return q;
}

} // namespace

std::int64_t roundHalfEvenToUnits(double value)
{
    // NaN and infinities give zero.
    if (!std::isfinite(value))
        return 0;
    // Round the shortest decimal that reads back as this double, so that a
    // product like 0.00005 counts as the half it was meant to be.
    Money m;
    if (Money::fromString(QString::number(value, 'f', QLocale::FloatingPointShortest), &m))
        return m.units();
    // Reached only when the text does not parse, for example a value past the whole-part limit;
    // llround rounds halves away from zero.
    return std::int64_t(std::llround(value * double(Money::Scale)));
}

Money Money::fromDouble(double value)
{
    return fromUnits(roundHalfEvenToUnits(value));
}


bool Money::fromString(const QString &text, Money *out)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    int pos = 0;
    bool negative = false;
    if (t[0] == u'-' || t[0] == u'+') {
        negative = t[0] == u'-';
        pos = 1;
    }
    std::int64_t whole = 0;
    int wholeDigits = 0;
    while (pos < t.size() && t[pos].isDigit()) {
        // Stops before whole * Scale plus a fraction could pass INT64_MAX.
        if (whole > (INT64_MAX / 10 - 10) / Scale)
            return false;
        whole = whole * 10 + t[pos].digitValue();
        ++pos; ++wholeDigits;
    }
    std::int64_t frac = 0; // in units of 10^-digits
    std::int64_t fracScale = 1;
    int fracDigits = 0;
    if (pos < t.size() && t[pos] == u'.') {
        ++pos;
        while (pos < t.size() && t[pos].isDigit()) {
            // Only the first 12 fractional digits are kept; later digits are read but do not
            // change the value.
            if (fracDigits < 12) {
                frac = frac * 10 + t[pos].digitValue();
                fracScale *= 10;
            }
            ++pos; ++fracDigits;
        }
    }
    if (pos != t.size() || (wholeDigits == 0 && fracDigits == 0))
        return false;
    // Four or more decimals are rounded down to four: "1.23456" gives 23456 / 10, rounded to 2346,
    // so 12346 units. Fewer decimals are scaled up: "3.5" gives 30000 + 5 * 1000.
    std::int64_t units = whole * Scale;
    if (fracScale >= Scale)
        units += roundDivHalfEven(frac, fracScale / Scale);
    else
        units += frac * (Scale / fracScale);
    if (out)
        *out = fromUnits(negative ? -units : units);
    return true;
}

QString Money::toString() const
{
    // The sign is written separately so the remainder is never negative; -123400 units give
    // "-12.3400".
    const std::int64_t a = m_units < 0 ? -m_units : m_units;
    return QStringLiteral("%1%2.%3")
        .arg(m_units < 0 ? QStringLiteral("-") : QString())
        .arg(a / Scale)
        .arg(a % Scale, 4, 10, QLatin1Char('0'));
}

Money Money::roundedToCents() const
{
    return fromUnits(roundDivHalfEven(m_units, 100) * 100);
}

QString Money::toDisplay() const
{
    // 12345 units are 123.45 cents; these round to 123 and show as "￥1.23".
    const std::int64_t cents = roundDivHalfEven(m_units, 100);
    const std::int64_t a = cents < 0 ? -cents : cents;
    return QStringLiteral("%1￥%2.%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString())
        .arg(a / 100)
        .arg(a % 100, 2, 10, QLatin1Char('0'));
}

Money Money::times(double factor) const
{
    // The product is formed in double, then rounded as in fromDouble.
    return fromDouble(toDouble() * factor);
}

} // namespace leaf
