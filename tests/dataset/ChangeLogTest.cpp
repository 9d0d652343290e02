/*
 * Tests ClientDataSet's change log. Edits, inserts and deletes on goodsPacket rows are netted per
 * row into a Delta against the values as first read. Deletes come first, then modifies, then
 * inserts, each group in the order the rows were first changed. Other tests cover field
 * conversions, the edit state, cancel, cancelUpdates and mergeChangeLog. Through FakeRemote they
 * also cover opening and applying: refused rows stay in the log with their errors, batches carry a
 * snapshot that is later committed, cancelled or reconciled, and refresh will not overwrite
 * pending changes.
 */
#include "DataSetTestSupport.h"

using namespace leaf;
using namespace leaf::test;

namespace {

using Kind = DeltaRow::Kind;

// A row of the packet as read, used as the expected original values.
QVariantList readRow(int i) { return goodsPacket().rows.at(i); }

// The row is taken by value, so the caller's list is left unchanged.
QVariantList with(QVariantList row, int column, const QVariant &value)
{
    row[column] = value;
    return row;
}

// A full seven-column row with only id and name set; the inserts in these tests leave the other
// fields null.
QVariantList newRow(const char *id, const char *name)
{
    return {QString::fromLatin1(id), QString::fromLatin1(name), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()};
}

// Builds an expected log entry. Inserts have an empty original and deletes an empty current.
DeltaRow row(Kind kind, QVariantList original, QVariantList current)
{
    DeltaRow r;
    r.kind = kind;
    r.original = std::move(original);
    r.current = std::move(current);
    return r;
}

// Column positions in goodsPacket, used with with() to build expected rows.
constexpr int Name = 1, Price = 3;

struct ChangeCase {
    const char *name;
    std::function<void(ClientDataSet &)> act;
    QList<DeltaRow> expected;
};

// Each test starts from the goods packet as read, with an empty change log.
class ChangeLogTest : public ::testing::Test {
protected:
    void SetUp() override { ds.setData(goodsPacket()); }
    ClientDataSet ds;
};

TEST_F(ChangeLogTest, NetChangesPerRowFollowTheRules)
{
    const QList<ChangeCase> cases = {
        {"insert", [](ClientDataSet &d) { add(d, "N1", "new"); },
         {row(Kind::Insert, {}, newRow("N1", "new"))}},
        {"insert then modify stays one insert with current values",
         [](ClientDataSet &d) { add(d, "N1", "new"); edit(d, "N1", "Name", "newer"); },
         {row(Kind::Insert, {}, newRow("N1", "newer"))}},
        {"insert then delete disappears", [](ClientDataSet &d) { add(d, "N1", "new"); remove(d, "N1"); }, {}},
        {"modify keeps the values as read",
         [](ClientDataSet &d) { edit(d, "G1", "Name", "first"); edit(d, "G1", "Name", "second"); },
         {row(Kind::Modify, readRow(0), with(readRow(0), Name, "second"))}},
        {"modify back to the values as read is no change", [](ClientDataSet &d) {
             edit(d, "G1", "Name", "other");
             edit(d, "G1", "Name", "Green tea");
         }, {}},
        {"modify then delete is a delete of the values as read",
         [](ClientDataSet &d) { edit(d, "G2", "Price", 1.25); remove(d, "G2"); },
         {row(Kind::Delete, readRow(1), {})}},
        {"delete", [](ClientDataSet &d) { remove(d, "G4"); }, {row(Kind::Delete, readRow(3), {})}},
        {"null as read stays null in the original",
         [](ClientDataSet &d) { edit(d, "G3", "Name", "named"); },
         {row(Kind::Modify, readRow(2), with(readRow(2), Name, "named"))}},
        {"a value set to null", [](ClientDataSet &d) { edit(d, "G1", "Price", QVariant()); },
         {row(Kind::Modify, readRow(0), with(readRow(0), Price, QVariant()))}},
        {"empty text is not null", [](ClientDataSet &d) { edit(d, "G3", "Name", ""); },
         {row(Kind::Modify, readRow(2), with(readRow(2), Name, QString("")))}},
        {"deletes, then modifies, then inserts, each in the order first changed", [](ClientDataSet &d) {
             // Expected: the G2 delete, then G4 before G1 because G4 was first changed earlier
             // even though it was edited again last, then the N1 insert.
             add(d, "N1", "new");
             edit(d, "G4", "Name", "o2");
             remove(d, "G2");
             edit(d, "G1", "Name", "g2");
             edit(d, "G4", "Name", "o3");
         },
         {row(Kind::Delete, readRow(1), {}), row(Kind::Modify, readRow(3), with(readRow(3), Name, "o3")),
          row(Kind::Modify, readRow(0), with(readRow(0), Name, "g2")), row(Kind::Insert, {}, newRow("N1", "new"))}},
    };
    for (const ChangeCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh dataset per case, so no case sees another's log.
        ClientDataSet d;
        d.setData(goodsPacket());
        c.act(d);
        const Delta delta = d.delta();
        // The delta carries the packet's column list alongside its rows.
        EXPECT_EQ(delta.columns, goodsPacket().columns);
        EXPECT_EQ(delta.rows, c.expected);
        // changeCount counts the net rows, not every single edit.
        EXPECT_EQ(d.changeCount(), c.expected.size());
    }
}

TEST_F(ChangeLogTest, SettingFieldsNeedsEditStateAndTheFieldsClass)
{
    // In browse state the field cannot be set until edit() is called.
    EXPECT_THROW(ds.setFieldValue("Name", "x"), DataSetError);
    ds.edit();
    // The text is parsed as money: 12.5 × 10000 = 125000 units.
    ds.fieldByName("price").setValue("12.5");
    EXPECT_EQ(ds.fieldByName("PRICE").asMoney(), Money::fromUnits(125000));
    ds.setFieldValue("Qty", 3);
    // An integer written to Qty is stored as a double, the class of that field.
    EXPECT_EQ(ds.fieldValue("Qty").typeId(), QMetaType::Double);
    try {
        // Text that is no amount is refused, and the message names both the field and the text.
        ds.setFieldValue("Price", "abc");
        FAIL() << "a text that is no amount was accepted";
    } catch (const DataSetError &e) {
        EXPECT_TRUE(e.message().contains("Price")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("abc"));
    }
    EXPECT_THROW(ds.fieldByName("NoSuchField"), DataSetError);
    // Posting puts the one edited row in the log.
    ds.post();
    EXPECT_EQ(ds.changeCount(), 1);
}

TEST_F(ChangeLogTest, FieldAccessorsConvertBetweenClasses)
{
    Field price = ds.fieldByName("Price");
    // The same price reads as text, as 12 when taken as an integer, and as the exact double.
    EXPECT_EQ(price.asString(), "12.34");
    EXPECT_EQ(price.asInteger(), 12);
    EXPECT_DOUBLE_EQ(price.asFloat(), 12.34);
    EXPECT_EQ(ds.fieldByName("OperDate").asString(), "2024-03-01 08:00:00");
    EXPECT_EQ(ds.fieldByName("UseFlag").asInteger(), 1);
    EXPECT_EQ(ds.fieldByName("Qty").asMoney(), Money::fromUnits(25000));
    // Name holds text, so asking for an integer throws.
    EXPECT_THROW(ds.fieldByName("Name").asInteger(), DataSetError);
    ds.setRecNo(3);   // G3: nulls
    EXPECT_TRUE(ds.fieldByName("Name").isNull());
    // A null reads as an empty string, zero money and an invalid date and time.
    EXPECT_EQ(ds.fieldByName("Name").asString(), "");
    EXPECT_EQ(ds.fieldByName("Price").asMoney(), Money());
    EXPECT_FALSE(ds.fieldByName("OperDate").asDateTime().isValid());
}

TEST_F(ChangeLogTest, CancelDropsTheEditBufferAndTheInsertedRow)
{
    // Record numbers start at 1, so 2 is G2 ("Black tea").
    ds.setRecNo(2);
    ds.edit();
    ds.setFieldValue("Name", "changed");
    EXPECT_EQ(ds.fieldValue("Name"), "changed");   // the buffer is what the row shows
    ds.cancel();
    EXPECT_EQ(ds.fieldValue("Name"), "Black tea");
    EXPECT_EQ(ds.state(), DataSetState::Browse);

    ds.insert();   // before G2
    EXPECT_EQ(ds.recordCount(), 5);
    EXPECT_EQ(ds.recNo(), 2);
    ds.setFieldValue("GoodsID", "N1");
    // Cancelling an insert removes the row and leaves the cursor on G2 again.
    ds.cancel();
    EXPECT_EQ(ds.recordCount(), 4);
    EXPECT_EQ(ds.fieldValue("GoodsID"), "G2");
    EXPECT_EQ(ds.changeCount(), 0);
}

TEST_F(ChangeLogTest, MovingPostsAPendingEditButDropsAnUntouchedNewRow)
{
    ds.edit();
    ds.setFieldValue("Name", "moved away");
    // Moving posts the pending edit, so the log gains one modify.
    ds.next();
    EXPECT_EQ(ds.state(), DataSetState::Browse);
    EXPECT_EQ(ds.changeCount(), 1);

    // The appended row has no field set, so moving away drops it: the count stays at 4 and nothing
    // is logged.
    ds.append();
    ds.first();
    EXPECT_EQ(ds.recordCount(), 4);
    EXPECT_EQ(ds.changeCount(), 1);
}

TEST_F(ChangeLogTest, InsertPlacesTheRowBeforeTheCurrentOneAndAppendAtTheEnd)
{
    ds.setRecNo(2);
    add(ds, "A", "appended");
    ds.setRecNo(2);
    ds.insert();
    ds.setFieldValue("GoodsID", "I");
    ds.post();
    EXPECT_EQ(texts(ds, "GoodsID"), QStringList({"G1", "I", "G2", "G3", "G4", "A"}));
    // toPacket includes the unsaved rows.
    EXPECT_EQ(ds.toPacket().rows.size(), 6);
}

TEST_F(ChangeLogTest, CancelUpdatesRevertsToTheRowsAsRead)
{
    add(ds, "N1", "new");
    edit(ds, "G2", "Price", money("1"));
    remove(ds, "G1");
    edit(ds, "G3", "Name", "x");
    // G3 was edited and then deleted, a single delete in the log.
    remove(ds, "G3");
    ds.edit();
    ds.setFieldValue("Name", "pending");
    // This discards the pending edit as well as the whole log.
    ds.cancelUpdates();
    EXPECT_EQ(ds.state(), DataSetState::Browse);
    EXPECT_EQ(ds.changeCount(), 0);
    EXPECT_EQ(ds.toPacket(), goodsPacket());
}

TEST_F(ChangeLogTest, MergeChangeLogTakesTheCurrentValuesAsRead)
{
    edit(ds, "G1", "Name", "merged");
    remove(ds, "G2");
    add(ds, "N1", "new");
    // The current values become the new "as read" values: G2 stays gone, N1 stays, and the log is
    // empty.
    ds.mergeChangeLog();
    EXPECT_EQ(ds.changeCount(), 0);
    edit(ds, "G1", "Name", "again");
    ASSERT_EQ(ds.delta().rows.size(), 1);
    // The original is the merged value, not the name first read from the packet.
    EXPECT_EQ(ds.delta().rows[0].original.at(Name), "merged");
    ds.cancelUpdates();
    // Cancelling reverts only to the merged state, so G2 does not return and N1 remains.
    EXPECT_EQ(texts(ds, "GoodsID"), QStringList({"G1", "G3", "G4", "N1"}));
}

class ApplyTest : public ChangeLogTest {
protected:
    void SetUp() override
    {
        // The dataset keeps a pointer to this member and uses it for open and apply.
        ds.setRemoteServer(&remote);
        ds.setProviderName("dspGoods");
        ds.setCommandText("select * from Goods where ShopCode = ?");
        // The parameters are passed through unchanged to the provider's read.
        ds.setParams({"001"});
        ds.open();
    }
    FakeRemote remote;
};

TEST_F(ApplyTest, OpenReadsThroughTheProvider)
{
    ASSERT_EQ(remote.reads.size(), 1);
    EXPECT_EQ(remote.reads[0].provider, "dspGoods");
    EXPECT_EQ(remote.reads[0].commandText, "select * from Goods where ShopCode = ?");
    EXPECT_EQ(remote.reads[0].params, QVariantList({"001"}));
    EXPECT_EQ(ds.recordCount(), 4);
    EXPECT_EQ(ds.toPacket(), goodsPacket());

    ClientDataSet failing;
    FakeRemote refusing;
    refusing.readError = "no such table";
    failing.setRemoteServer(&refusing);
    // A read refused by the server surfaces as RemoteError and leaves the dataset closed.
    EXPECT_THROW(failing.open(), RemoteError);
    EXPECT_FALSE(failing.isActive());
    ClientDataSet noServer;
    // With no server set, the failure is a DataSetError, not a RemoteError.
    EXPECT_THROW(noServer.open(), DataSetError);
}

TEST_F(ApplyTest, RefusedRowStaysInTheLogWithItsErrorAndTheRestIsMerged)
{
    // Returns a message for each row to refuse and an empty string to accept it; only the G2
    // modify is refused here.
    remote.refuse = [](const DeltaRow &r) {
        return r.kind == Kind::Modify && r.original.at(0) == "G2" ? QStringLiteral("row changed by another user") : QString();
    };
    edit(ds, "G1", "Name", "g1 new");
    edit(ds, "G2", "Name", "g2 new");
    remove(ds, "G4");
    add(ds, "N1", "new");

    // The return value is the number of refused rows: 1.
    EXPECT_EQ(ds.applyUpdates(-1), 1);
    ASSERT_EQ(remote.applies.size(), 1);
    EXPECT_EQ(remote.applies[0].provider, "dspGoods");
    // All four rows go to the provider in one call.
    EXPECT_EQ(remote.applies[0].delta.rows.size(), 4);

    const Delta left = ds.delta();
    ASSERT_EQ(left.rows.size(), 1);
    // The refused row stays with its original values as read.
    EXPECT_EQ(left.rows[0], row(Kind::Modify, readRow(1), with(readRow(1), Name, "g2 new")));
    EXPECT_EQ(ds.deltaErrors(), QStringList({"row changed by another user"}));
    // locate moves the cursor, and recordError reports the error of that row.
    ASSERT_TRUE(ds.locate("GoodsID", "G2"));
    EXPECT_EQ(ds.recordError(), "row changed by another user");
    ASSERT_TRUE(ds.locate("GoodsID", "G1"));
    EXPECT_EQ(ds.recordError(), "");

    // The accepted rows now compare against what the server holds.
    edit(ds, "G1", "Name", "g1 newer");
    // G2's refused modify comes first because it was first changed before this new edit of G1.
    ASSERT_EQ(ds.delta().rows.size(), 2);
    EXPECT_EQ(ds.delta().rows[1], row(Kind::Modify, with(readRow(0), Name, "g1 new"), with(readRow(0), Name, "g1 newer")));

    remote.refuse = nullptr;
    // Without the refuse callback both rows are accepted, so 0 errors and an empty log.
    EXPECT_EQ(ds.applyUpdates(), 0);
    EXPECT_EQ(ds.changeCount(), 0);
    // G4 is gone and N1 is at the end; G3's null name is shown as "<null>".
    EXPECT_EQ(texts(ds, "Name"), QStringList({"g1 newer", "g2 new", "<null>", "new"}));
}

TEST_F(ApplyTest, AFailedCallLeavesTheLogAndNoServerIsAnError)
{
    edit(ds, "G1", "Name", "x");
    remote.applyError = "connection lost";
    // A failed call leaves the log untouched.
    EXPECT_THROW(ds.applyUpdates(), RemoteError);
    EXPECT_EQ(ds.changeCount(), 1);
    ds.setRemoteServer(nullptr);
    EXPECT_THROW(ds.applyUpdates(), DataSetError);
    remote.applyError.clear();
    ds.setRemoteServer(&remote);
    EXPECT_EQ(ds.applyUpdates(), 0);
    EXPECT_EQ(ds.changeCount(), 0);
    // The log is empty, so this returns 0 without a call; the two recorded applies are the failed
    // call and the one above.
    EXPECT_EQ(ds.applyUpdates(), 0);
    EXPECT_EQ(remote.applies.size(), 2);   // nothing to send, nothing sent
}

TEST_F(ApplyTest, BatchCommitMergesExactlyTheRowsItCarried)
{
    edit(ds, "G1", "Name", "in batch");
    add(ds, "N1", "new in batch");
    Batch batch;
    batch.execute("update Shop set x = 1");
    // The Apply step is appended after the step already in the batch, with the log at this moment
    // as its delta.
    ds.addToBatch(batch);
    ASSERT_EQ(batch.steps.size(), 2);
    EXPECT_EQ(batch.steps[1].kind, BatchStep::Kind::Apply);
    EXPECT_EQ(batch.steps[1].provider, "dspGoods");
    EXPECT_EQ(batch.steps[1].commandText, ds.commandText());
    EXPECT_EQ(batch.steps[1].delta, ds.delta());

    // Changes after the batch was built are not in it.
    edit(ds, "G2", "Name", "after batch");
    // N1 was inserted in the batch, so removing it after the batch counts as a later change.
    remove(ds, "N1");
    // Only G1's modify and N1's insert are merged. N1's removal therefore becomes a delete with
    // "new in batch" as its original, and G2's modify stays.
    ds.commitBatch();

    const Delta left = ds.delta();
    ASSERT_EQ(left.rows.size(), 2);
    EXPECT_EQ(left.rows[0], row(Kind::Delete, newRow("N1", "new in batch"), {}));
    EXPECT_EQ(left.rows[1], row(Kind::Modify, readRow(1), with(readRow(1), Name, "after batch")));
    // There is no open batch left, so a second commit throws.
    EXPECT_THROW(ds.commitBatch(), DataSetError);
}

TEST_F(ApplyTest, CancelledBatchLeavesTheLogAsItWas)
{
    edit(ds, "G1", "Name", "in batch");
    add(ds, "N1", "new");
    const Delta before = ds.delta();
    Batch batch;
    ds.addToBatch(batch);
    // Inserting and then deleting N1 nets out, so the log holds just the G1 modify.
    remove(ds, "N1");
    // Cancelling merges nothing, and changes made after the batch was built are kept.
    ds.cancelBatch();
    EXPECT_EQ(ds.delta().rows, QList<DeltaRow>({before.rows[0]}));
    EXPECT_EQ(ds.recordCount(), 4);
}

TEST_F(ApplyTest, ReconcileTakesPerRowResultsOfTheBatchDelta)
{
    edit(ds, "G1", "Name", "a");
    edit(ds, "G2", "Name", "b");
    Batch batch;
    ds.addToBatch(batch);
    ApplyResult result;
    result.errorCount = 1;
    // The index 1 refers to the second row of the batch delta, the G2 modify.
    result.errors = {RowError{1, "refused"}};
    EXPECT_EQ(ds.reconcile(result), 1);
    ASSERT_EQ(ds.delta().rows.size(), 1);
    // G1 was accepted and merged; only G2 stays, with its error.
    EXPECT_EQ(ds.delta().rows[0].current.at(Name), "b");
    EXPECT_EQ(ds.deltaErrors(), QStringList({"refused"}));
}

TEST_F(ApplyTest, RefreshRereadsButNotOverPendingChanges)
{
    ds.setRecNo(3);
    // Row index 2 counts from 0 and recNo 3 counts from 1, so both mean G3.
    remote.packet.rows[2][Name] = "renamed on the server";
    ds.refresh();
    // The refresh keeps the cursor on the same record number.
    EXPECT_EQ(ds.recNo(), 3);
    EXPECT_EQ(ds.fieldValue("Name"), "renamed on the server");
    edit(ds, "G1", "Name", "local");
    // A pending change in the log makes refresh throw instead of rereading over it.
    EXPECT_THROW(ds.refresh(), DataSetError);
}

} // namespace
