/*
 * Checks the server's number-issuing calls: daily bill numbers per bill kind, a monthly goods
 * number, per-shop codes, and chain-wide operator and role IDs. The tests fix the server clock
 * with setServerTime, call through the admin connection, and build expected strings from the
 * prefix stored in Sys_BillNo. A bill number is a two-character prefix, the three-character shop
 * code, a yyMMdd date and a serial of at least four digits. expectAllDistinct runs many sessions
 * in threads, optionally across two server processes on one database, and requires that no number
 * repeats and no call fails.
 */
#include "ServerTestBase.h"

#include <QDateTime>
#include <QSet>
#include <functional>
#include <thread>

using namespace leaf;
using namespace leaf::test;

namespace {

class NumberingTest : public ServerTest {
protected:
    // Returns the call's result as a string, which is empty when the result is null.
    QString call(const QString &method, const QVariantList &args = {})
    {
        return admin().call(method, args).result.toString();
    }
    QString prefixOf(int kind)
    {
        return scalar(QStringLiteral("SELECT Prefix FROM Sys_BillNo WHERE ID = ?"), { kind }).toString();
    }
};

TEST_P(NumberingTest, DailySerialStartsAtOneCountsUpAndRestartsAfterMidnight)
{
    // One minute before midnight, so a later step can cross the date.
    setServerTime(QDateTime(QDate(2031, 3, 5), QTime(23, 59, 0)));
    const QString prefix = prefixOf(5);
    // ADate is ignored: the date comes from the server's clock.
    const QString first = call(QStringLiteral("GetSaleBillNo"), { QStringLiteral("001"), QDateTime(QDate(1999, 1, 1), QTime(0, 0)) });
    // Serial 1 on the first call of the day: 15 characters = 2 prefix + 3 shop + 6 date (310305) +
    // 4 serial.
    EXPECT_EQ(first, prefix + QStringLiteral("0013103050001"));
    EXPECT_EQ(first.size(), 15);
    EXPECT_EQ(first.mid(2, 3), QStringLiteral("001"));
    // The serial is shared by all shops of one kind, so shop 002 gets 0002.
    EXPECT_EQ(call(QStringLiteral("GetSaleBillNo"), { QStringLiteral("002"), QDateTime() }), prefix + QStringLiteral("0023103050002"));
    // The counter row stores the day of its current serial, at midnight.
    EXPECT_EQ(scalar(QStringLiteral("SELECT BillDate FROM Sys_BillNo WHERE ID = 5")).toDateTime(),
              QDateTime(QDate(2031, 3, 5), QTime(0, 0)));

    // After midnight the serial restarts at 0001.
    setServerTime(QDateTime(QDate(2031, 3, 6), QTime(0, 0, 30)));
    EXPECT_EQ(call(QStringLiteral("GetSaleBillNo"), { QStringLiteral("001"), QDateTime(QDate(2040, 1, 1), QTime(0, 0)) }),
              prefix + QStringLiteral("0013103060001"));
}

TEST_P(NumberingTest, EveryBillKindHasItsCounterAndSerialsPastNineThousandNineHundredNinetyNineKeepAllDigits)
{
    setServerTime(QDateTime(QDate(2031, 4, 1), QTime(9, 0)));
    const std::pair<const char *, int> kinds[] = {
        { "GetStockBillNo", 1 }, { "GetDispatchBillNo", 2 }, { "GetBackStockBillNo", 3 }, { "GetSaleBillNo", 5 },
        { "GetBackSaleBillNo", 6 }, { "GetPayOutBillNo", 7 }, { "GetCheckStockBillNo", 8 }, { "GetFixBillNo", 9 },
        { "GetPrelibationBillNo", 11 }, { "GetBankFetchBillNo", 12 }, { "GetIncomeBillNo", 13 }, { "GetPackBillNo", 14 },
        { "GetMixBillNo", 15 }, { "GetGoodsInilBillNo", 17 },
    };
    QSet<QString> prefixes;
    for (const auto &[method, id] : kinds) {
        const QString no = call(QString::fromLatin1(method), { QStringLiteral("003"), QDateTime::currentDateTime() });
        // Each kind's first number of the day has serial 0001, so each kind keeps its own counter.
        EXPECT_EQ(no, prefixOf(id) + QStringLiteral("0033104010001")) << method;
        prefixes.insert(prefixOf(id));
    }
    EXPECT_EQ(prefixes.size(), int(std::size(kinds))) << "every kind needs a prefix of its own";

    // After 9999 the next serial is 10000, printed in full, which makes the number 16 characters
    // long.
    admin().exec(QStringLiteral("UPDATE Sys_BillNo SET Sn = 9999 WHERE ID = 7"));
    EXPECT_EQ(call(QStringLiteral("GetPayOutBillNo"), { QStringLiteral("003"), QDateTime() }), prefixOf(7) + QStringLiteral("00331040110000"));
}

TEST_P(NumberingTest, MissingCounterRowGivesAnEmptyNumber)
{
    admin().exec(QStringLiteral("DELETE FROM Sys_BillNo WHERE ID = 6"));
    // Without its Sys_BillNo row the call returns an empty string, not an error.
    EXPECT_EQ(call(QStringLiteral("GetBackSaleBillNo"), { QStringLiteral("001"), QDateTime() }), QString());
}

TEST_P(NumberingTest, GoodsNumbersShareOneMonthlySerialAcrossKinds)
{
    setServerTime(QDateTime(QDate(2031, 5, 31), QTime(12, 0)));
    // A goods number is the kind digit, yyMM (3105) and a five-digit serial. The serial continues
    // across kinds (00002 for kind 1) and restarts at 00001 in a new month.
    const QString raw = call(QStringLiteral("GetGoodsNo"), { QStringLiteral("0") });
    EXPECT_EQ(raw, QStringLiteral("0310500001"));
    EXPECT_EQ(call(QStringLiteral("GetGoodsNo"), { QStringLiteral("1") }), QStringLiteral("1310500002"));
    setServerTime(QDateTime(QDate(2031, 6, 1), QTime(0, 0, 1)));
    EXPECT_EQ(call(QStringLiteral("GetGoodsNo"), { QStringLiteral("2") }), QStringLiteral("2310600001"));
}

TEST_P(NumberingTest, ShopCodesComeFromStoredAndIssuedMaxima)
{
    // Shop 007 has no employee yet.
    EXPECT_EQ(call(QStringLiteral("GetEmployeeNo"), { QStringLiteral("007") }), QStringLiteral("00701"));
    admin().exec(QStringLiteral("INSERT INTO Employees (EmployeeId, EmployeeName, ShopCode, UseFlag) VALUES ('00707', 'x', '007', 1)"));
    EXPECT_EQ(call(QStringLiteral("GetEmployeeNo"), { QStringLiteral("007") }), QStringLiteral("00708"));
    // Issued and not yet stored still counts as taken.
    EXPECT_EQ(call(QStringLiteral("GetEmployeeNo"), { QStringLiteral("007") }), QStringLiteral("00709"));

    const char *kinds[] = { "GetProviderNo", "GetCardTypeNo", "GetPayWiseNo", "GetDutyNo" };
    // Each of these code kinds starts at 01 for shop 008 and counts up on its own.
    for (const char *method : kinds) {
        EXPECT_EQ(call(QString::fromLatin1(method), { QStringLiteral("008") }), QStringLiteral("00801")) << method;
        EXPECT_EQ(call(QString::fromLatin1(method), { QStringLiteral("008") }), QStringLiteral("00802")) << method;
    }
}

TEST_P(NumberingTest, AShopWhoseNinetyNineCodesAreUsedGetsAnErrorNotAnotherShopsCode)
{
    // With 00998 stored and 00999 issued, no two-digit suffix remains. The next call must fail
    // rather than roll over into 01000, which has shop code 010.
    admin().exec(QStringLiteral("INSERT INTO CT_Duty (Code, Name, UseFlag) VALUES ('00998', 'a', 1)"));
    EXPECT_EQ(call(QStringLiteral("GetDutyNo"), { QStringLiteral("009") }), QStringLiteral("00999"));
    EXPECT_THROW(call(QStringLiteral("GetDutyNo"), { QStringLiteral("009") }), RemoteError);
    EXPECT_TRUE(scalar(QStringLiteral("SELECT Code FROM CT_Duty WHERE Code = '01000'")).isNull());
}

TEST_P(NumberingTest, NonDecimalMaximumFailsTheCall)
{
    // The stored maximum 010AB cannot be read as a number, and the error must name it.
    admin().exec(QStringLiteral("INSERT INTO CT_CardType (Code, Name, UseFlag) VALUES ('010AB', 'odd', 1)"));
    try {
        call(QStringLiteral("GetCardTypeNo"), { QStringLiteral("010") });
        FAIL() << "expected an error";
    } catch (const RemoteError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("010AB"))) << e.message().toStdString();
    }
}

TEST_P(NumberingTest, OperatorAndRoleCodesAreChainWide)
{
    // Operator IDs are five digits above the current maximum, whatever the shop argument, and
    // consecutive calls differ by one.
    const qint64 maxOperator = scalar(QStringLiteral("SELECT max(OperCode) FROM Operator")).toString().toLongLong();
    const QString first = call(QStringLiteral("GetOperatorID"), { QStringLiteral("555") });
    EXPECT_EQ(first.size(), 5);
    EXPECT_GT(first.toLongLong(), maxOperator);
    EXPECT_EQ(call(QStringLiteral("GetOperatorID"), { QStringLiteral("001") }),
              QStringLiteral("%1").arg(first.toLongLong() + 1, 5, 10, QLatin1Char('0')));

    // Role IDs are plain integers above max(RightID) and also rise by one per call.
    const qint64 maxRole = scalar(QStringLiteral("SELECT max(RightID) FROM OperRight")).toLongLong();
    const qint64 role = call(QStringLiteral("GetRoleID")).toLongLong();
    EXPECT_GT(role, maxRole);
    EXPECT_EQ(call(QStringLiteral("GetRoleID")), QString::number(role + 1));
}

// Each session draws `rounds` times the numbers that `draw` asks for, all
// sessions at once; every number drawn must be new and no call may fail.
using Draw = std::function<QStringList(RemoteConnection &, int session)>;

// drawn has one list per session, so no two threads write the same list. A RemoteError becomes an
// "error:" entry that fails the later check. A session that cannot connect draws nothing, and
// count > 0 catches the case where none drew. The numbers are distinct exactly when the union's
// size equals the total count.
void expectAllDistinct(const QStringList &addresses, int sessions, int rounds, const Draw &draw)
{
    std::vector<QStringList> drawn(sessions);
    std::vector<std::thread> threads;
    for (int s = 0; s < sessions; ++s) {
        threads.emplace_back([&, s] {
            try {
                RemoteConnection c;
                // Sessions are spread round-robin over the given addresses.
                if (!c.connectTo(addresses[s % addresses.size()]))
                    return;
                c.login(QStringLiteral("Admin"), adminPassword());
                for (int i = 0; i < rounds; ++i)
                    drawn[s] += draw(c, s);
            } catch (const RemoteError &e) {
                drawn[s].append(QStringLiteral("error: ") + e.message());
            }
        });
    }
    for (auto &t : threads)
        t.join();
    QSet<QString> all;
    qsizetype count = 0;
    for (const QStringList &list : drawn) {
        for (const QString &n : list)
            EXPECT_FALSE(n.startsWith(QStringLiteral("error"))) << n.toStdString();
        all.unite(QSet<QString>(list.begin(), list.end()));
        count += list.size();
    }
    EXPECT_GT(count, 0);
    EXPECT_EQ(all.size(), count);
}

QString drawOne(RemoteConnection &c, const char *method, const QVariantList &args)
{
    return c.call(QString::fromLatin1(method), args).result.toString();
}

TEST_P(NumberingTest, ManySessionsNeverDrawTheSameNumber)
{
    // 16 sessions × 25 rounds × 2 numbers = 800 draws. Provider numbers use shops 020 to 027, so
    // two sessions share each shop's counter.
    expectAllDistinct({ server().address() }, 16, 25, [](RemoteConnection &c, int s) {
        return QStringList{ drawOne(c, "GetStockBillNo", { QStringLiteral("001"), QDateTime() }),
                            drawOne(c, "GetProviderNo", { QStringLiteral("0%1").arg(20 + s % 8) }) };
    });
}

TEST_P(NumberingTest, TwoServerProcessesOnOneDatabaseNeverIssueTheSameNumber)
{
    setServerTime(QDateTime::currentDateTime());
    QString error;
    // Starts a second process on the same database; start returns its port, and address(second)
    // gives its address.
    const quint16 second = server().start(&error, {});
    ASSERT_NE(second, 0) << error.toStdString();
    // 8 sessions alternate between the two processes, and each draws bill, operator and goods
    // numbers 25 times.
    expectAllDistinct({ server().address(), server().address(second) }, 8, 25, [](RemoteConnection &c, int) {
        return QStringList{ drawOne(c, "GetDispatchBillNo", { QStringLiteral("001"), QDateTime() }),
                            drawOne(c, "GetOperatorID", { QStringLiteral("001") }),
                            drawOne(c, "GetGoodsNo", { QStringLiteral("1") }) };
    });
}

LEAF_ON_BOTH_ENGINES(NumberingTest);

} // namespace
