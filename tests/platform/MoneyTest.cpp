/*
 * Checks leaf::Money, which the expected values show keeps an integer count of ten-thousandths.
 * The tests cover conversion from doubles and from text, formatting back to text and to a
 * two-decimal display, and scaling by a factor, all rounding halves to the even neighbour.
 */
#include "money/Money.h"

#include <gtest/gtest.h>

using leaf::Money;

TEST(Money, FloatProductsRoundToTenThousandthsHalvesToEven)
{
    struct Case { double value; std::int64_t units; };
    // Each value is scaled by 10000 and rounded: 1.23456 gives 12345.6 and so 12346, while 0.00005
    // and 0.00015 sit on halves and go to the even 0 and 2; the inexact doubles 33.33 * 3 and 0.1
    // + 0.2 still come out whole.
    const Case cases[] = {
        { 0.00005, 0 },       // half, even below
        { 0.00015, 2 },       // half, even above
        { 0.00025, 2 },
        { -0.00015, -2 },
        { 33.33 * 3, 999900 },
        { 86.4, 864000 },
        { 0.1 + 0.2, 3000 },
        { 1.23456, 12346 },
        { 99999999999.9999, 999999999999999 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(Money::fromDouble(c.value).units(), c.units) << c.value;
}

TEST(Money, TextInAndOut)
{
    struct Case { const char *text; bool ok; std::int64_t units; };
    // Text may carry surrounding spaces, a sign and a bare leading point, and digits past four
    // decimals round half to even; exponents, a second point, a lone sign and empty text are
    // refused.
    const Case cases[] = {
        { "12", true, 120000 }, { " -3.5 ", true, -35000 }, { "0.0001", true, 1 }, { "+7.25", true, 72500 },
        { "1.00005", true, 10000 }, { "1.00015", true, 10002 }, { ".5", true, 5000 },
        { "", false, 0 }, { "abc", false, 0 }, { "1.2.3", false, 0 }, { "-", false, 0 }, { "1e5", false, 0 },
    };
    for (const Case &c : cases) {
        Money m;
        EXPECT_EQ(Money::fromString(QString::fromLatin1(c.text), &m), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(m.units(), c.units) << c.text;
        }
    }
    EXPECT_EQ(Money::fromUnits(-123400).toString(), QStringLiteral("-12.3400"));
    EXPECT_EQ(Money::fromUnits(864000).toDisplay(), QStringLiteral("￥86.40"));
    EXPECT_EQ(Money::fromUnits(125).toDisplay(), QStringLiteral("￥0.01"));   // 0.0125 → 0.01 (half to even)
    // A value that rounds to zero is shown without its minus sign.
    EXPECT_EQ(Money::fromUnits(-50).toDisplay(), QStringLiteral("￥0.00"));
}

TEST(Money, TimesRoundsTheProduct)
{
    Money price;
    ASSERT_TRUE(Money::fromString(QStringLiteral("33.33"), &price));
    EXPECT_EQ(price.times(3).toString(), QStringLiteral("99.9900"));
    // 333300 units times 0.95 is exactly 316635, so the product needs no rounding here.
    EXPECT_EQ(price.times(0.95).toString(), QStringLiteral("31.6635"));
}
