#pragma once

#include <QMetaType>
#include <QString>
#include <compare>
#include <cstdint>

namespace leaf {

// Fixed-point money: a 64-bit count of 1/10000. Every conversion from a
// floating-point value rounds to the nearest 1/10000, halves to even.
class Money {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(std::int64_t units) { Money m; m.m_units = units; return m; }
    static Money fromDouble(double value);
    // Accepts "12", "-3.5", "0.0001", " 7.25 "; more than four decimals are
    // rounded halves-to-even. Returns false on anything else.
    static bool fromString(const QString &text, Money *out);
    static Money fromInt(std::int64_t whole) { return fromUnits(whole * Scale); }

    constexpr std::int64_t units() const { return m_units; }
    double toDouble() const { return double(m_units) / Scale; }
    // Plain decimal text with exactly four decimals: "-12.3400".
    QString toString() const;
    // Shown to people: "￥12.34" (rounded to cents, halves to even).
    QString toDisplay() const;

    Money roundedToCents() const;
    // Multiplies by a float (quantity, rate, discount) and rounds the
    // product to 1/10000, halves to even.
    Money times(double factor) const;

    constexpr Money operator-() const { return fromUnits(-m_units); }
    constexpr Money operator+(Money o) const { return fromUnits(m_units + o.m_units); }
    constexpr Money operator-(Money o) const { return fromUnits(m_units - o.m_units); }
    Money &operator+=(Money o) { m_units += o.m_units; return *this; }
    Money &operator-=(Money o) { m_units -= o.m_units; return *this; }
    constexpr auto operator<=>(const Money &) const = default;
    constexpr bool isZero() const { return m_units == 0; }

private:
    std::int64_t m_units = 0;
};

// Rounds value * Scale to an integer, halves to even, with a tolerance for
// binary representation noise so that 0.00005 stays a half.
std::int64_t roundHalfEvenToUnits(double value);

} // namespace leaf

Q_DECLARE_METATYPE(leaf::Money)
