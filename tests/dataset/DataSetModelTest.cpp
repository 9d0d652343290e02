/*
 * Covers formatValue's display masks and DataSetModel, the Qt table model over a ClientDataSet.
 * The model shows chosen columns with titles and masks, adds footers and writes edits back to the
 * dataset. It follows the dataset's rows, filters and sort order, and keeps the cursor and an
 * attached view's current row in step. The fixture builds a five-column model over the goods
 * packet. QAbstractItemModelTester checks every model change and stops the test on the first
 * breach of Qt's model rules.
 */
#include "DataSetTestSupport.h"

#include "dataset/DataSetModel.h"
#include "dataset/DisplayFormat.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTableView>

using namespace leaf;
using namespace leaf::test;

namespace {

TEST(DisplayFormatTest, MasksForMoneyNumbersAndDates)
{
    struct Case {
        QVariant value;
        const char *format;
        const char *shown;
    };
    // Money rounds half to even, so 12.345 gives 12.34 and 12.355 gives 12.36. A rounded zero
    // shows no minus, and the minus comes before the currency sign. An empty mask gives money two
    // decimals with the sign, hides float noise such as 0.1 + 0.2, and drops milliseconds from
    // date times. '#' drops trailing zeros, null shows empty and text ignores the mask.
    const QList<Case> cases = {
        {money("12.345"), "￥0.00", "￥12.34"},      // halves to even
        {money("12.355"), "￥0.00", "￥12.36"},
        {money("-3.5"), "￥0.00", "-￥3.50"},
        {money("-0.004"), "￥0.00", "￥0.00"},       // no minus on a rounded zero
        {money("1234567.8"), "#,##0.00", "1,234,567.80"},
        {money("7.25"), "", "￥7.25"},
        {money("0.0001"), "0.0000", "0.0001"},
        {2.5, "0.00", "2.50"},
        {2.5, "0.###", "2.5"},
        {2.0, "0.###", "2"},
        {1.23456, "0.###", "1.235"},
        {-0.5, "0.0 斤", "-0.5 斤"},
        {0.1 + 0.2, "", "0.3"},
        {qint64(12), "0.00", "12.00"},
        {qint64(-1234), "#,##0", "-1,234"},
        {when("2024-03-02 09:30:00.250"), "yyyy-MM-dd", "2024-03-02"},
        {when("2024-03-02 09:30:00.250"), "", "2024-03-02 09:30:00"},
        {QVariant(), "￥0.00", ""},
        {"text", "0.00", "text"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(formatValue(c.value, QString::fromUtf8(c.format)), QString::fromUtf8(c.shown));
    }
}

class DataSetModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ds.setData(goodsPacket());
        model.setDataSet(&ds);
        model.addColumn("GoodsID", "商品编号");
        model.addColumn("Price", "单价", "￥0.00");
        model.addColumn("Qty", "数量", "0.###");
        model.addColumn("OperDate", "日期", "yyyy-MM-dd");
        model.addColumn("UseFlag", "使用");
    }
    QString shown(int row, int column) const { return model.index(row, column).data().toString(); }

    ClientDataSet ds;
    DataSetModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(DataSetModelTest, ShowsChosenColumnsWithTitlesAndFormats)
{
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.columnCount(), 5);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "单价");
    // Column 1 is Price with its mask; G3's null price in row 2 shows empty.
    EXPECT_EQ(shown(0, 1), "￥12.34");
    EXPECT_EQ(shown(0, 2), "2.5");
    EXPECT_EQ(shown(1, 3), "2024-03-02");
    EXPECT_EQ(shown(2, 1), "");
    // Booleans answer CheckStateRole, EditRole gives the number without the mask, and money aligns
    // right.
    EXPECT_EQ(model.index(0, 4).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_EQ(model.index(2, 4).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    EXPECT_EQ(model.index(0, 1).data(Qt::EditRole).toString(), "12.34");
    EXPECT_EQ(model.index(0, 1).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, Qt::AlignRight);

    // Given only a dataset, the model shows all seven fields titled by field name, with Price at
    // column 3 in the default money format.
    DataSetModel all(&ds);
    EXPECT_EQ(all.columnCount(), 7);
    EXPECT_EQ(all.headerData(6, Qt::Horizontal).toString(), "UseFlag");
    EXPECT_EQ(all.index(0, 3).data().toString(), "￥12.34");
}

TEST_F(DataSetModelTest, FootersSumCountAndFollowChanges)
{
    // Text footers show fixed text, Sum uses the column mask unless one is given, and Count's mask
    // wraps the row count. OperDate has no footer and shows empty.
    model.setFooter("GoodsID", FooterKind::Text, "合计：");
    model.setFooter("Price", FooterKind::Sum);
    model.setFooter("Qty", FooterKind::Sum, "0.00");
    model.setFooter("UseFlag", FooterKind::Count, "0 条");
    EXPECT_EQ(model.footerText(0), "合计：");
    // 12.34 + 9.5 + 10 = 31.84, with the null price skipped.
    EXPECT_EQ(model.footerText(1), "￥31.84");
    EXPECT_EQ(model.footerText(2), "8.00");
    EXPECT_EQ(model.footerText(3), "");
    EXPECT_EQ(model.footerText(4), "4 条");

    QSignalSpy footerSpy(&model, &DataSetModel::footerChanged);
    // Footers recompute on each change: with G1 at 2.16 the sum is 21.66, and with G2 deleted it
    // is 12.16 over three rows.
    edit(ds, "G1", "Price", money("2.16"));
    EXPECT_EQ(model.footerText(1), "￥21.66");
    remove(ds, "G2");
    EXPECT_EQ(model.footerText(1), "￥12.16");
    EXPECT_EQ(model.footerText(4), "3 条");
    EXPECT_GE(footerSpy.count(), 2);
}

TEST_F(DataSetModelTest, EditsGoToTheDataSet)
{
    // setData locates, edits and posts in one step, leaving Browse on row 2 with 3.5 stored as
    // 35000 units.
    EXPECT_TRUE(model.setData(model.index(1, 1), "3.5"));
    EXPECT_EQ(ds.state(), DataSetState::Browse);
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_EQ(ds.fieldByName("Price").asMoney(), Money::fromUnits(35000));
    EXPECT_EQ(shown(1, 1), "￥3.50");
    EXPECT_EQ(ds.changeCount(), 1);

    EXPECT_TRUE(model.setData(model.index(1, 2), ""));   // an emptied number is null
    EXPECT_TRUE(ds.fieldValue("Qty").isNull() || !ds.fieldValue("Qty").isValid());

    EXPECT_TRUE(model.setData(model.index(0, 4), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_FALSE(ds.fieldByName("UseFlag").asBool());

    QSignalSpy errors(&model, &DataSetModel::errorOccurred);
    // Text that cannot become money is refused: setData returns false, and errorOccurred fires
    // once naming Price. The dataset returns to Browse with the change count still 2, for G2 and
    // G1.
    EXPECT_FALSE(model.setData(model.index(2, 1), "cheap"));
    EXPECT_EQ(errors.count(), 1);
    EXPECT_TRUE(model.lastError().contains("Price"));
    EXPECT_EQ(ds.state(), DataSetState::Browse);
    EXPECT_EQ(ds.changeCount(), 2);

    // Read-only drops the editable flag and refuses setData.
    model.setReadOnly(true);
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(model.index(0, 0), "X"));
}

TEST_F(DataSetModelTest, RowsFollowInsertsDeletesFiltersAndTitleSorting)
{
    add(ds, "N1", "new");
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_EQ(shown(4, 0), "N1");
    // A row being appended already counts as a model row, and cancel takes it away.
    ds.append();
    EXPECT_EQ(model.rowCount(), 6);
    ds.cancel();
    EXPECT_EQ(model.rowCount(), 5);
    remove(ds, "G1");
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(shown(0, 0), "G2");
    ds.setFilter("UseFlag = 1");
    ds.setFiltered(true);
    EXPECT_EQ(model.rowCount(), 2);

    ds.setFiltered(false);
    // Ascending sets the dataset's index field names; descending creates the index iPrice and
    // selects it.
    model.sort(1, Qt::AscendingOrder);
    EXPECT_EQ(ds.indexFieldNames(), "Price");
    EXPECT_EQ(shown(0, 0), "G3");
    model.sort(1, Qt::DescendingOrder);
    EXPECT_EQ(ds.indexName(), "iPrice");
    EXPECT_EQ(texts(ds, "GoodsID"), QStringList({"G4", "G2", "G3", "N1"}));   // nulls last, as entered
    EXPECT_EQ(shown(0, 0), "G4");
    model.sort(1, Qt::DescendingOrder);   // the index is made once
    EXPECT_EQ(ds.indexNames(), QStringList({"iPrice"}));
}

TEST_F(DataSetModelTest, CurrentRowFollowsTheCursorAndTheView)
{
    QTableView view;
    // attachView links the view's current index and the dataset cursor both ways, and
    // currentRowChanged reports each new row.
    model.attachView(&view);
    QSignalSpy moved(&model, &DataSetModel::currentRowChanged);
    ASSERT_TRUE(ds.locate("GoodsID", "G3"));
    EXPECT_EQ(model.currentRow(), 2);
    EXPECT_EQ(moved.last().at(0).toInt(), 2);
    EXPECT_EQ(view.currentIndex().row(), 2);

    view.setCurrentIndex(model.index(1, 0));
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_EQ(ds.fieldValue("GoodsID"), "G2");

    model.setCurrentRow(3);
    EXPECT_EQ(ds.fieldValue("GoodsID"), "G4");
    EXPECT_EQ(view.currentIndex().row(), 3);

    ds.setIndexFieldNames("Stocks");   // G2, G4, G1, G3: the cursor stays on G4
    EXPECT_EQ(model.currentRow(), 1);
    EXPECT_EQ(view.currentIndex().row(), 1);

    // Deleting the current row moves to the next one, in both.
    ds.deleteRecord();
    EXPECT_EQ(ds.fieldValue("GoodsID"), "G1");
    EXPECT_EQ(view.currentIndex().row(), 1);

    // Clicking another row while a new row is being entered before the
    // current one: the untouched new row goes, the click lands on the row
    // that was clicked.
    ds.first();
    ds.insert();
    view.setCurrentIndex(model.index(2, 0));   // G1 while the blank row is row 0
    EXPECT_EQ(ds.state(), DataSetState::Browse);
    EXPECT_EQ(ds.recordCount(), 3);
    EXPECT_EQ(ds.fieldValue("GoodsID"), "G1");
    // View and model agree on the current row after the blank row is dropped.
    EXPECT_EQ(view.currentIndex().row(), model.currentRow());
}

} // namespace
