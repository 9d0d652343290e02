/*
 * Exercises the browsing side of ClientDataSet over the four-row goods packet: cursor moves,
 * deletes, text filters and predicates, locate and lookup, indexes, sums and batched
 * notifications. SetUp loads a fresh dataset for each test, so no test depends on another. walk
 * reads rows through the public cursor, so filters and indexes are seen as a caller sees them.
 * Expectations rely on the packet's shape: G3 holds nulls and the only false UseFlag, and G2 and
 * G4 tie on Stocks.
 */
#include "DataSetTestSupport.h"

using namespace leaf;
using namespace leaf::test;

namespace {

class DataSetViewTest : public ::testing::Test {
protected:
    void SetUp() override { ds.setData(goodsPacket()); }
    ClientDataSet ds;
};

// Moves from first until eof, so it returns an empty list on an empty view and leaves the cursor
// on the last visible row.
QStringList walk(ClientDataSet &ds)
{
    QStringList seen;
    for (ds.first(); !ds.eof(); ds.next())
        seen.append(ds.fieldByName("GoodsID").asString());
    return seen;
}

TEST_F(DataSetViewTest, CursorWalksForwardAndBack)
{
    EXPECT_TRUE(ds.bof());
    EXPECT_FALSE(ds.eof());
    EXPECT_EQ(walk(ds), QStringList({"G1", "G2", "G3", "G4"}));
    EXPECT_EQ(ds.recNo(), 4);   // eof stays on the last row
    EXPECT_EQ(ds.fieldValue("GoodsID"), "G4");

    QStringList back;
    for (ds.last(); !ds.bof(); ds.prior())
        back.append(ds.fieldByName("GoodsID").asString());
    EXPECT_EQ(back, QStringList({"G4", "G3", "G2", "G1"}));
    EXPECT_TRUE(ds.bof());

    ds.setRecNo(3);
    EXPECT_FALSE(ds.bof() || ds.eof());
    ds.setRecNo(99);   // out of range: stays
    EXPECT_EQ(ds.recNo(), 3);

    // A locally defined dataset with no rows has bof and eof both true and recNo 0, and edit or
    // delete throw, yet append still works.
    ClientDataSet empty;
    empty.defineField("Id", FieldType::Integer);
    empty.createDataSet();
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_TRUE(empty.bof() && empty.eof());
    EXPECT_EQ(empty.recNo(), 0);
    EXPECT_FALSE(empty.fieldValue("Id").isValid());
    EXPECT_THROW(empty.edit(), DataSetError);
    EXPECT_THROW(empty.deleteRecord(), DataSetError);
    empty.append();
    // Field names match without regard to case, and the text "7" is converted for the Integer
    // column, so it reads back as qint64 7 through "ID".
    empty.setFieldValue("id", "7");
    empty.post();
    EXPECT_EQ(empty.fieldValue("ID"), qint64(7));
    EXPECT_EQ(empty.changeCount(), 1);
}

TEST_F(DataSetViewTest, DeleteMovesToTheNextRowOrTheLast)
{
    // Deleting G2 at position 2 lands on its follower G3; deleting G4, which has no follower,
    // lands on the new last row, again G3.
    ds.setRecNo(2);
    ds.deleteRecord();
    EXPECT_EQ(ds.fieldValue("GoodsID"), "G3");
    ds.last();
    ds.deleteRecord();
    EXPECT_EQ(ds.fieldValue("GoodsID"), "G3");
    EXPECT_EQ(ds.recordCount(), 2);
}

struct FilterCase {
    const char *text;
    QStringList visible;
};

TEST_F(DataSetViewTest, FilterTextSelectsRows)
{
    // Names and keywords ignore case, booleans take 1 or false, text compares case-sensitively,
    // quoted values are converted to the column type and brackets may wrap a field name. In "not
    // Qty < 3", G1 drops out with 2.5 and G3 stays with 4.
    const QList<FilterCase> cases = {
        {"UseFlag=1", {"G1", "G2", "G4"}},
        {"useflag = false", {"G3"}},
        {"Name = 'Green tea'", {"G1"}},
        {"Name <> 'Green tea'", {"G2", "G3", "G4"}},   // null is not 'Green tea'
        {"Name is null", {"G3"}},
        {"Name IS NOT NULL and Stocks = 9", {"G2", "G4"}},
        {"Stocks > 9 AND UseFlag = 1", {"G1"}},
        {"Price >= 10", {"G1", "G4"}},
        {"Price < '10.00'", {"G2"}},
        {"(GoodsID = 'G1' or GoodsID = 'G3') and not Qty < 3", {"G3"}},
        {"OperDate >= '2024-03-02'", {"G2", "G4"}},
        {"[Name] = 'oolong'", {"G4"}},
        {"Name = 'OOLONG'", {}},
        {"  ", {"G1", "G2", "G3", "G4"}},
    };
    ds.setFiltered(true);
    for (const FilterCase &c : cases) {
        SCOPED_TRACE(c.text);
        ds.setFilter(QString::fromUtf8(c.text));
        EXPECT_EQ(walk(ds), c.visible);
        // Counting and isEmpty must agree with the cursor walk, so the filter governs both.
        EXPECT_EQ(ds.recordCount(), c.visible.size());
        EXPECT_EQ(ds.isEmpty(), c.visible.isEmpty());
    }
    // Switching filtering off shows all rows again while the filter text stays set.
    ds.setFiltered(false);
    EXPECT_EQ(ds.recordCount(), 4);
}

TEST_F(DataSetViewTest, BadFilterTextIsAClearError)
{
    ds.setFiltered(true);
    ds.setFilter("UseFlag = 1");
    // One bad text per error class: unknown field, a value the Integer column cannot take, an open
    // quote, a missing operand, a missing operator, a dangling and, an unclosed bracket.
    for (const char *bad : {"Nope = 1", "Stocks = 'many'", "Name = 'open", "Name =", "Name 'x'", "UseFlag = 1 and", "(Stocks = 1"}) {
        SCOPED_TRACE(bad);
        try {
            ds.setFilter(QString::fromLatin1(bad));
            ADD_FAILURE() << "accepted";
        } catch (const DataSetError &e) {
            // The message must quote the rejected text so the failing filter can be told apart.
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(bad))) << e.message().toStdString();
        }
    }
    EXPECT_EQ(ds.filter(), "UseFlag = 1");   // the last good filter stays
    EXPECT_EQ(ds.recordCount(), 3);

    ClientDataSet d;
    d.defineField("Name", FieldType::Text);
    d.createDataSet();
    d.append();
    d.setFieldValue("Name", "Tom's");
    d.post();
    // A doubled quote inside a quoted value stands for one quote, so this matches Tom's.
    d.setFilter("Name = 'Tom''s'");
    d.setFiltered(true);
    EXPECT_EQ(d.recordCount(), 1);
}

TEST_F(DataSetViewTest, FilteredRowsFollowEditsAndAPredicate)
{
    ds.setFilter("UseFlag = 1");
    ds.setFiltered(true);
    edit(ds, "G2", "UseFlag", false);   // soft delete: the row leaves the view
    EXPECT_EQ(walk(ds), QStringList({"G1", "G4"}));
    ds.append();
    ds.setFieldValue("GoodsID", "N0");
    ds.setFieldValue("UseFlag", false);
    EXPECT_EQ(ds.recordCount(), 3);   // shown while being entered
    ds.post();
    EXPECT_EQ(walk(ds), QStringList({"G1", "G4"}));
    // The G2 edit and the posted N0 count as two changes though neither row is visible.
    EXPECT_EQ(ds.changeCount(), 2);

    // Only G1's 12.34 is above 11, and sum adds only visible rows, giving Stocks 10.
    ds.setFilterPredicate([](const RecordView &r) { return r.asMoney("Price") > Money::fromInt(11); });
    EXPECT_EQ(walk(ds), QStringList({"G1"}));
    EXPECT_EQ(ds.sum("Stocks"), QVariant(qint64(10)));
}

TEST_F(DataSetViewTest, LocateMatchesAndMovesTheCursor)
{
    struct Case {
        const char *fields;
        QVariant values;
        LocateOptions options;
        const char *found;   // nullptr: not found
    };
    // Fields are a semicolon-separated list, values one QVariant or a list in field order; a value
    // the column cannot take, like "nine", just fails to match. PartialKey compares prefixes
    // case-sensitively unless CaseInsensitive is added, and a null value finds the null Name of
    // G3.
    const QList<Case> cases = {
        {"GoodsID", "G3", {}, "G3"},
        {"goodsid", QVariantList{"G2"}, {}, "G2"},
        {"Name", "OOLONG", {}, nullptr},
        {"Name", "OOLONG", LocateOption::CaseInsensitive, "G4"},
        {"Name", "black", LocateOption::CaseInsensitive | LocateOption::PartialKey, "G2"},
        {"Name", "Black", LocateOption::PartialKey, "G2"},
        {"Name", "black", LocateOption::PartialKey, nullptr},
        {"Stocks;Price", QVariantList{9, "10"}, {}, "G4"},
        {"Stocks;UseFlag", QVariantList{"9", 1}, {}, "G2"},
        {"Name", QVariant(), {}, "G3"},
        {"Stocks", "nine", {}, nullptr},
        {"OperDate", "2024-03-02 09:30:00.250", {}, "G2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fields);
        // Starting each case on G1 shows that a failed locate leaves the cursor there.
        ds.setRecNo(1);
        const bool found = ds.locate(QString::fromLatin1(c.fields), c.values, c.options);
        EXPECT_EQ(found, c.found != nullptr);
        EXPECT_EQ(ds.fieldValue("GoodsID"), c.found ? QString::fromLatin1(c.found) : QStringLiteral("G1"));
    }
    // Two fields with one value, or an unknown field, throw instead of returning false.
    EXPECT_THROW(ds.locate("Stocks;Price", 9), DataSetError);
    EXPECT_THROW(ds.locate("Nope", 9), DataSetError);

    ds.setRecNo(1);
    // lookup does not move the cursor, gives an invalid QVariant when nothing matches and a list
    // for several result fields.
    EXPECT_EQ(ds.lookup("GoodsID", "G4", "Name"), "oolong");
    EXPECT_EQ(ds.lookup("GoodsID", "G9", "Name"), QVariant());
    EXPECT_EQ(ds.lookup("GoodsID", "G2", "Stocks;Qty"), QVariant(QVariantList{qint64(9), 1.0}));
    EXPECT_EQ(ds.recNo(), 1);
}

TEST_F(DataSetViewTest, IndexesSortStablyByClassWithNulls)
{
    // Ties keep read order, so G2 comes before G4 on Stocks 9.
    ds.setIndexFieldNames("Stocks");
    EXPECT_EQ(texts(ds, "GoodsID"), QStringList({"G2", "G4", "G1", "G3"}));   // 9, 9, 10, 100; ties as read

    ds.setIndexFieldNames("Price");
    EXPECT_EQ(texts(ds, "GoodsID"), QStringList({"G3", "G2", "G4", "G1"}));   // null, 9.5, 10, 12.34

    // Naming Price again as the third argument sorts it descending, putting the null G3 last;
    // choosing the index by name ignores case and clears indexFieldNames.
    ds.addIndex("iPrice", "Price", "Price");
    ds.setIndexName("iprice");
    EXPECT_EQ(ds.indexFieldNames(), "");
    EXPECT_EQ(texts(ds, "GoodsID"), QStringList({"G1", "G4", "G2", "G3"}));

    ds.addIndex("byFlagName", "UseFlag;Name", "UseFlag");
    ds.setIndexName("byFlagName");
    // UseFlag sorts descending so true rows lead, and Name then compares case-sensitively.
    EXPECT_EQ(texts(ds, "GoodsID"), QStringList({"G2", "G1", "G4", "G3"}));   // 'B' < 'G' < 'o'

    // Setting field names clears the index name in turn; ascending OperDate puts null G3 first.
    ds.setIndexFieldNames("OperDate");
    EXPECT_EQ(ds.indexName(), "");
    EXPECT_EQ(texts(ds, "GoodsID"), QStringList({"G3", "G1", "G2", "G4"}));

    // Failed calls throw and keep the OperDate ordering; a second iPrice is refused, and hasIndex
    // ignores case.
    EXPECT_THROW(ds.setIndexName("nope"), DataSetError);
    EXPECT_THROW(ds.addIndex("iPrice", "Price"), DataSetError);
    EXPECT_THROW(ds.setIndexFieldNames("Nope"), DataSetError);
    EXPECT_EQ(ds.indexFieldNames(), "OperDate");
    EXPECT_TRUE(ds.hasIndex("IPRICE"));
    ds.setIndexFieldNames("");
    EXPECT_EQ(texts(ds, "GoodsID"), QStringList({"G1", "G2", "G3", "G4"}));
}

TEST_F(DataSetViewTest, PostedRowTakesItsPlaceInTheIndexAndTheCursorFollows)
{
    ds.setIndexFieldNames("Stocks");
    // G3 drops to Stocks 1, moves to the front, and the cursor follows it to position 1.
    edit(ds, "G3", "Stocks", 1);
    EXPECT_EQ(texts(ds, "GoodsID"), QStringList({"G3", "G2", "G4", "G1"}));
    EXPECT_EQ(ds.recNo(), 1);
    ds.append();
    ds.setFieldValue("GoodsID", "N1");
    ds.setFieldValue("Stocks", 9);
    EXPECT_EQ(ds.recNo(), 5);   // at the end while being entered
    // The new row with Stocks 9 goes after the existing 9s, G2 and G4, and the cursor stays on it.
    ds.post();
    EXPECT_EQ(texts(ds, "GoodsID"), QStringList({"G3", "G2", "G4", "N1", "G1"}));
    EXPECT_EQ(ds.fieldValue("GoodsID"), "N1");
}

TEST_F(DataSetViewTest, SumsByClassOverVisibleRows)
{
    // Money counts ten-thousandths: 12.34 + 9.5 + 10 = 31.84, 318400 units, null skipped. Qty sums
    // as double to 8 and Stocks as qint64 to 128; text cannot be summed.
    EXPECT_EQ(ds.sum("Price").value<Money>(), Money::fromUnits(318400));
    EXPECT_DOUBLE_EQ(ds.sum("Qty").toDouble(), 8.0);
    EXPECT_EQ(ds.sum("Stocks"), QVariant(qint64(128)));
    EXPECT_THROW(ds.sum("Name"), DataSetError);
    // Only G3 is visible, so Price sums to an empty Money and Stocks to 100.
    ds.setFilter("UseFlag = 0");
    ds.setFiltered(true);
    EXPECT_EQ(ds.sum("Price").value<Money>(), Money());
    EXPECT_EQ(ds.sum("Stocks"), QVariant(qint64(100)));
}

TEST_F(DataSetViewTest, NotificationsCanBeBatched)
{
    int resets = 0, changes = 0;
    QObject::connect(&ds, &ClientDataSet::rowsReset, [&] { ++resets; });
    QObject::connect(&ds, &ClientDataSet::rowChanged, [&] { ++changes; });
    // Between beginUpdate and endUpdate the edits raise no rowChanged, and endUpdate sends one
    // rowsReset.
    ds.beginUpdate();
    for (int i = 0; i < 3; ++i)
        edit(ds, "G1", "Stocks", i);
    ds.endUpdate();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(changes, 0);
}

} // namespace
