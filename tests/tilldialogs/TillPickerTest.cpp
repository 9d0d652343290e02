/*
 * Drives the goods query dialog through scripted handlers against an SQLite-backed server. The
 * handler given to dialogs.expect runs when TCommonQryForm::ask shows the dialog, records the
 * goods list at each step, and returns the dialog's result. The first round checks several things
 * in turn: the list shown at once for "002", a partial bar code search, that neither a column
 * title click nor the sort tree's root changes the rows, that a quoted search text finds nothing,
 * and that Enter on the last row of a search returns that goods. The second round closes the
 * dialog and expects no choice.
 */
#include "PickerTestSupport.h"

#include "dialogs/TCommonQryForm.h"
#include "goodspicker/FrozenColumnsGrid.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest/QTest>

using namespace leaf;
using namespace leaf::till;
using namespace leaf::test;

namespace {

class TillPickerTest : public ServerTest, protected ScriptedUi {
protected:
    // Ticks the bar code box only when it is clear, because click() toggles it; then types the
    // text and presses OK.
    static void search(QDialog &d, const QString &barCode)
    {
        auto *check = d.findChild<QCheckBox *>(QStringLiteral("chkBarCode"));
        if (!check->isChecked())
            check->click();
        d.findChild<QLineEdit *>(QStringLiteral("edtBarCode"))->setText(barCode);
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("btnOk")), Qt::LeftButton);
    }
};

TEST_P(TillPickerTest, ListsFinishedTeaAtOnceAndFindsGoodsContainingTheTypedText)
{
    QStringList atShow, partial, hostile, afterRoot;
    QString firstPriceBefore, firstPriceAfterTitleClick;
    dialogs.expect(QStringLiteral("TCommonQryForm"), [&](QDialog &d) {
        auto &form = static_cast<TCommonQryForm &>(d);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("查询窗口"));
        // Captured before any search: the goods listed for "002" as soon as the dialog shows.
        atShow = goodsKeys(form.goods());

        search(d, QStringLiteral("01"));
        partial = goodsKeys(form.goods());

        // No sorting by a title click.
        QTableView *grid = form.grid()->mainView();
        firstPriceBefore = grid->model()->index(0, 4).data().toString();
        QHeaderView *header = grid->horizontalHeader();
        // Clicks 5 pixels into the title of column 4; the first row's value in that column must be
        // the same afterwards.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(4) + 5, 5));
        firstPriceAfterTitleClick = grid->model()->index(0, 4).data().toString();

        // The root changes nothing.
        QTreeWidget *tree = form.sortTree();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(tree->topLevelItem(0)).center());
        afterRoot = goodsKeys(form.goods());

        // The quotes are matched as part of the text, so the expected result is an empty list plus
        // the single not-found message checked below.
        search(d, QStringLiteral("1001' OR '1'='1"));
        hostile = goodsKeys(form.goods());

        search(d, QStringLiteral("1005"));
        // Moves to the last row of the "1005" results so that Enter picks it; the assertions below
        // expect goods number 1240190005.
        form.goods().last();
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Enter);
        return d.result();
    });
    const auto chosen = TCommonQryForm::ask(admin(), QStringLiteral("002"));

    EXPECT_EQ(atShow, keys({ "1001/克/002", "1001/斤/002", "1002/两/002", "1002/斤/002", "1003/盒/002", "1004/罐/002",
                             "1005/两/002", "1005/斤/002" }));
    EXPECT_EQ(partial, keys({ "0001/斤/002", "1001/克/002", "1001/斤/002", "2001/个/002", "3001/斤/002", "4001/斤/002",
                              "5001/斤/002" }));
    EXPECT_EQ(firstPriceAfterTitleClick, firstPriceBefore);
    EXPECT_EQ(afterRoot, partial);
    EXPECT_TRUE(hostile.isEmpty());
    EXPECT_EQ(messages.texts(), QStringList{ QStringLiteral("没有你要查找的信息！") }) << "no error, just nothing found";
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->barCode, QStringLiteral("1005"));
    EXPECT_EQ(chosen->goodsId, QStringLiteral("1240190005"));
    EXPECT_FALSE(chosen->unitName.isEmpty());

    dialogs.expect(QStringLiteral("TCommonQryForm"), [](QDialog &d) {
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("btnClose")), Qt::LeftButton);
        return d.result();
    });
    // Closing with btnClose leaves ask without a chosen goods.
    EXPECT_FALSE(TCommonQryForm::ask(admin(), QStringLiteral("002")));
    // No dialog besides the two expected ones may have been shown.
    EXPECT_TRUE(dialogs.unexpected().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Sqlite, TillPickerTest, ::testing::Values(Engine::Sqlite), engineParamName);

} // namespace
