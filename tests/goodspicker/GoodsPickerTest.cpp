/*
 * Drives the GoodsPicker dialog through its widgets against the server that ServerTest provides:
 * the sort tree, the condition boxes, the grid header and GoodsPicker::pick. Each test gets a
 * freshly shown picker for admin() and "002". A scripted message service catches every message
 * box, so texts can be checked without blocking. The suite is parameterized by engine and
 * instantiated for Sqlite.
 */
#include "PickerTestSupport.h"

#include "goodspicker/FrozenColumnsGrid.h"
#include "goodspicker/GoodsPicker.h"
#include "ui/DialogService.h"
#include "ui/MessageService.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest/QTest>

using namespace leaf;
using namespace leaf::common;
using namespace leaf::test;

namespace {

class GoodsPickerTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        // When the base fixture skipped or failed, no picker is built.
        if (IsSkipped() || HasFatalFailure())
            return;
        picker = std::make_unique<GoodsPicker>(admin(), QStringLiteral("002"));
        picker->show();
        // Waiting for exposure gives later mouse clicks real geometry.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(picker.get()));
    }

    template <typename W>
    W *child(const char *name)
    {
        // A missing child is a non-fatal failure naming the object, so a renamed widget is
        // reported by name.
        W *w = picker->findChild<W *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // The node with this text whose parent has `parentText` (any parent when empty).
    QTreeWidgetItem *node(const char *text, const char *parentText = "")
    {
        // The same sort text sits under both raw and finished tea, so the parent text picks one;
        // an empty parentText takes the first match.
        const auto items = picker->sortTree()->findItems(QString::fromUtf8(text), Qt::MatchExactly | Qt::MatchRecursive);
        for (QTreeWidgetItem *item : items) {
            if (!*parentText || (item->parent() && item->parent()->text(0) == QString::fromUtf8(parentText)))
                return item;
        }
        ADD_FAILURE() << "no node " << text << " under " << parentText;
        return nullptr;
    }

    void click(QTreeWidgetItem *item)
    {
        QTreeWidget *tree = picker->sortTree();
        // Scrolling first makes the item's rect valid, and clicking its center goes through the
        // tree's own selection handling.
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    }

    QStringList listed() { return goodsKeys(picker->goods()); }

    ui::ScriptedMessageService messages;
    ui::MessageServiceScope messageScope{ messages };
    std::unique_ptr<GoodsPicker> picker;
};

TEST_P(GoodsPickerTest, TreeShowsRawAndFinishedTeaUnderTeaSortsAndListsTheirGoods)
{
    QTreeWidget *tree = picker->sortTree();
    // One root holding five top-level sorts; oolong splits into raw and finished tea, each with
    // sort codes below.
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem *root = tree->topLevelItem(0);
    EXPECT_EQ(root->text(0), QStringLiteral("商品信息"));
    EXPECT_EQ(root->childCount(), 5);
    QTreeWidgetItem *oolong = node("2  乌龙茶");
    ASSERT_EQ(oolong->childCount(), 2);
    EXPECT_EQ(oolong->child(0)->text(0), QStringLiteral("毛茶"));
    EXPECT_EQ(oolong->child(1)->text(0), QStringLiteral("净茶"));
    EXPECT_TRUE(oolong->isExpanded() && oolong->child(0)->isExpanded() && root->isExpanded());
    EXPECT_EQ(node("4  茶具")->child(0)->text(0), QStringLiteral("401  茶杯"));
    EXPECT_EQ(node("101  龙井", "毛茶")->childCount(), 2);

    struct Case {
        QTreeWidgetItem *item;
        QStringList expected;
    };
    // A node lists only goods of its sort and branch: 201 under raw tea gives one key, under
    // finished tea two.
    const Case cases[] = {
        { node("201  铁观音", "毛茶"), keys({ "0001/斤/002" }) },
        { node("201  铁观音", "净茶"), keys({ "1001/斤/002", "1001/克/002" }) },
        { oolong->child(0), keys({ "0001/斤/002" }) },   // only the raw tea of this sort
        { node("4  茶具"), keys({ "2001/个/002" }) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item->text(0).toStdString());
        click(c.item);
        EXPECT_EQ(listed(), c.expected);
    }
    click(root);
    EXPECT_EQ(listed().size(), 15) << "the office picker lists the whole shop from the root";
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_P(GoodsPickerTest, ConditionsAreEnabledByTheirBoxesAndChecked)
{
    auto *chkBar = child<QCheckBox>("chkBarCode");
    auto *edtBar = child<QLineEdit>("edtBarCode");
    auto *chkDate = child<QCheckBox>("chkDate");
    auto *from = child<QDateEdit>("dtpFrom");
    auto *to = child<QDateEdit>("dtpTo");
    auto *ok = child<QPushButton>("btnOk");
    // Condition editors start disabled; their check boxes enable them and move focus into the
    // editor.
    EXPECT_FALSE(edtBar->isEnabled());
    EXPECT_FALSE(from->isEnabled() || to->isEnabled());
    chkBar->click();
    EXPECT_TRUE(edtBar->isEnabled());
    EXPECT_TRUE(edtBar->hasFocus());

    // The spaces around 1001 are trimmed before searching.
    edtBar->setText(QStringLiteral(" 1001 "));
    ok->click();
    EXPECT_EQ(listed(), keys({ "1001/斤/002", "1001/克/002" }));

    chkDate->click();
    // A start date after the end date is rejected with a message, and focus goes to the start
    // date.
    from->setDate(QDate(2024, 1, 2));
    to->setDate(QDate(2024, 1, 1));
    edtBar->setFocus();
    ok->click();
    EXPECT_EQ(messages.texts(), QStringList{ QStringLiteral("进货起始日期不能大于结束日期！") });
    EXPECT_TRUE(from->hasFocus());

    messages.clear();
    // A range with no matching goods shows a message and empties the list.
    from->setDate(QDate(2023, 1, 1));
    to->setDate(QDate(2023, 12, 31));
    ok->click();
    EXPECT_EQ(messages.texts(), QStringList{ QStringLiteral("没有你要查找的信息！") });
    EXPECT_TRUE(listed().isEmpty());

    chkDate->click();
    EXPECT_FALSE(from->isEnabled());
}

TEST_P(GoodsPickerTest, TitleClicksSortAscendingThenDescending)
{
    click(node("商品信息"));
    QHeaderView *header = picker->grid()->mainView()->horizontalHeader();
    const int salePrice = 5;   // beyond the four fixed columns
    ASSERT_FALSE(header->isSectionHidden(salePrice));
    auto prices = [this] {
        QList<Money> out;
        ClientDataSet &ds = picker->goods();
        for (int r = 0; r < ds.recordCount(); ++r)
            out.append(ds.valueAt(r, ds.columnIndex(QStringLiteral("SalePrice"))).value<Money>());
        return out;
    };
    // Clicking 5 pixels into the section, halfway down, hits the SalePrice title and not a section
    // border.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(salePrice) + 5, header->height() / 2));
    QList<Money> p = prices();
    EXPECT_TRUE(std::is_sorted(p.begin(), p.end()));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(salePrice) + 5, header->height() / 2));
    p = prices();
    EXPECT_TRUE(std::is_sorted(p.rbegin(), p.rend()));
    // The strict check rules out all-equal prices, which would pass both order checks.
    EXPECT_GT(p.first(), p.last());
}

TEST_P(GoodsPickerTest, EnterOrADoubleClickChoosesAndAnEmptyListChoosesNothing)
{
    ui::ScriptedDialogService dialogs;
    ui::DialogServiceScope dialogScope(dialogs);
    // The script runs on the dialog opened as TCommonQryForm, and its return is taken as the
    // dialog's result.
    dialogs.expect(QStringLiteral("TCommonQryForm"), [](QDialog &d) {
        auto &p = static_cast<GoodsPicker &>(d);
        p.findChild<QCheckBox *>(QStringLiteral("chkSaleCode"))->click();
        p.findChild<QLineEdit *>(QStringLiteral("edtSaleCode"))->setText(QStringLiteral("88"));
        // Sale code 88 matches two goods; Return on the last row chooses it, so either bar code
        // may come back.
        p.listByConditions();
        ClientDataSet &ds = p.goods();
        EXPECT_EQ(ds.recordCount(), 2);
        ds.last();
        QTableView *grid = p.grid()->mainView();
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Return);
        return d.result();
    });
    const auto chosen = GoodsPicker::pick(admin(), QStringLiteral("002"), {}, nullptr);
    ASSERT_TRUE(chosen);
    EXPECT_TRUE(chosen->barCode == u"1003" || chosen->barCode == u"1004");
    // Each bar code maps to its own goods id.
    EXPECT_EQ(chosen->goodsId, chosen->barCode == u"1003" ? QStringLiteral("1240190003") : QStringLiteral("1240190004"));

    dialogs.expect(QStringLiteral("TCommonQryForm"), [](QDialog &d) {
        QTableView *grid = static_cast<GoodsPicker &>(d).grid()->mainView();
        // Nothing is listed in this dialog, so the double click has no row to choose.
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        return d.result();
    });
    EXPECT_FALSE(GoodsPicker::pick(admin(), QStringLiteral("002"), {}, nullptr)) << "OK on an empty list is no choice";
    // Both dialogs went through the service, and none arrived unscripted.
    EXPECT_EQ(dialogs.opened().size(), 2);
    EXPECT_TRUE(dialogs.unexpected().isEmpty());
}

// engineParamName gives each instance a readable name.
INSTANTIATE_TEST_SUITE_P(Sqlite, GoodsPickerTest, ::testing::Values(Engine::Sqlite), engineParamName);

} // namespace
