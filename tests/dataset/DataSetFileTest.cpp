/*
 * Checks saving a ClientDataSet to a file and loading it back. Rows, the pending change log and
 * exact Money and date time values must survive, and an empty locally defined dataset must keep
 * its columns. Every bad file must fail with a DataSetError naming the path, leaving the loading
 * dataset as it was. Each test writes into its own temporary directory.
 */
#include "DataSetTestSupport.h"

#include <QFile>
#include <QTemporaryDir>

using namespace leaf;
using namespace leaf::test;

namespace {

class DataSetFileTest : public ::testing::Test {
protected:
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    void write(const QString &file, const QByteArray &bytes) const
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QTemporaryDir dir;
};

TEST_F(DataSetFileTest, RoundTripKeepsRowsPendingChangesAndExactValues)
{
    ClientDataSet ds;
    ds.setData(goodsPacket());
    edit(ds, "G1", "Price", money("0.0001"));
    edit(ds, "G1", "OperDate", when("2024-12-31 23:59:59.999"));
    edit(ds, "G2", "Name", "renamed");
    remove(ds, "G2");
    remove(ds, "G3");
    ds.append();
    ds.setFieldValue("GoodsID", "N1");
    ds.setFieldValue("Price", money("-123456789.9999"));
    ds.setFieldValue("Name", "碧螺春");
    ds.setFieldValue("Qty", 0.1);
    ds.post();
    edit(ds, "G4", "Qty", QVariant());
    ds.edit();
    ds.setFieldValue("Stocks", 5);   // a pending edit is posted before saving
    const QString file = path("checkStock001.cds");
    ds.saveToFile(file);
    // Taken after saving, so both include the Stocks edit that saving posted.
    const Delta delta = ds.delta();
    const DataPacket shown = ds.toPacket();

    ClientDataSet loaded;
    loaded.setIndexFieldNames("Name");   // the loader's own settings stay
    loaded.loadFromFile(file);
    EXPECT_EQ(loaded.delta(), delta);
    // Five changed rows: G1, G2, G3, N1 and G4, though three of them were changed twice.
    EXPECT_EQ(loaded.changeCount(), 5);
    EXPECT_EQ(loaded.toPacket(), shown);
    EXPECT_EQ(loaded.indexFieldNames(), "Name");
    ASSERT_TRUE(loaded.locate("GoodsID", "G1"));
    // 0.0001 is one Money unit and -123456789.9999 is -1234567899999 units, so no digit is lost.
    EXPECT_EQ(loaded.fieldByName("Price").asMoney().units(), 1);
    EXPECT_EQ(loaded.fieldValue("OperDate"), when("2024-12-31 23:59:59.999"));
    ASSERT_TRUE(loaded.locate("GoodsID", "N1"));
    EXPECT_EQ(loaded.fieldByName("Price").asMoney().units(), -1234567899999);
    EXPECT_EQ(loaded.fieldValue("Qty"), 0.1);

    // The values as read came along too.
    loaded.cancelUpdates();
    EXPECT_EQ(loaded.toPacket(), goodsPacket());

    // Changes made after loading continue the same log.
    ClientDataSet again;
    again.loadFromFile(file);
    // The log carries on: N2 is the sixth change and the last delta row.
    add(again, "N2", "later");
    EXPECT_EQ(again.delta().rows.last().current.at(0), "N2");
    EXPECT_EQ(again.changeCount(), 6);
}

TEST_F(DataSetFileTest, LocallyDefinedListKeepsItsShapeEvenEmpty)
{
    ClientDataSet list;
    list.defineField("AppServerIP", FieldType::Text);
    list.defineField("Id", FieldType::Integer);
    list.createDataSet();
    const QString file = path("Config.cds");
    // The column definitions are saved with no rows, so loading gives an active, empty dataset
    // with the same columns.
    list.saveToFile(file);

    ClientDataSet loaded;
    loaded.loadFromFile(file);
    EXPECT_TRUE(loaded.isActive());
    EXPECT_TRUE(loaded.isEmpty());
    EXPECT_EQ(loaded.columns(), list.columns());
    loaded.append();
    loaded.setFieldValue("AppServerIP", "10.0.0.5:2211");
    loaded.setFieldValue("Id", 1);
    loaded.post();
    loaded.saveToFile(file);
    list.loadFromFile(file);
    EXPECT_EQ(list.toPacket(), loaded.toPacket());
    // The appended row is still a pending change after the round trip.
    EXPECT_EQ(list.changeCount(), 1);
}

TEST_F(DataSetFileTest, MissingOrDamagedFilesAreClearErrorsAndLeaveTheDataSet)
{
    ClientDataSet good;
    good.setData(goodsPacket());
    const QString file = path("good.cds");
    good.saveToFile(file);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();

    QByteArray newer = bytes;
    // A good file with byte 9 set to 2 must be refused with a message naming version 2.
    newer[9] = 2;

    struct Case {
        const char *name;
        QByteArray content;   // empty: no file at all
        const char *says;
    };
    // The short case has five bytes only; the garbled case keeps the first ten bytes of a good
    // file and fills the rest with junk.
    const QList<Case> cases = {
        {"missing.cds", {}, "Cannot open"},
        {"text.cds", "AppServerIP,Id\n127.0.0.1,1\n", "not a dataset file"},
        {"short.cds", bytes.left(5), "not a dataset file"},
        {"truncated.cds", bytes.left(bytes.size() / 2), "damaged"},
        {"newer.cds", newer, "version 2"},
        {"garbled.cds", bytes.left(10) + QByteArray(40, '\x9f'), "damaged"},
    };
    ClientDataSet ds;
    ds.setData(goodsPacket());
    edit(ds, "G1", "Name", "kept");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(c.name);
        if (!c.content.isEmpty())
            write(file, c.content);
        try {
            ds.loadFromFile(file);
            ADD_FAILURE() << "loaded";
        } catch (const DataSetError &e) {
            EXPECT_TRUE(e.message().contains(file)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.says))) << e.message().toStdString();
        }
        // After each failed load the dataset keeps its one pending edit and four rows.
        EXPECT_EQ(ds.changeCount(), 1);
        EXPECT_EQ(ds.recordCount(), 4);
    }
    // Saving into a folder that does not exist throws.
    EXPECT_THROW(ds.saveToFile(path("no/such/folder/x.cds")), DataSetError);
}

} // namespace
