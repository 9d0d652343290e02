// The receipt of the checkout window: template choice, band lists, named
// values, the preview and its PDF.
#include "CheckoutTestBase.h"

#include "receipt/BillReceipt.h"

#include <QFileInfo>

using namespace leaf;
using namespace leaf::test::till;

namespace {

using ReceiptTest = CheckoutTest;

// The sell with true as its last argument adds a complimentary line for 2002. That line selects
// Bill.html and goes into the second band, and the other lines go into the first band. The goods
// row inserted above has no CT_Unit row, so its unit name is expected to print empty.
TEST_F(ReceiptTest, ABillWithAComplimentaryLineUsesBillAndShowsItApart)
{
    // A unit without a CT_Unit row prints empty.
    admin().exec(QStringLiteral("INSERT INTO Goods (GoodsID, ShopCode, GoodsName, SortId, BarCode, SaleCode, UnitName, Stocks, "
                                "IsProduct, SalePrice, UseFlag) VALUES ('1249990001', ?, '品鉴装', '20101', '9001', '', '泡', 50, 1, 8, 1)"),
                 { shop });
    open();
    typeMember(QStringLiteral("8000002"));
    sell(QStringLiteral("1001"), QStringLiteral("1"), QStringLiteral("360"));
    sell(QStringLiteral("9001"), QStringLiteral("2"), QStringLiteral("8"));
    sell(QStringLiteral("2002"), QStringLiteral("3"), QStringLiteral("1"), true);
    w().transferButton()->click();   // fills the amount and enables the preview

    const QString pdf = m_dir.filePath(QStringLiteral("receipt.pdf"));
    // The file dialog is answered with the PDF path. The preview handler calls the dialog's
    // savePdf slot by name, so the file is written before the dialog returns Accepted.
    dialogs.answerFileName(pdf);
    dialogs.expect(QStringLiteral("ReportPreviewDialog"), [](QDialog &d) {
        QMetaObject::invokeMethod(&d, "savePdf");
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(w().receiptButton()->isEnabled());
    w().receiptButton()->click();

    const leaf::till::TBillReceipt &r = w().receipt();
    EXPECT_TRUE(r.templateFile().endsWith(QStringLiteral("Report/Bill.html")));
    // Two paid lines go into the first band, and the complimentary line sits alone in the second.
    ASSERT_EQ(r.firstBand().rows.size(), 2);
    ASSERT_EQ(r.secondBand().rows.size(), 1);
    const int unit = r.firstBand().indexOf(QStringLiteral("UnitName"));
    EXPECT_EQ(r.firstBand().rows[0][unit].toString(), QStringLiteral("斤"));
    EXPECT_EQ(r.firstBand().rows[1][unit].toString(), QString());
    EXPECT_EQ(r.secondBand().rows[0][r.secondBand().indexOf(QStringLiteral("BarCode"))].toString(), QStringLiteral("2002"));

    // InMoney is expected with two decimals and ShouldGet without trailing zeros. 338.4 equals
    // (360 + 2 × 8) × 0.9, with the complimentary line left out. Paying by transfer fills in the
    // exact amount, so OutMoney is 0.
    const struct { const char *name; QVariant value; } values[] = {
        { "ShopName", QStringLiteral("城东分店") }, { "AddParam", QStringLiteral("地址：城东路88号") },
        { "AddParam2", QStringLiteral("电话：0571-88880002") }, { "ManNo", bill().context().operName },
        { "BillNo", bill().billNo() }, { "TFNo", QStringLiteral("刘芳") }, { "Discount", 9.0 },
        { "InMoney", QStringLiteral("338.40") }, { "ShouldGet", QStringLiteral("338.4") },
        { "PayType", QStringLiteral("转账") }, { "OutMoney", QStringLiteral("0") },
    };
    for (const auto &v : values)
        EXPECT_EQ(r.variable(QString::fromLatin1(v.name)), v.value) << v.name;

    const QString html = w().receipt().report().render();
    // Every name in the template must have found a value. Any names left unresolved are listed
    // when this fails.
    EXPECT_TRUE(w().receipt().report().unresolvedNames().isEmpty()) << w().receipt().report().unresolvedNames().join(u',').toStdString();
    for (const QString &text : { QStringLiteral("城东分店"), bill().billNo(), QStringLiteral("品鉴装"), QStringLiteral("附送"),
                                 QStringLiteral("铝箔包装袋"), QStringLiteral("转账"), QStringLiteral("刘芳") })
        EXPECT_TRUE(html.contains(text)) << text.toStdString();
    // A non-empty file shows that savePdf ran inside the preview.
    EXPECT_GT(QFileInfo(pdf).size(), 0);
}

// With no complimentary line, Bill2.html is used and the second band is empty. Cash of 200 against
// 168 gives change of 32.
TEST_F(ReceiptTest, ABillWithoutComplimentaryLinesUsesBill2AndNothingAfterBooking)
{
    open();
    sell(QStringLiteral("1003"), QStringLiteral("1"), QStringLiteral("168"));
    pay(QStringLiteral("200"));
    dialogs.expect(QStringLiteral("ReportPreviewDialog"), [](QDialog &) { return int(QDialog::Accepted); });
    w().receiptButton()->click();
    const leaf::till::TBillReceipt &r = w().receipt();
    EXPECT_TRUE(r.templateFile().endsWith(QStringLiteral("Report/Bill2.html")));
    EXPECT_TRUE(r.secondBand().rows.isEmpty());
    EXPECT_EQ(r.variable(QStringLiteral("PayType")), QVariant(QStringLiteral("现金")));
    EXPECT_EQ(r.variable(QStringLiteral("OutMoney")), QVariant(QStringLiteral("32")));
    EXPECT_TRUE(w().receipt().report().render().contains(QStringLiteral("武夷大红袍")));

    // After settling, the receipt button is still enabled. A click no longer opens a preview, so
    // the count of preview dialogs stays at one.
    settle();
    EXPECT_TRUE(w().receiptButton()->isEnabled()) << "settling disables only the settle button";
    w().receiptButton()->click();   // the lines are gone: no preview
    EXPECT_EQ(dialogs.opened().count(QStringLiteral("ReportPreviewDialog")), 1);
}

} // namespace
