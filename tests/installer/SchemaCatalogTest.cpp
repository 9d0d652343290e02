/*
 * Checks `SchemaCatalog`, the table and column description drawn from the schema script. The tests
 * cover case-insensitive name lookup, the value class of each column, column order and primary
 * keys. `fromScript` is exercised on a small script that uses each definition form the parser
 * accepts. The last test runs the real script batch by batch in an in-memory database and requires
 * the catalog's columns to match the created tables exactly.
 */
#include "SchemaCatalog.h"
#include "ScriptBatches.h"
#include "db/Database.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

using leaf::FieldType;
using leaf::schema::SchemaCatalog;

namespace {

TEST(SchemaCatalog, HoldsEveryTableOfTheSystem)
{
    const QStringList tables{
        "ShopInfo", "Employees", "CT_Duty", "Provider", "Customers", "tCustomerShop", "CT_CardType",
        "CT_PayWise", "CT_Unit", "GoodsSort", "Goods", "StockLog", "SaleBill", "SaleBackBill", "HSGoods",
        "HandSaleBill", "StockBatch", "StockBack", "DispatchBatch", "FixBill", "PackBill", "MixBill",
        "GoodsMakeup", "CheckStock", "CheckStockDetails", "Account", "AccTranLog", "Operator", "OperRight",
        "Sys_Func", "Sys_BillNo", "Sys_Param", "Sys_RegInfo",
        // the database's own bookkeeping: schema version, codes handed out
        "Sys_Version", "Sys_CodeIssued",
    };
    const SchemaCatalog &catalog = SchemaCatalog::instance();
    for (const QString &t : tables) {
        EXPECT_TRUE(catalog.hasTable(t)) << t.toStdString();
        // Lookup ignores case and returns the table name as the script spells it.
        EXPECT_EQ(catalog.canonicalTable(t.toUpper()), t);
    }
    // The catalog holds exactly these 35 tables and no more.
    EXPECT_EQ(catalog.tables().size(), tables.size());
    EXPECT_FALSE(catalog.hasTable("NoSuchTable"));
    EXPECT_TRUE(catalog.canonicalTable("NoSuchTable").isEmpty());
    // Surrounding spaces are trimmed before the lookup. An unknown name gives an empty string.
    EXPECT_EQ(catalog.canonicalTable(" ct_unit "), "CT_Unit");
}

TEST(SchemaCatalog, TypesColumnsByValueClass)
{
    struct Case { const char *table, *column; FieldType type; };
    // Types follow the declared value class, not the name: "InDate" is Text and "DateLimit" is
    // Integer. Unknown is returned for a missing column and for a missing table alike.
    const Case cases[] = {
        { "Goods", "CostPrice", FieldType::Money },
        { "goods", "costprice2", FieldType::Money },
        { "AccTranLog", "AccBlance", FieldType::Money },
        { "Employees", "BasicSalary", FieldType::Money },
        { "SaleBill", "BillDate", FieldType::DateTime },
        { "Sys_BillNo", "billdate", FieldType::DateTime },
        { "Goods", "Stocks", FieldType::Float },
        { "Goods", "Stocks1", FieldType::Float },
        { "Account", "Poundage", FieldType::Float },
        { "CT_CardType", "Discount", FieldType::Float },
        { "GOODS", "GOODSID", FieldType::Text },
        { "Employees", "InDate", FieldType::Text },
        { "StockLog", "CheckID", FieldType::Text },
        { "Operator", "OperPwd", FieldType::Text },
        { "StockLog", "BillTypeID", FieldType::Integer },
        { "Customers", "DateLimit", FieldType::Integer },
        { "Sys_BillNo", "Sn", FieldType::Integer },
        { "Goods", "NoSuchColumn", FieldType::Unknown },
        { "NoSuchTable", "Stocks", FieldType::Unknown },
    };
    const SchemaCatalog &catalog = SchemaCatalog::instance();
    for (const Case &c : cases)
        EXPECT_EQ(catalog.columnType(c.table, c.column), c.type) << c.table << "." << c.column;

    QStringList names;
    for (const auto &column : catalog.columns("sys_billno"))
        names << column.name;
    // Columns come back in script order.
    EXPECT_EQ(names, QStringList({ "ID", "Prefix", "PosCode", "BillDate", "Sn", "ReMark" }));
    EXPECT_EQ(catalog.primaryKey("Goods"), QStringList({ "GoodsID", "ShopCode", "UnitName" }));
    EXPECT_EQ(catalog.primaryKey("tCustomerShop"), QStringList({ "CustomerID", "ShopCode" }));
    // A table with no primary key gives an empty list, not an error.
    EXPECT_TRUE(catalog.primaryKey("AccTranLog").isEmpty());
}

TEST(SchemaCatalog, ParsesTheDefinitionForms)
{
    // The parser skips a comment that contains parentheses, splits batches on GO, and ignores
    // CREATE INDEX. It accepts lower-case CREATE TABLE and both inline and table-level PRIMARY
    // KEY.
    const auto catalog = SchemaCatalog::fromScript(QStringLiteral(
        "/* a comment, with (parentheses) */ CREATE TABLE A (\n"
        "  Id INTEGER NOT NULL PRIMARY KEY,\n"
        "  Price NUMERIC(19,4) DEFAULT 0,\n"
        "  Rate DOUBLE PRECISION,\n"
        "  Name VARCHAR(20),\n"
        "  At TIMESTAMP\n"
        ")\nGO\n"
        "CREATE INDEX IX_A ON A (Name)\nGO\n"
        "create table b (x text, y real, PRIMARY KEY (x, y))"));
    // Table names keep the script's own case, while lookups such as "a" and "B" below ignore it.
    EXPECT_EQ(catalog.tables(), QStringList({ "A", "b" }));
    const auto columns = catalog.columns("a");
    ASSERT_EQ(columns.size(), 5);
    EXPECT_TRUE(columns[0].primaryKey);
    EXPECT_TRUE(columns[0].notNull);
    // The declared SQL type is kept as written, including its precision, next to the value class
    // derived from it.
    EXPECT_EQ(columns[1].sqlType, "NUMERIC(19,4)");
    EXPECT_EQ(columns[1].type, FieldType::Money);
    EXPECT_EQ(columns[2].sqlType, "DOUBLE PRECISION");
    EXPECT_EQ(columns[2].type, FieldType::Float);
    EXPECT_EQ(columns[3].type, FieldType::Text);
    EXPECT_EQ(columns[4].type, FieldType::DateTime);
    EXPECT_EQ(catalog.primaryKey("B"), QStringList({ "x", "y" }));
    EXPECT_EQ(catalog.columns("b").size(), 2);
}

// The catalog must name exactly the columns the script creates.
TEST(SchemaCatalog, MatchesTheDatabaseTheScriptCreates)
{
    leaf::db::DbSettings settings;
    // ":memory:" gives a throwaway in-memory database that disappears when the connection closes.
    settings.database = QStringLiteral(":memory:");
    QString error;
    {
        QSqlDatabase db = leaf::db::openDatabase(settings, QStringLiteral("catalog-check"), &error);
        ASSERT_TRUE(db.isValid()) << error.toStdString();
        // The script runs one batch at a time, and the test stops at the first batch that fails.
        for (const QString &batch : leaf::schema::splitBatches(leaf::schema::schemaScript())) {
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(batch)) << batch.toStdString();
        }
        const SchemaCatalog &catalog = SchemaCatalog::instance();
        for (const QString &table : catalog.tables()) {
            QStringList expected;
            for (const auto &column : catalog.columns(table)) {
                expected << column.name;
                // Every column of the real schema must resolve to a known value class.
                EXPECT_NE(column.type, FieldType::Unknown) << table.toStdString() << "." << column.name.toStdString();
            }
            const QSqlRecord record = db.record(table);
            QStringList actual;
            for (int i = 0; i < record.count(); ++i)
                actual << record.fieldName(i);
            // Field names must match the catalog's in name and in order.
            EXPECT_EQ(actual, expected) << table.toStdString();
        }
    }
    leaf::db::closeDatabase(QStringLiteral("catalog-check"));
}

} // namespace
