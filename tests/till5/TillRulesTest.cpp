// The till's small rules without a server: refund shares, the operator's
// combined rights and the LIKE pattern of a typed text.
#include "common/Rights.h"
#include "cancel/BillCancelModel.h"
#include "members/TillSql.h"
#include "returns/RefundShares.h"

#include <gtest/gtest.h>

using namespace leaf;
using namespace leaf::till;

namespace {

// Parses a decimal text into Money. A text that does not parse records a failure naming it and
// still returns the default Money, so the case goes on and fails on its comparison.
Money m(const char *text)
{
    Money out;
    EXPECT_TRUE(Money::fromString(QString::fromLatin1(text), &out)) << text;
    return out;
}

QList<Money> ms(std::initializer_list<const char *> texts)
{
    QList<Money> out;
    for (const char *t : texts)
        out << m(t);
    return out;
}

TEST(RefundSharesTest, SharesAddUpToTheBookedTotalAndFollowEachLinesWeight)
{
    const struct {
        const char *name;
        QList<Money> gross;
        Money booked;
        QList<Money> shares;
    } cases[] = {
        { "undiscounted", ms({ "720", "25" }), m("745"), ms({ "720", "25" }) },
        { "member discount", ms({ "720", "25", "0" }), m("707.75"), ms({ "684", "23.75", "0" }) },
        { "rounded-off amount", ms({ "99.99" }), m("95"), ms({ "95" }) },
        { "thirds", ms({ "10", "10", "10" }), m("10"), ms({ "3.3333", "3.3334", "3.3333" }) },
        { "one cent over three lines", ms({ "1", "1", "1" }), m("0.0001"), ms({ "0", "0.0001", "0" }) },
        { "all complimentary", ms({ "0", "0" }), m("0"), ms({ "0", "0" }) },
        { "nothing booked", ms({ "5", "7" }), m("0"), ms({ "0", "0" }) },
        { "a negative line", ms({ "100", "-20" }), m("72"), ms({ "90", "-18" }) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<Money> shares = refundShares(c.gross, c.booked);
        EXPECT_EQ(shares, c.shares);
        Money sum;
        for (const Money s : shares)
            sum += s;
        // The shares must add up to the booked total whenever some gross line is nonzero. If every
        // gross line is zero, nothing can be weighted, so they must add up to zero. "nothing
        // booked" has weights but a booked total of 0, so both rules agree there.
        const bool weighted = std::any_of(c.gross.begin(), c.gross.end(), [](Money g) { return !g.isZero(); });
        EXPECT_EQ(sum, weighted ? c.booked : Money());
    }
}

TEST(CombinedRightsTest, ARightHeldByTheRoleOrTheOperatorCounts)
{
    // Rights are strings of 50 flag characters, and `cancel` holds only the first one. Every merge
    // must come back exactly 50 long, with a short or empty input taken as padded with '0'.
    const QString none(50, u'0');
    const QString cancel = QStringLiteral("1") + QString(49, u'0');
    const struct {
        QString role, extra;
        QChar first;
    } cases[] = {
        { cancel, none, u'1' },
        { none, cancel, u'1' },
        { cancel, cancel, u'1' },   // repeated: still held
        { cancel, QString(), u'1' },  // no own rights
        { QStringLiteral("1"), QString(), u'1' },   // a short role string counts as padded
        { none, none, u'0' },
        { QString(), QStringLiteral("x1"), u'0' },
    };
    // In the last case the operator's own first character is 'x'. Only '1' counts as a held right,
    // so position 0 stays '0'.
    for (const auto &c : cases) {
        const QString rights = common::mergeRights(c.role, c.extra);
        EXPECT_EQ(rights.size(), 50);
        EXPECT_EQ(rights.at(0), c.first) << c.role.toStdString() << " / " << c.extra.toStdString();
    }
    // The merge works position by position as an OR of the two strings: 0101 with 0011 gives 0111.
    EXPECT_EQ(common::mergeRights(QStringLiteral("0101"), QStringLiteral("0011")).left(4), QStringLiteral("0111"));
}

TEST(ContainsPatternTest, WildcardsTypedAreTakenLiterally)
{
    // The typed text is wrapped in % for a contains match. Each %, _ and ! inside it is prefixed
    // with '!' so it matches literally: "50%_!" becomes "%50!%!_!!%". An empty text still becomes
    // "%%", which matches everything.
    EXPECT_EQ(sql::containsPattern(QStringLiteral("XS002")), QStringLiteral("%XS002%"));
    EXPECT_EQ(sql::containsPattern(QStringLiteral("50%_!")), QStringLiteral("%50!%!_!!%"));
    EXPECT_EQ(sql::containsPattern(QString()), QStringLiteral("%%"));
}

} // namespace
