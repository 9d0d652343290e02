/*
 * Checks the files and dialogs produced from a Report. PDFs are written to a temporary directory
 * and inspected as raw bytes with regular expressions for page count, first-page size and embedded
 * font names. The receipt helper fills a narrow template with a shop name, a bill number and a
 * detail packet of numbered goods. The preview test drives ReportPreviewDialog through scripted
 * dialog and message services, so no real window waits for input.
 */
#include "report/Report.h"
#include "report/ReportPreviewDialog.h"

#include "money/Money.h"
#include "ui/DialogService.h"
#include "ui/MessageService.h"

#include <QFile>
#include <QFontDatabase>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace leaf;
using namespace leaf::report;

namespace {

// The page directive asks for an 80 mm wide page with automatic height; the detail band repeats
// per row and the footer sums BillSum.
const char *const ReceiptTemplate =
    "<!--page width=80 height=auto margin=2-->"
    "<h3 align=\"center\">[ShopName]</h3><p>单号：[BillNo]</p><table width=\"100%\">"
    "<!--detail--><tr><td>[GoodsName]</td><td align=\"right\">[BillSum:0.00]</td></tr><!--/detail-->"
    "</table><p>合计：[Sum(BillSum):￥0.00]</p>";

DataPacket rows(int count)
{
    DataPacket p;
    p.columns = { { "GoodsName", FieldType::Text }, { "BillSum", FieldType::Money } };
    for (int i = 0; i < count; ++i)
        p.rows.append({ QStringLiteral("西湖龙井 %1").arg(i + 1), QVariant::fromValue(Money::fromInt(i + 1)) });
    return p;
}

Report receipt(int lineCount)
{
    Report report(*ReportTemplate::parse(QString::fromUtf8(ReceiptTemplate)));
    report.setValue(QStringLiteral("ShopName"), QStringLiteral("叶府茶业城东分店"));
    report.setValue(QStringLiteral("BillNo"), QStringLiteral("XS0022405010001"));
    report.setDetail(rows(lineCount));
    return report;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int pageCount(const QByteArray &pdf)
{
    // The lookahead excludes the /Pages tree node, so only page objects are counted.
    static const QRegularExpression page(QStringLiteral(R"(/Type\s*/Page(?!s))"));
    return int(QString::fromLatin1(pdf).count(page));
}

// Width and height of the first page in points.
QSizeF firstMediaBox(const QByteArray &pdf)
{
    // Only a box starting at 0 0 matches; the first match is taken, and an empty size means none
    // was found.
    static const QRegularExpression box(QStringLiteral(R"(/MediaBox\s*\[\s*0\s+0\s+([\d.]+)\s+([\d.]+)\s*\])"));
    const auto m = box.match(QString::fromLatin1(pdf));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

// PDF sizes are in points, 72 to the inch, and an inch is 25.4 mm.
constexpr double PointsPerMm = 72 / 25.4;

class ReportOutputTest : public ::testing::Test {
protected:
    // Each test gets its own directory, removed when the fixture is destroyed.
    QTemporaryDir dir;
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
};

TEST_F(ReportOutputTest, AReceiptIsOneNarrowPageWithItsChineseFontEmbedded)
{
    // One line and sixty lines must both fit a single page, since the height follows the content.
    for (int count : { 1, 60 }) {
        SCOPED_TRACE(count);
        const QString pdfPath = path("receipt.pdf");
        QString error;
        ASSERT_TRUE(receipt(count).writePdf(pdfPath, &error)) << error.toStdString();
        const QByteArray pdf = readAll(pdfPath);
        ASSERT_TRUE(pdf.startsWith("%PDF"));
        EXPECT_EQ(pageCount(pdf), 1);
        const QSizeF box = firstMediaBox(pdf);
        EXPECT_NEAR(box.width(), 80 * PointsPerMm, 1.0);
        EXPECT_GT(box.height(), 20 * PointsPerMm);
        if (count == 60) {
            // The page must exceed 240 mm, allowing 4 mm for each of the sixty lines.
            EXPECT_GT(box.height(), 60 * 4 * PointsPerMm) << "the page grows with the lines";
        }

        const QStringList chinese = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
        if (chinese.isEmpty())
            continue;   // no CJK font on this machine
        bool embedded = false;
        // PDF font names carry no spaces, so each installed Simplified Chinese family is searched
        // with its spaces removed; any one present counts.
        for (QString family : chinese)
            embedded = embedded || pdf.contains(family.remove(u' ').toLatin1());
        EXPECT_TRUE(embedded) << "a Chinese font is embedded for the CJK text";
    }
}

TEST_F(ReportOutputTest, AnA4ReportBreaksIntoPages)
{
    Report report(*ReportTemplate::parse(QStringLiteral("<!--page size=A4 margin=15--><h1>[Title]</h1>"
                                                        "<!--detail--><p>[GoodsName] [BillSum]</p><!--/detail-->")));
    report.setValue(QStringLiteral("Title"), QStringLiteral("库存"));
    report.setDetail(rows(300));
    const QString pdfPath = path("a4.pdf");
    ASSERT_TRUE(report.writePdf(pdfPath));
    const QByteArray pdf = readAll(pdfPath);
    EXPECT_GT(pageCount(pdf), 3);
    const QSizeF box = firstMediaBox(pdf);
    EXPECT_NEAR(box.width(), 210 * PointsPerMm, 1.0);
    EXPECT_NEAR(box.height(), 297 * PointsPerMm, 1.0);
}

TEST_F(ReportOutputTest, AnUnwritablePathIsReported)
{
    QString error;
    // The missing folder makes writing fail, and the error text must name the file.
    EXPECT_FALSE(receipt(1).writePdf(path("no/such/folder/r.pdf"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("r.pdf")));
}

TEST_F(ReportOutputTest, PreviewShowsTheReportSavesAPdfAndPrints)
{
    ui::ScriptedDialogService dialogs;
    ui::DialogServiceScope dialogScope(dialogs);
    ui::ScriptedMessageService messages;
    ui::MessageServiceScope messageScope(messages);

    const QString saved = path("saved");          // ".pdf" is added
    const QString printed = path("printed.pdf");
    dialogs.answerFileName(saved);
    // The print dialog is answered by pointing the printer at a PDF file, so printing leaves a
    // file that can be checked afterwards.
    dialogs.expect(QStringLiteral("QPrintDialog"), [&](QDialog &d) {
        static_cast<QPrintDialog &>(d).printer()->setOutputFileName(printed);
        return int(QDialog::Accepted);
    });
    QString shown;
    dialogs.expect(QStringLiteral("ReportPreviewDialog"), [&](QDialog &d) {
        auto &preview = static_cast<ReportPreviewDialog &>(d);
        shown = preview.view()->toPlainText();
        // Save, then print, then close; closing leaves the dialog rejected, and that result is
        // what preview returns.
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("btnSave")), Qt::LeftButton);
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("btnPrint")), Qt::LeftButton);
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("btnClose")), Qt::LeftButton);
        return d.result();
    });

    EXPECT_EQ(ReportPreviewDialog::preview(receipt(2)), int(QDialog::Rejected));
    // Any dialog that opened without a scripted answer shows up in unexpected().
    EXPECT_TRUE(dialogs.unexpected().isEmpty()) << dialogs.unexpected().join(u',').toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("叶府茶业城东分店")));
    // Two lines of 1 and 2 give the footer total 3.00.
    EXPECT_TRUE(shown.contains(QStringLiteral("合计：￥3.00")));
    EXPECT_TRUE(readAll(saved + QStringLiteral(".pdf")).startsWith("%PDF"));
    EXPECT_TRUE(readAll(printed).startsWith("%PDF"));
    // No message box may have been raised during save or print.
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'\n').toStdString();
}

} // namespace
