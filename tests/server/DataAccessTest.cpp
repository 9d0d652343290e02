/*
 * Runs the server's data-access calls through the admin connection from ServerTest, on the engines
 * registered by LEAF_ON_BOTH_ENGINES. The tests cover reads through named providers or client SQL,
 * column typing of query results, exact Money and millisecond DateTime round trips, applying a
 * Delta of inserts, modifications and deletes, and Batch execution that undoes every step when one
 * step fails. Results are checked by re-reading through admin().read, admin().query or the base
 * class's scalar helper. The tests therefore rely on seeded rows for shop 001, Goods, Account and
 * Customers.
 */
#include "ServerTestBase.h"

#include "money/Money.h"

using namespace leaf;
using namespace leaf::test;

namespace {

class DataAccessTest : public ServerTest {
protected:
    // Parses a decimal literal into Money. A parse failure is recorded as a test failure, and the
    // default Money is returned.
    static Money money(const char *text)
    {
        Money m;
        EXPECT_TRUE(Money::fromString(QString::fromLatin1(text), &m));
        return m;
    }
};

TEST_P(DataAccessTest, ProvidersReadTheirTablesAndAcceptAClientStatement)
{
    // An empty statement reads the provider's own table. Finding the column as lowercase shopid
    // shows that column look-up ignores case.
    const DataPacket shops = admin().read(QStringLiteral("dspShop"), QString());
    EXPECT_GE(shops.indexOf(QStringLiteral("shopid")), 0) << "field look-up ignores case";
    EXPECT_FALSE(shops.rows.isEmpty());
    // An empty table still returns its column list.
    const DataPacket empty = admin().read(QStringLiteral("dspSaleBill"), QString());
    EXPECT_TRUE(empty.rows.isEmpty());
    EXPECT_GE(empty.indexOf(QStringLiteral("BillNo")), 0);
    // A client statement replaces the provider's query, with ? bound by position, so only the
    // selected column comes back.
    const DataPacket one = admin().read(QStringLiteral("dspShop"), QStringLiteral("select ShopName from ShopInfo where ShopId = ?"), { QStringLiteral("001") });
    EXPECT_EQ(one.columns.size(), 1);
    EXPECT_EQ(one.rows.size(), 1);

    // Three requests must raise RemoteError: an unknown provider, dspCommon with no statement, and
    // SQL against a missing table.
    EXPECT_THROW(admin().read(QStringLiteral("dspNoSuch"), QString()), RemoteError);
    EXPECT_THROW(admin().read(QStringLiteral("dspCommon"), QString()), RemoteError);
    EXPECT_THROW(admin().query(QStringLiteral("select * from NoSuchTable")), RemoteError);
}

TEST_P(DataAccessTest, AnAliasThatReusesAColumnNameIsTypedByItsValues)
{
    // The CASE result reuses the name IsProduct but holds strings. Its column must therefore be
    // typed Text from its values, not given the type of the Goods.IsProduct column.
    const DataPacket p = admin().query(QStringLiteral(
        "SELECT CASE IsProduct WHEN 0 THEN '毛茶' WHEN 1 THEN '净茶' ELSE '非茶叶' END AS IsProduct, "
        "IsProduct AS Kind, SalePrice FROM Goods WHERE ShopCode = '001' ORDER BY GoodsID"));
    ASSERT_FALSE(p.rows.isEmpty());
    EXPECT_EQ(p.columns[0].type, FieldType::Text);
    EXPECT_FALSE(p.rows[0][0].toString().isEmpty());
    // SalePrice keeps its stored Money type.
    EXPECT_EQ(p.columns[2].type, FieldType::Money);
}

TEST_P(DataAccessTest, MoneyIsExactAndDateTimesRoundTrip)
{
    const QDateTime when(QDate(2030, 12, 31), QTime(23, 59, 58, 123));
    // The amounts cover four decimal places, a negative fraction and an eleven-digit whole part.
    // Each must come back unchanged, with no rounding.
    const Money amounts[] = { money("12345678.9999"), money("0.0001"), money("-0.0005"), money("99999999999.9999") };
    int n = 0;
    for (const Money &m : amounts) {
        // The IDs M1 to M4 keep each amount in its own row, and M2 holds 0.0001.
        const QString id = QStringLiteral("M%1").arg(++n);
        admin().exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, Money, ShopCode, UseFlag) VALUES (?, 'm', ?, '001', 1)"),
                     { id, QVariant::fromValue(m) });
        const DataPacket p = admin().query(QStringLiteral("SELECT Money FROM Account WHERE AccountID = ?"), { id });
        ASSERT_EQ(p.columns[0].type, FieldType::Money);
        EXPECT_EQ(p.rows[0][0].value<Money>(), m) << m.toString().toStdString();
    }
    // Balances change in the database by exact steps.
    for (int i = 0; i < 10; ++i)
        admin().exec(QStringLiteral("UPDATE Account SET Money = Money + ? WHERE AccountID = 'M2'"), { QVariant::fromValue(money("0.1")) });
    // Ten database-side additions of 0.1 to 0.0001 must total exactly 1.0001.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Money FROM Account WHERE AccountID = 'M2'")).value<Money>(), money("1.0001"));

    // The timestamp carries milliseconds (123), which must survive the round trip.
    admin().exec(QStringLiteral("INSERT INTO SaleBill (BillNo, BillDate, ShopCode, SaleSum) VALUES ('T-DATE', ?, '001', ?)"),
                 { when, QVariant::fromValue(money("86.40")) });
    // A DateTime bound as a parameter must compare correctly with the stored value, so the row is
    // found by the >= midnight test.
    const DataPacket p = admin().query(QStringLiteral("SELECT BillDate FROM SaleBill WHERE BillNo = 'T-DATE' AND BillDate >= ?"),
                                       { QDateTime(QDate(2030, 12, 31), QTime(0, 0)) });
    ASSERT_EQ(p.rows.size(), 1);
    EXPECT_EQ(p.columns[0].type, FieldType::DateTime);
    EXPECT_EQ(p.rows[0][0].toDateTime(), when);
}

TEST_P(DataAccessTest, ApplyWritesOnlyTheStatementsTableAndFindsRowsByOriginalValuesWithNulls)
{
    // The statement adds a computed Note column that Customers lacks. Apply has to write the
    // provider's table while the Note value is set on every row.
    const QString sql = QStringLiteral("select c.*, 'extra' as Note from Customers c where CustomerId like 'AP%'");
    DataPacket p = admin().read(QStringLiteral("dspCustomer"), sql);
    Delta insert;
    insert.columns = p.columns;
    const int idCol = p.indexOf(QStringLiteral("CustomerId"));
    const int nameCol = p.indexOf(QStringLiteral("CustomerName"));
    const int telCol = p.indexOf(QStringLiteral("Tel"));
    const int noteCol = p.indexOf(QStringLiteral("Note"));
    const int birthCol = p.indexOf(QStringLiteral("Birthday"));
    // Three inserts. Tel and Birthday stay as null QVariants in their slots.
    for (const char *id : { "AP1", "AP2", "AP3" }) {
        QVariantList row(p.columns.size());
        row[idCol] = QString::fromLatin1(id);
        row[nameCol] = QStringLiteral("茶客");
        row[noteCol] = QStringLiteral("not a column of Customers");
        insert.rows.append(DeltaRow{ DeltaRow::Kind::Insert, {}, row });
    }
    ApplyResult r = admin().apply(QStringLiteral("dspCustomer"), sql, insert);
    // On failure the first error message is printed.
    EXPECT_EQ(r.errorCount, 0) << (r.errors.isEmpty() ? "" : r.errors[0].message.toStdString());

    p = admin().read(QStringLiteral("dspCustomer"), sql + QStringLiteral(" order by CustomerId"));
    ASSERT_EQ(p.rows.size(), 3);
    // The columns left unset were stored as null.
    EXPECT_TRUE(isNull(p.rows[0][telCol]));

    Delta changes;
    changes.columns = p.columns;
    QVariantList modified = p.rows[0];
    modified[telCol] = QStringLiteral("123");
    modified[birthCol] = QDateTime(QDate(1990, 1, 2), QTime(3, 4, 5));
    // The delta mixes a valid modify, a valid delete and a modify whose original values match no
    // row.
    changes.rows.append(DeltaRow{ DeltaRow::Kind::Modify, p.rows[0], modified });
    changes.rows.append(DeltaRow{ DeltaRow::Kind::Delete, p.rows[1], {} });
    QVariantList stale = p.rows[2];
    stale[nameCol] = QStringLiteral("someone else");   // no row has this original
    QVariantList staleNew = stale;
    staleNew[telCol] = QStringLiteral("999");
    changes.rows.append(DeltaRow{ DeltaRow::Kind::Modify, stale, staleNew });
    r = admin().apply(QStringLiteral("dspCustomer"), sql, changes);
    // There is exactly one error, at index 2 (the third delta row), while the first two rows still
    // took effect, as the next read shows.
    ASSERT_EQ(r.errorCount, 1);
    EXPECT_EQ(r.errors[0].row, 2);

    p = admin().read(QStringLiteral("dspCustomer"), sql + QStringLiteral(" order by CustomerId"));
    // AP2 is gone, AP1 has the new Tel and Birthday, and AP3 is unchanged with Tel still null.
    ASSERT_EQ(p.rows.size(), 2);
    EXPECT_EQ(p.rows[0][telCol].toString(), QStringLiteral("123"));
    EXPECT_EQ(p.rows[0][birthCol].toDateTime(), QDateTime(QDate(1990, 1, 2), QTime(3, 4, 5)));
    EXPECT_EQ(p.rows[1][idCol].toString(), QStringLiteral("AP3"));
    EXPECT_TRUE(isNull(p.rows[1][telCol]));

    // A row modified from its now-stored values (a datetime among them) is found again.
    Delta again;
    again.columns = p.columns;
    // The original values include the Birthday just stored and a null Tel, so the row lookup must
    // match a datetime and a null.
    QVariantList m2 = p.rows[0];
    m2[nameCol] = QStringLiteral("改名");
    again.rows.append(DeltaRow{ DeltaRow::Kind::Modify, p.rows[0], m2 });
    EXPECT_EQ(admin().apply(QStringLiteral("dspCustomer"), sql, again).errorCount, 0);
}

TEST_P(DataAccessTest, ABatchIsAllOrNothing)
{
    // The lowest account ID is used, so the test works with whatever accounts the seed data holds.
    const QString account = scalar(QStringLiteral("SELECT min(AccountID) AS AccountID FROM Account")).toString();
    const QString balanceSql = QStringLiteral("SELECT coalesce(Money,0) AS Money FROM Account WHERE AccountID = ?");
    const Money before = scalar(balanceSql, { account }).value<Money>();
    // The steps in order are: insert a bill, credit the account, log the new balance with INSERT
    // ... SELECT, draw a sale bill number, then insert the same bill number again.
    Batch batch;
    batch.execute(QStringLiteral("INSERT INTO SaleBill (BillNo, ShopCode, SaleSum, IsClose) VALUES ('T-BATCH', '001', ?, 1)"),
                  { QVariant::fromValue(money("10")) });
    batch.execute(QStringLiteral("UPDATE Account SET Money = coalesce(Money,0) + ? WHERE AccountID = ?"), { QVariant::fromValue(money("10")), account });
    batch.execute(QStringLiteral("INSERT INTO AccTranLog (Account, AccBlance, Money, BillNo, Type) "
                                 "SELECT AccountID, Money, ?, 'T-BATCH', 5 FROM Account WHERE AccountID = ?"),
                  { QVariant::fromValue(money("10")), account });
    batch.call(QStringLiteral("GetSaleBillNo"), { QStringLiteral("001"), QDateTime() });
    batch.execute(QStringLiteral("INSERT INTO SaleBill (BillNo, ShopCode) VALUES ('T-BATCH', '001')")); // duplicate key
    try {
        admin().batch(batch);
        FAIL() << "a duplicate bill number must fail the batch";
    } catch (const RemoteError &e) {
        // The duplicate insert is the fifth step, and the message must say so.
        EXPECT_TRUE(e.message().contains(QStringLiteral("5"))) << "the error names the step: " << e.message().toStdString();
    }
    // Nothing from the first four steps remains: no bill, no log row, and the balance is
    // unchanged.
    EXPECT_TRUE(scalar(QStringLiteral("SELECT BillNo FROM SaleBill WHERE BillNo = 'T-BATCH'")).isNull());
    EXPECT_TRUE(scalar(QStringLiteral("SELECT BillNo FROM AccTranLog WHERE BillNo = 'T-BATCH'")).isNull());
    EXPECT_EQ(scalar(balanceSql, { account }).value<Money>(), before);

    // A step that must change a row and finds none fails the batch too.
    Batch missing = batch;
    // Drops the duplicate insert and appends an update that must change exactly one row. Changing
    // none fails the whole batch, and the bill insert is undone.
    missing.steps.removeLast();
    missing.executeExpecting(1, QStringLiteral("UPDATE Account SET Money = Money + 1 WHERE AccountID = 'no-such-account'"));
    EXPECT_THROW(admin().batch(missing), RemoteError);
    EXPECT_TRUE(scalar(QStringLiteral("SELECT BillNo FROM SaleBill WHERE BillNo = 'T-BATCH'")).isNull());

    // Without the duplicate step, the four steps commit.
    batch.steps.removeLast();
    const BatchResult ok = admin().batch(batch);
    ASSERT_EQ(ok.stepResults.size(), 4);
    // stepResults has one value per step: the UPDATE's affected-row count is 1, and GetSaleBillNo
    // returns a 15-character bill number.
    EXPECT_EQ(ok.stepResults[1].toInt(), 1);
    EXPECT_EQ(ok.stepResults[3].toString().size(), 15);
    // The log row read the balance inside the batch after the credit, so it equals before plus 10.
    EXPECT_EQ(scalar(QStringLiteral("SELECT AccBlance FROM AccTranLog WHERE BillNo = 'T-BATCH'")).value<Money>(), before + money("10"));
}

LEAF_ON_BOTH_ENGINES(DataAccessTest);

} // namespace
