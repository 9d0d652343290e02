/*
 * Checks how goods listings are built into SQL and how the sort tree is assembled, first offline
 * and then against seeded databases. The offline tests inspect the `SqlStatement` that
 * `GoodsListing` produces: its SQL text, its parameter list and the LIKE patterns. The
 * `GoodsQueryTest` fixture runs the same statements through the administrator connection and
 * compares the sorted "bar/unit/shop" keys of the returned rows. Each listing starts from a shop
 * code, then `scope`, `filter` and ordering calls narrow it, and `statement()` renders it last.
 */
#include "PickerTestSupport.h"

#include "goodspicker/GoodsQuery.h"
#include "goodspicker/GoodsSortTree.h"

using namespace leaf;
using namespace leaf::common;
using namespace leaf::test;

namespace {

// Every typed text field gets quote-bearing SQL, so any of it landing in the SQL text would show
// up as "OR '1'". Both match modes are tried because Contains turns the text into LIKE patterns,
// while Equals compares it directly.
TEST(GoodsQueryUnitTest, TypedTextOnlyEverTravelsAsParameters)
{
    const QString hostile = QStringLiteral("1' OR '1'='1; DROP TABLE Goods --");
    GoodsFilter f;
    f.barCode = hostile;
    f.goodsName = hostile;
    f.goodsExpr = hostile;
    f.saleCode = hostile;
    f.priceFrom = Money::fromInt(1);
    f.priceTo = Money::fromInt(2);
    f.dateFrom = QDate(2024, 1, 1);
    f.dateTo = QDate(2024, 1, 31);
    for (TextMatch match : { TextMatch::Equals, TextMatch::Contains }) {
        f.codeMatch = match;
        const SqlStatement s = GoodsListing(hostile).scope({ 0, hostile }).filter(f).statement();
        // The typed text must appear only among the parameters and never in the SQL itself.
        EXPECT_FALSE(s.sql.contains(QStringLiteral("OR '1'")));
        // Each '?' placeholder needs exactly one bound value, or the binding would shift onto the
        // wrong conditions.
        EXPECT_EQ(s.sql.count(u'?'), s.params.size());
        // This count holds for this mix of scope, text, price and date conditions in both match
        // modes.
        EXPECT_EQ(s.params.size(), 11);
        EXPECT_EQ(s.params.first().toString(), hostile) << "the shop code comes first";
        // The end date of 2024-01-31 is bound as the next midnight, 2024-02-01 00:00, so times
        // late on the last day still match.
        EXPECT_EQ(s.params.last().toDateTime(), QDateTime(QDate(2024, 2, 1), QTime(0, 0))) << "the whole end day";
    }
}

// '!' is the escape character: '%', '_' and '!' itself are each prefixed by '!'. For example "50%"
// becomes "%50!%%" for containment and "50!%%" for a prefix. Empty text gives "%%" or "%", which
// match any value.
TEST(GoodsQueryUnitTest, LikePatternsTakeWildcardsLiterally)
{
    struct Case {
        const char *text;
        const char *contains;
        const char *prefix;
    };
    const Case cases[] = {
        { "10", "%10%", "10%" },
        { "50%", "%50!%%", "50!%%" },
        { "a_b!", "%a!_b!!%", "a!_b!!%" },
        { "", "%%", "%" },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(likeContains(QString::fromUtf8(c.text)), QString::fromUtf8(c.contains));
        EXPECT_EQ(likePrefix(QString::fromUtf8(c.text)), QString::fromUtf8(c.prefix));
    }
}

// Rows arrive out of order and contain one entry, "999", whose parent "9" does not exist. The
// expected shape shows three things: children hang under the node whose id is their prefix,
// siblings are ordered by id (101 before 102 although 102 is listed first), and the orphan is left
// out of the tree.
TEST(GoodsQueryUnitTest, SortTreeHasThreeLevelsByIdPrefix)
{
    DataPacket p;
    p.columns = { { "SortID", FieldType::Text }, { "SortName", FieldType::Text }, { "SortLevel", FieldType::Integer },
                  { "Type", FieldType::Integer } };
    const std::tuple<const char *, const char *, int, int> rows[] = {
        { "2", "乌龙茶", 1, 0 }, { "10101", "西湖龙井", 3, 0 }, { "1", "绿茶", 1, 0 }, { "101", "龙井", 2, 0 },
        { "201", "铁观音", 2, 0 }, { "102", "碧螺春", 2, 0 }, { "4", "茶具", 1, 1 }, { "20101", "安溪铁观音", 3, 0 },
        { "999", "orphan", 2, 0 },
    };
    for (const auto &[id, name, level, type] : rows)
        p.rows.append({ QString::fromLatin1(id), QString::fromUtf8(name), qint64(level), qint64(type) });

    const QList<GoodsSortNode> tree = buildGoodsSortTree(p);
    QStringList shape;
    // Depth-first walk that writes each id with one dash per level. The result encodes the order
    // as well as the nesting.
    std::function<void(const QList<GoodsSortNode> &, int)> walk = [&](const QList<GoodsSortNode> &nodes, int depth) {
        for (const GoodsSortNode &n : nodes) {
            shape.append(QString(depth, u'-') + n.sortId);
            walk(n.children, depth + 1);
        }
    };
    walk(tree, 0);
    EXPECT_EQ(shape.join(u' '), QStringLiteral("1 -101 --10101 -102 2 -201 --20101 4"));
    // The third root is "4", the only row with Type 1. This shows the type value is carried onto
    // the node.
    EXPECT_EQ(tree[2].type, 1);
}

class GoodsQueryTest : public ServerTest {
protected:
    // Runs the rendered statement through the administrator connection on the "dspGoods" provider.
    // It returns the sorted keys, so row order in the result does not affect comparisons.
    QStringList list(const GoodsListing &listing)
    {
        const SqlStatement s = listing.statement();
        return goodsKeys(admin().read(QStringLiteral("dspGoods"), s.sql, s.params));
    }
    static GoodsListing shop2() { return GoodsListing(QStringLiteral("002")); }
};

TEST_P(GoodsQueryTest, ListsOneShopWithKindAndUseAsText)
{
    // Shop "002" of the demo data holds 15 goods rows. Every key must end in that shop code, so no
    // row from another shop can leak in.
    const QStringList all = list(shop2());
    EXPECT_EQ(all.size(), 15);
    for (const QString &key : all)
        EXPECT_TRUE(key.endsWith(QStringLiteral("/002"))) << key.toStdString();

    EXPECT_EQ(list(shop2().finishedTeaOnly()),
              keys({ "1001/斤/002", "1001/克/002", "1002/斤/002", "1002/两/002", "1003/盒/002", "1004/罐/002",
                     "1005/斤/002", "1005/两/002" }));

    GoodsFilter bar;
    bar.barCode = QStringLiteral("1001");
    // Bar code "1001" in shop "001" matches two rows, one per unit. The first row of the
    // newest-first listing is checked for the text columns derived from IsProduct and UseFlag, and
    // for the joined sort name.
    const SqlStatement s = GoodsListing(QStringLiteral("001")).newestFirst().filter(bar).statement();
    const DataPacket p = admin().read(QStringLiteral("dspGoods"), s.sql, s.params);
    ASSERT_EQ(p.rows.size(), 2);
    const QVariantList &row = p.rows.first();
    EXPECT_EQ(row[p.indexOf(QStringLiteral("IsProductText"))].toString(), QStringLiteral("净茶"));
    EXPECT_EQ(row[p.indexOf(QStringLiteral("UseFlagText"))].toString(), QStringLiteral("加工净茶"));
    EXPECT_EQ(row[p.indexOf(QStringLiteral("IsProduct"))].toInt(), 1);
    EXPECT_EQ(row[p.indexOf(QStringLiteral("SortName"))].toString(), QStringLiteral("安溪铁观音"));
    EXPECT_EQ(row[p.indexOf(QStringLiteral("GoodsID"))].toString(), QStringLiteral("1240190001"));
}

TEST_P(GoodsQueryTest, ScopesOfTreeNodes)
{
    // `isProduct` limits the kind of goods, and an empty optional means any kind. `prefix` matches
    // every sort id that starts with it, so "2" covers 201 and 20101.
    struct Case {
        std::optional<int> isProduct;
        const char *prefix;
        QStringList expected;
    };
    // With the same prefix "201", kind 0 returns only "0001" and kind 1 returns only the "1001"
    // units.
    const Case cases[] = {
        { 0, "201", keys({ "0001/斤/002" }) },
        { 1, "201", keys({ "1001/斤/002", "1001/克/002" }) },
        { 0, "2", keys({ "0001/斤/002" }) },
        { {}, "4", keys({ "2001/个/002" }) },
        { {}, "10101", keys({ "0002/斤/002", "1002/斤/002", "1002/两/002" }) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.prefix);
        EXPECT_EQ(list(shop2().scope({ c.isProduct, QString::fromLatin1(c.prefix) })), c.expected);
    }
}

TEST_P(GoodsQueryTest, ConditionsMatchExactlyOrByContainingAndTakeHostileTextLiterally)
{
    const QString hostile = QStringLiteral("1' OR '1'='1");
    constexpr TextMatch Equals = TextMatch::Equals;
    constexpr TextMatch Contains = TextMatch::Contains;
    struct Case {
        const char *name;
        // Pointer to the optional text member, so one loop can fill a different filter field in
        // each case.
        std::optional<QString> GoodsFilter::*field;
        QString text;
        TextMatch match;
        int rows;
    };
    // Under Equals, "10" finds no bar code, while Contains finds 8. The goods characteristics
    // field is matched by containment even when Equals is asked for, which is why "礼盒" under
    // Equals still finds 1 row. A lone "%" matches nothing because it is taken literally.
    const Case cases[] = {
        { "bar code equal", &GoodsFilter::barCode, QStringLiteral("1001"), Equals, 2 },
        { "bar code part, equal", &GoodsFilter::barCode, QStringLiteral("10"), Equals, 0 },
        { "bar code part, contained", &GoodsFilter::barCode, QStringLiteral("10"), Contains, 8 },
        { "bar code '01' contained", &GoodsFilter::barCode, QStringLiteral("01"), Contains, 7 },
        { "hostile equal", &GoodsFilter::barCode, hostile, Equals, 0 },
        { "hostile contained", &GoodsFilter::goodsName, hostile, Contains, 0 },
        { "percent is literal", &GoodsFilter::barCode, QStringLiteral("%"), Contains, 0 },
        { "name", &GoodsFilter::goodsName, QStringLiteral("西湖龙井"), Equals, 2 },
        { "name part", &GoodsFilter::goodsName, QStringLiteral("龙井"), Contains, 3 },
        { "characteristics, always contained", &GoodsFilter::goodsExpr, QStringLiteral("礼盒"), Equals, 1 },
        { "sale code", &GoodsFilter::saleCode, QStringLiteral("88"), Equals, 2 },
        { "sale code part", &GoodsFilter::saleCode, QStringLiteral("1"), Contains, 7 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GoodsFilter f;
        f.*c.field = c.text;
        f.codeMatch = c.match;
        EXPECT_EQ(list(shop2().filter(f)).size(), c.rows);
    }

    // Both price bounds are inclusive, so 168..168 still finds the 168 item. A reversed range such
    // as 200..100 is not swapped and returns no rows.
    const std::tuple<int, int, int> prices[] = { { 100, 200, 2 }, { 168, 168, 1 }, { 200, 100, 0 } };
    for (const auto &[from, to, rows] : prices) {
        GoodsFilter f;
        f.priceFrom = Money::fromInt(from);
        f.priceTo = Money::fromInt(to);
        EXPECT_EQ(list(shop2().filter(f)).size(), rows) << from << ".." << to;
    }
}

TEST_P(GoodsQueryTest, StockInDatesIncludeTheWholeEndDay)
{
    // Clears shop T01 first so the counts below depend only on the three inserted rows. The same
    // delete at the end leaves the shared demo data as it was.
    admin().exec(QStringLiteral("DELETE FROM Goods WHERE ShopCode = 'T01'"));
    const QString insert = QStringLiteral("INSERT INTO Goods (GoodsID, ShopCode, GoodsName, SortId, BarCode, UnitName, "
                                          "IsProduct, SalePrice, UseFlag, OperDate) VALUES (?, 'T01', 'x', '20101', ?, '斤', 1, 1, 1, ?)");
    admin().exec(insert, { QStringLiteral("D1"), QStringLiteral("D1"), QDateTime(QDate(2024, 3, 1), QTime(0, 0)) });
    // D2 sits one millisecond before midnight at the end of 2 March, and D3 sits exactly at the
    // start of 3 March. Together they test both edges of an end date of 2 March.
    admin().exec(insert, { QStringLiteral("D2"), QStringLiteral("D2"), QDateTime(QDate(2024, 3, 2), QTime(23, 59, 59, 999)) });
    admin().exec(insert, { QStringLiteral("D3"), QStringLiteral("D3"), QDateTime(QDate(2024, 3, 3), QTime(0, 0)) });
    const auto dates = [this](QDate from, QDate to) {
        GoodsFilter f;
        f.dateFrom = from;
        f.dateTo = to;
        QStringList bars;
        for (const QString &key : list(GoodsListing(QStringLiteral("T01")).filter(f)))
            bars.append(key.section(u'/', 0, 0));
        return bars.join(u',');
    };
    EXPECT_EQ(dates(QDate(2024, 3, 1), QDate(2024, 3, 2)), QStringLiteral("D1,D2"));
    // A one-day range covers that whole day, including D2's 23:59:59.999. D3 at the next midnight
    // stays outside.
    EXPECT_EQ(dates(QDate(2024, 3, 2), QDate(2024, 3, 2)), QStringLiteral("D2"));
    EXPECT_EQ(dates(QDate(2024, 2, 1), QDate(2024, 2, 29)), QString());
    admin().exec(QStringLiteral("DELETE FROM Goods WHERE ShopCode = 'T01'"));
}

TEST_P(GoodsQueryTest, SortTreeOfTheDemoData)
{
    // The demo sort table has five root sorts. The first root has two children, and that root's
    // first child has two children of its own. The fourth root carries type 1.
    const QList<GoodsSortNode> tree = loadGoodsSortTree(admin());
    ASSERT_EQ(tree.size(), 5);
    EXPECT_EQ(tree[0].sortName, QStringLiteral("绿茶"));
    ASSERT_EQ(tree[0].children.size(), 2);
    EXPECT_EQ(tree[0].children[0].children.size(), 2);
    EXPECT_EQ(tree[3].type, 1);
}

// The TEST_P cases above run only through this instantiation.
LEAF_ON_BOTH_ENGINES(GoodsQueryTest);

} // namespace
