/*
 * Tests the goods-picking dialog against a SQLite server. ask() is called with a search text and
 * opens the dialog through the scripted dialog service. The service's handler reads the listed
 * rows and column titles, then works the grid or a button, and the test checks what ask() returns.
 * A second test builds the form from rows the caller already queried, then checks the text columns
 * made from the kind and use flags and the way prices are shown.
 */
#include "PickerTestSupport.h"

#include "dialogs/TGoodsListForm.h"

#include <QPushButton>
#include <QTableView>
#include <QtTest/QTest>

using namespace leaf;
using namespace leaf::till;
using namespace leaf::test;

namespace {

class GoodsListFormTest : public ServerTest, protected ScriptedUi {};

TEST_P(GoodsListFormTest, ListsTheRowsOfBothShopsAndGivesTheConfirmedOne)
{
    QStringList listed;
    QStringList titles;
    // The handler stands in for the dialog's modal run. ask() gets back the dialog's result after
    // the script has finished with it.
    dialogs.expect(QStringLiteral("TGoodsListForm"), [&](QDialog &d) {
        auto &form = static_cast<TGoodsListForm &>(d);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("商品列表"));
        listed = goodsKeys(form.goods());
        for (int c = 0; c < form.grid()->model()->columnCount(); ++c)
            titles.append(form.grid()->model()->headerData(c, Qt::Horizontal).toString());
        // Double click on the last row.
        QTableView *grid = form.grid();
        // Scrolling first keeps the cell inside the viewport, so its visual rectangle is valid.
        // The single click makes the row current, and the double click then confirms it.
        const QModelIndex last = grid->model()->index(grid->model()->rowCount() - 1, 1);
        grid->scrollTo(last);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(last).center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(last).center());
        return d.result();
    });
    const auto chosen = TGoodsListForm::ask(admin(), QStringLiteral("88"));
    // Search text "88" lists rows of both shops, ordered by code, unit and shop.
    EXPECT_EQ(listed, keys({ "1003/盒/001", "1003/盒/002", "1004/罐/001", "1004/罐/002" }));
    EXPECT_EQ(titles.join(u','), QStringLiteral("商品编号,商品名称,库存,单位,销售价,销售编号,是否净茶,使用标志,商品特征,进货日期"));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->barCode, QStringLiteral("1004"));
    EXPECT_EQ(chosen->unitName, QStringLiteral("罐"));
    EXPECT_EQ(chosen->goodsId, QStringLiteral("1240190004"));

    // "确定" takes the current row, "关闭" nothing.
    dialogs.expect(QStringLiteral("TGoodsListForm"), [](QDialog &d) {
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("btnOk")), Qt::LeftButton);
        return d.result();
    });
    // Nothing was clicked in the grid, so OK takes the current row, which is the first one (1003).
    const auto first = TGoodsListForm::ask(admin(), QStringLiteral("88"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->barCode, QStringLiteral("1003"));
    dialogs.expect(QStringLiteral("TGoodsListForm"), [](QDialog &d) {
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("btnClose")), Qt::LeftButton);
        return d.result();
    });
    // Closing gives an empty result even though a row is current.
    EXPECT_FALSE(TGoodsListForm::ask(admin(), QStringLiteral("88")));
    EXPECT_TRUE(dialogs.unexpected().isEmpty());
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_P(GoodsListFormTest, RowsGivenByTheCallerShowKindAndUseAsText)
{
    const DataPacket rows = admin().query(QStringLiteral("SELECT * FROM Goods WHERE SaleCode = ? AND ShopCode = '002' ORDER BY UnitName"),
                                          { QStringLiteral("12") });
    TGoodsListForm form(rows);
    ClientDataSet &ds = form.goods();
    ASSERT_EQ(ds.recordCount(), 2);
    EXPECT_EQ(ds.fieldValue(QStringLiteral("IsProductText")).toString(), QStringLiteral("净茶"));
    EXPECT_EQ(ds.fieldValue(QStringLiteral("UseFlagText")).toString(), QStringLiteral("加工净茶"));
    // Column 4 (sale price) shows the currency sign and two decimals.
    EXPECT_EQ(form.grid()->model()->index(0, 4).data().toString(), QStringLiteral("￥0.80"));
}

// Instantiated for SQLite only.
INSTANTIATE_TEST_SUITE_P(Sqlite, GoodsListFormTest, ::testing::Values(Engine::Sqlite), engineParamName);

} // namespace
