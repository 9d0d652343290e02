/*
 * Exercises ReportTemplate parsing and loading. Each test feeds template text through
 * ReportTemplate::parse or load, then checks the parts tree, the page setup or the error text. The
 * helper shape flattens the parts tree into a compact string, recursing into children, so one
 * expected literal per case can describe text runs, fields, detail bands and conditional blocks. A
 * parse failure is checked both by a false result and by a non-empty error string. A failed load
 * is checked to leave the earlier loaded template in place.
 */
#include "report/ReportTemplate.h"

#include <QSizeF>
#include <QTemporaryDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace leaf::report;

namespace {

using Kind = TemplatePart::Kind;

// The parts as a compact text: T(text) F(name:format) D name{...} I name{...}
QString shape(const QList<TemplatePart> &parts)
{
    QString out;
    for (const TemplatePart &p : parts) {
        switch (p.kind) {
        case Kind::Text:
            out += QStringLiteral("T(%1)").arg(p.text);
            break;
        case Kind::Field: {
            // The letters follow the order of the field kind enumerators, and the cases below show
            // how they map: a plain field prints as F, [#] as N, Sum(...) as S and Count(...) as
            // C.
            static const char *kinds[] = { "F", "N", "S", "C" };
            // Source and format are optional: a source gets a trailing dot and a format gets a
            // leading colon. So Count(Second) prints as C(Second.) and a bare Count() prints as
            // C().
            out += QStringLiteral("%1(%2%3%4%5)")
                       .arg(QString::fromLatin1(kinds[int(p.field.kind)]),
                            p.field.source.isEmpty() ? QString() : p.field.source + u'.', p.field.name,
                            p.field.format.isEmpty() ? QString() : QStringLiteral(":"), p.field.format);
            break;
        }
        case Kind::Detail:
            // Detail and If recurse into their children, so nested bands show as nested braces,
            // and an unnamed detail prints as D{...}.
            out += QStringLiteral("D%1{%2}").arg(p.name, shape(p.children));
            break;
        case Kind::If:
            // A negated condition puts ! before its name, so <!--if !TFNo--> becomes I!TFNo{...}.
            out += QStringLiteral("I%1%2{%3}").arg(p.negated ? QStringLiteral("!") : QString(), p.name, shape(p.children));
            break;
        }
    }
    return out;
}

TEST(ReportTemplateTest, ParsesFieldsBandsAndConditions)
{
    struct Case {
        const char *text;
        const char *parts;
    };
    // These cases show several parsing rules. A doubled [[ yields one literal [, and brackets
    // holding non-identifiers (non-ASCII, spaces, a leading digit) stay as text. Band tags may
    // carry spaces inside the comment, and closers match whether or not they repeat the name. Sum
    // and Count are matched in any letter case. A comment that is not a known tag is kept as text.
    const Case cases[] = {
        { "<p>[ShopName]</p>", "T(<p>)F(ShopName)T(</p>)" },
        { "[SalePrice:￥0.00] [OperDate:yyyy-MM-dd]", "F(SalePrice:￥0.00)T( )F(OperDate:yyyy-MM-dd)" },
        { "[[x] [注意] [a b] [1x]", "T([x] [注意] [a b] [1x])" },
        { "a<!--detail-->[#] [Name]<!--/detail-->b", "T(a)D{N()T( )F(Name)}T(b)" },
        { "<!-- detail Second -->[Price]<!-- /detail Second -->", "DSecond{F(Price)}" },
        { "<!--if Second-->x<!--detail Second-->y<!--/detail--><!--/if-->", "ISecond{T(x)DSecond{T(y)}}" },
        { "<!--if !TFNo-->anonymous<!--/if !TFNo-->", "I!TFNo{T(anonymous)}" },
        { "[Sum(BillSum):0.00][SUM(Second.Price)][Count()][count(Second)]",
          "S(BillSum:0.00)S(Second.Price)C()C(Second.)" },
        { "<!-- a plain comment -->", "T(<!-- a plain comment -->)" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        QString error;
        const auto tpl = ReportTemplate::parse(QString::fromUtf8(c.text), &error);
        // ASSERT ends this iteration, so a null template is never dereferenced, and the parse
        // error is printed with the failure.
        ASSERT_TRUE(tpl) << error.toStdString();
        EXPECT_EQ(shape(tpl->parts()), QString::fromUtf8(c.parts));
    }
}

TEST(ReportTemplateTest, RefusesBandsThatDoNotMatchAndBadPages)
{
    // Each of these must fail: unclosed or unopened bands, closers naming another band or kind, an
    // if without a name, an unknown size, size together with width, height without width, a
    // negative margin, and a second page directive.
    const char *bad[] = {
        "<!--detail-->never closed",
        "<!--/detail-->",
        "<!--detail--><!--detail Second--><!--/detail--><!--/detail-->",
        "<!--if X-->a<!--/detail-->",
        "<!--if X-->a<!--/if Y-->",
        "<!--if-->a<!--/if-->",
        "<!--page size=Z9-->",
        "<!--page size=A4 width=80-->",
        "<!--page height=100-->",
        "<!--page width=80 margin=-1-->",
        "<!--page size=A4--><!--page size=A5-->",
    };
    for (const char *text : bad) {
        SCOPED_TRACE(text);
        QString error;
        EXPECT_FALSE(ReportTemplate::parse(QString::fromUtf8(text), &error));
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(ReportTemplateTest, PageDirectiveSetsSizeMarginsAndAutoHeight)
{
    // Returns a default PageSetup when parsing fails, so the checks below still run after
    // EXPECT_TRUE has recorded the failure.
    auto page = [](const char *text) {
        const auto tpl = ReportTemplate::parse(QString::fromUtf8(text));
        EXPECT_TRUE(tpl);
        return tpl ? tpl->page() : PageSetup{};
    };
    // With no page directive the defaults are A4, a fixed height and 10 mm on every side.
    const PageSetup a4 = page("no directive");
    EXPECT_EQ(a4.pageSize.id(), QPageSize::A4);
    EXPECT_FALSE(a4.autoHeight);
    EXPECT_EQ(a4.marginsMm, QMarginsF(10, 10, 10, 10));

    // margin sets all four sides and margin-top then overrides only the top, giving (5, 8, 5, 5)
    // in left, top, right, bottom order. landscape swaps A5's sides, so the width is about 210 mm.
    const PageSetup a5 = page("<!--page size=a5 landscape=1 margin=5 margin-top=8-->");
    EXPECT_EQ(a5.pageSize.id(), QPageSize::A5);
    EXPECT_TRUE(a5.landscape);
    EXPECT_NEAR(a5.widthMm(), 210, 0.5);
    EXPECT_EQ(a5.marginsMm, QMarginsF(5, 8, 5, 5));

    // The directive may sit between text. Width accepts an mm suffix, and height=auto sets
    // autoHeight.
    const PageSetup receipt = page("x<!--page width=80mm height=auto margin=2-->y");
    EXPECT_TRUE(receipt.autoHeight);
    EXPECT_NEAR(receipt.widthMm(), 80, 0.01);

    // Bare numbers for width and height are taken as millimetres, giving a fixed 58 by 120 page.
    const PageSetup fixed = page("<!--page width=58 height=120-->");
    EXPECT_FALSE(fixed.autoHeight);
    EXPECT_NEAR(fixed.pageSize.size(QPageSize::Millimeter).height(), 120, 0.01);
}

TEST(ReportTemplateTest, LoadKeepsTheTemplateInUseWhenTheFileIsMissingOrBroken)
{
    // The directory and both files are removed when dir goes out of scope at the end of the test.
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("Bill.lrt"));
    const QString broken = dir.filePath(QStringLiteral("Broken.lrt"));
    // The broken file holds a detail band that is never closed, so loading it fails with a "not
    // closed" message.
    for (const auto &[path, text] : { std::pair{ good, "<h1>[ShopName]</h1>" }, std::pair{ broken, "<!--detail-->" } }) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    ReportTemplate tpl;
    ASSERT_TRUE(tpl.load(good));
    EXPECT_EQ(tpl.fileName(), good);
    QString error;
    // A missing file fails with an error that names the path.
    EXPECT_FALSE(tpl.load(dir.filePath(QStringLiteral("Missing.lrt")), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Missing.lrt")));
    EXPECT_FALSE(tpl.load(broken, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("not closed")));
    // After both failures, the file name and parts still come from the first good load.
    EXPECT_EQ(tpl.fileName(), good);
    EXPECT_EQ(shape(tpl.parts()), QStringLiteral("T(<h1>)F(ShopName)T(</h1>)"));
}

} // namespace
