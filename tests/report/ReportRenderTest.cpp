/*
 * Checks how Report::render turns a template into HTML. Bracketed fields are filled from set
 * values, a value provider or the current detail row, with a format after the colon. Detail
 * comments repeat their content once per row, if comments keep or drop sections, and Count and Sum
 * aggregate a detail source. Names that nothing resolves are collected by unresolvedNames.
 */
#include "report/Report.h"

#include "dataset/ClientDataSet.h"
#include "money/Money.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace leaf;
using namespace leaf::report;

namespace {

// A parse failure is ignored and leaves m default-constructed; every text passed here is valid.
QVariant money(const char *text)
{
    Money m;
    Money::fromString(QString::fromLatin1(text), &m);
    return QVariant::fromValue(m);
}

Report reportOf(const char *text)
{
    QString error;
    auto tpl = ReportTemplate::parse(QString::fromUtf8(text), &error);
    EXPECT_TRUE(tpl) << error.toStdString();
    // A failed parse is reported by the EXPECT above, and rendering goes on with an empty
    // template.
    return Report(tpl.value_or(ReportTemplate{}));
}

DataPacket lines()
{
    DataPacket p;
    p.columns = { { "GoodsName", FieldType::Text }, { "Stocks", FieldType::Float },
                  { "Price", FieldType::Money }, { "BillSum", FieldType::Money }, { "FactDate", FieldType::DateTime } };
    p.rows = {
        { QStringLiteral("安溪铁观音"), 1.5, money("360"), money("540"), QDateTime(QDate(2024, 5, 1), QTime(9, 0)) },
        { QStringLiteral("西湖<龙井>"), 0.25, money("70.005"), money("17.5"), QVariant() },
    };
    return p;
}

TEST(ReportRenderTest, FieldsComeFromValuesThenTheProviderAndAreEscaped)
{
    // [shopname] resolves to the value set as ShopName, so names match without regard to case.
    Report report = reportOf("<p>[ShopName]|[shopname]|[ManNo]|[Discount:0.0]|[Nobody]|[InMoney]</p>");
    report.setValue(QStringLiteral("ShopName"), QStringLiteral("城东<分店> & \"茶\""));
    QStringList asked;
    report.setValueProvider([&asked](const QString &name) -> QVariant {
        asked.append(name);
        if (name == u"ManNo")
            return QStringLiteral("收银员\n甲");
        if (name == u"Discount")
            return 9.5;
        if (name == u"ShopName")
            return QStringLiteral("not asked: the value set wins");
        if (name == u"InMoney")
            return QString();   // known, empty
        return {};
    });
    // Markup characters and double quotes are escaped and a newline becomes <br/>. Nobody, for
    // which the provider returns an invalid QVariant, renders as nothing and is reported, while
    // InMoney's null string counts as known.
    EXPECT_EQ(report.render(), QStringLiteral("<p>城东&lt;分店&gt; &amp; &quot;茶&quot;|城东&lt;分店&gt; &amp; &quot;茶&quot;|"
                                              "收银员<br/>甲|9.5||</p>"));
    EXPECT_EQ(report.unresolvedNames(), QStringList{ QStringLiteral("Nobody") });
    // The provider is consulted only for names with no set value.
    EXPECT_FALSE(asked.contains(QStringLiteral("ShopName")));
}

TEST(ReportRenderTest, DetailBandsRepeatPerRowWithFormatsAndFootersSum)
{
    // [#] is the 1-based row number within the band.
    Report report = reportOf("<h1>[BillNo]</h1><table>"
                             "<!--detail--><tr><td>[#]</td><td>[GoodsName]</td><td>[Stocks:0.000]</td>"
                             "<td>[Price:￥0.00]</td><td>[FactDate:yyyy-MM-dd]</td></tr><!--/detail-->"
                             "</table><!--if Second--><h2>赠送</h2><!--detail Second-->[GoodsName]/[BillNo];<!--/detail--><!--/if-->"
                             "<p>[Count()] [Sum(BillSum):￥0.00] [Sum(Stocks):0.00] [Sum(Second.BillSum)]</p>");
    report.setValue(QStringLiteral("BillNo"), QStringLiteral("XS0012405010001"));
    report.setDetail(lines());
    EXPECT_EQ(report.render(),
              QStringLiteral("<h1>XS0012405010001</h1><table>"
                             "<tr><td>1</td><td>安溪铁观音</td><td>1.500</td><td>￥360.00</td><td>2024-05-01</td></tr>"
                             "<tr><td>2</td><td>西湖&lt;龙井&gt;</td><td>0.250</td><td>￥70.00</td><td></td></tr>"
                             "</table><p>2 ￥557.50 1.75 </p>"));
    // The second list is unknown: its sum is unresolved, its section left out.
    EXPECT_EQ(report.unresolvedNames(), QStringList{ QStringLiteral("Second.BillSum") });

    DataPacket gifts = lines();
    gifts.rows.removeLast();
    gifts.columns.append({ "BillNo", FieldType::Text });
    gifts.rows[0].append(QStringLiteral("row's own"));
    // Registered as second in lower case, the source still satisfies Second in the template.
    // Inside its band the row's own BillNo column wins over the report value, and its single quote
    // is left unescaped. Only the one remaining row is summed, giving 540.00.
    report.setDetail(QStringLiteral("second"), gifts);
    const QString html = report.render();
    EXPECT_TRUE(html.contains(QStringLiteral("<h2>赠送</h2>安溪铁观音/row's own;<p>")));
    EXPECT_TRUE(html.endsWith(QStringLiteral("<p>2 ￥557.50 1.75 ￥540.00</p>")));
    EXPECT_TRUE(report.unresolvedNames().isEmpty());
}

TEST(ReportRenderTest, ConditionsOnSourcesAndValues)
{
    Report report = reportOf("<!--if Second-->S<!--/if--><!--if !Second-->noS<!--/if-->"
                             "<!--if TFNo-->M:[TFNo]<!--/if--><!--if !TFNo-->anon<!--/if-->"
                             "<!--detail--><!--if Remark-->([Remark])<!--/if-->[GoodsName];<!--/detail-->");
    DataPacket p;
    p.columns = { { "GoodsName", FieldType::Text }, { "Remark", FieldType::Text } };
    p.rows = { { QStringLiteral("a"), QStringLiteral("r") }, { QStringLiteral("b"), QVariant() } };
    report.setDetail(p);
    // An empty source counts as false for if, and so does a value set to a null string.
    report.setDetail(QStringLiteral("Second"), DataPacket{ p.columns, {} });
    report.setValue(QStringLiteral("TFNo"), QString());
    EXPECT_EQ(report.render(), QStringLiteral("noSanon(r)a;b;"));
    report.setValue(QStringLiteral("TFNo"), QStringLiteral("张三"));
    report.setDetail(QStringLiteral("Second"), p);
    // if Remark is checked per row: row b has a null Remark, so its parenthesised part is dropped.
    EXPECT_EQ(report.render(), QStringLiteral("SM:张三(r)a;b;"));
}

TEST(ReportRenderTest, ADataSetGivesItsVisibleRowsInItsCurrentOrder)
{
    ClientDataSet ds;
    ds.defineField(QStringLiteral("GoodsName"), FieldType::Text);
    ds.defineField(QStringLiteral("BillSum"), FieldType::Money);
    ds.defineField(QStringLiteral("IsSubJoin"), FieldType::Integer);
    ds.createDataSet();
    const std::tuple<const char *, const char *, int> rows[] = { { "c", "3", 0 }, { "a", "1", 0 }, { "b", "2", 1 } };
    for (const auto &[name, sum, gift] : rows) {
        ds.append();
        ds.setFieldValue(QStringLiteral("GoodsName"), QString::fromLatin1(name));
        ds.setFieldValue(QStringLiteral("BillSum"), money(sum));
        ds.setFieldValue(QStringLiteral("IsSubJoin"), gift);
        ds.post();
    }
    // Sorted by name with the gift row b filtered out, the band shows a then c. The sums cover
    // only those two rows: 1 + 3 = 4.00, and 0 gifts.
    ds.setIndexFieldNames(QStringLiteral("GoodsName"));
    ds.setFilter(QStringLiteral("IsSubJoin = 0"));
    ds.setFiltered(true);

    Report report = reportOf("<!--detail-->[GoodsName]<!--/detail--> [Sum(BillSum):0.00] [Sum(IsSubJoin)]");
    report.setDetail(ds);
    EXPECT_EQ(report.render(), QStringLiteral("ac 4.00 0"));
    // Taken when set: later changes of the dataset do not show.
    ds.setFiltered(false);
    EXPECT_EQ(report.render(), QStringLiteral("ac 4.00 0"));
}

} // namespace
