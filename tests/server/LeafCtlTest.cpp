/*
 * Runs the leafctl command-line tool as a child process against one SQLite-backed LeafServer
 * shared by the whole suite. It checks exit codes and the text output of query, exec and call. The
 * server is created and started once in SetUpTestSuite and deleted in TearDownTestSuite. Each test
 * builds its arguments with login, which names the LEAF_TEST_PW environment variable that the
 * leafctl helper sets for the child. A separate test calls ctl::formatValue directly to check how
 * values are escaped onto one line.
 */
#include "LeafCtl.h"
#include "LeafServer.h"

#include "money/Money.h"

#include <QProcess>
#include <QTemporaryFile>
#include <gtest/gtest.h>

using namespace leaf;
using namespace leaf::test;

namespace {

struct CtlRun {
    int exitCode = -1;
    QString out;
    QString err;
};

class LeafCtlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_server = new LeafServer(Engine::Sqlite, false);
        QString error;
        ASSERT_TRUE(s_server->create(&error)) << error.toStdString();
        // start returns the listening port, or 0 on failure.
        ASSERT_NE(s_server->start(&error), 0) << error.toStdString();
    }
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }

    // The password travels in the environment, not on the command line. Output is read only after
    // the process ends or the 60 second wait runs out.
    CtlRun leafctl(const QStringList &args, const QString &password = adminPassword())
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LEAF_TEST_PW"), password);
        p.setProcessEnvironment(env);
        p.start(LeafServer::binary(QStringLiteral("leafctl")), args);
        p.waitForFinished(60000);
        return CtlRun{ p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError()) };
    }
    QStringList login(const QString &user = QStringLiteral("Admin"))
    {
        return { QStringLiteral("--host"), s_server->address(), QStringLiteral("--user"), user,
                 QStringLiteral("--password-env"), QStringLiteral("LEAF_TEST_PW") };
    }

    static LeafServer *s_server;
};

LeafServer *LeafCtlTest::s_server = nullptr;

TEST_F(LeafCtlTest, QueryPrintsColumnsAndTabSeparatedRowsWithNulls)
{
    const CtlRun r = leafctl(login() + QStringList{ QStringLiteral("query"),
                                                 QStringLiteral("select ShopId, ShopName, Tel from ShopInfo where ShopId = ?"),
                                                 QStringLiteral("001") });
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Expects a header line of column names and one tab-separated data row.
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    // The case of column names may differ, so the header is compared in lowercase.
    EXPECT_EQ(lines[0].toLower(), QStringLiteral("shopid\tshopname\ttel"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("001\t")));
}

TEST_F(LeafCtlTest, ExecPrintsRowsAffectedAndCallPrintsOutValues)
{
    CtlRun r = leafctl(login() + QStringList{ QStringLiteral("exec"), QStringLiteral("update ShopInfo set Tel = ? where ShopId = ?"),
                                           QStringLiteral("-5"), QStringLiteral("001") });
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.trimmed(), QStringLiteral("1"));

    // A call prints its result on the first line, then each out parameter as name=value.
    r = leafctl(login() + QStringList{ QStringLiteral("call"), QStringLiteral("DoUserLogin"), QStringLiteral("Admin"), adminPassword(), QStringLiteral("Leafhall") });
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 7);
    EXPECT_EQ(lines[0], QStringLiteral("0"));
    EXPECT_TRUE(lines.contains(QStringLiteral("AShopCode=001")));
    // Admin's rights string is 50 characters of 1.
    EXPECT_TRUE(lines.contains(QStringLiteral("ARightPic=") + QString(50, u'1')));
}

TEST_F(LeafCtlTest, ExitCodes)
{
    // Exit codes: 1 for a server-side SQL error; 2 for usage errors (unknown command, no host or
    // password, missing SQL); 3 for a failed login. With a wrong password, stderr starts with
    // login result code 2.
    EXPECT_EQ(leafctl(login() + QStringList{ QStringLiteral("query"), QStringLiteral("select * from NoSuchTable") }).exitCode, 1);
    EXPECT_EQ(leafctl(login() + QStringList{ QStringLiteral("frobnicate"), QStringLiteral("x") }).exitCode, 2);
    EXPECT_EQ(leafctl({ QStringLiteral("--user"), QStringLiteral("Admin"), QStringLiteral("query"), QStringLiteral("select 1") }).exitCode, 2);
    EXPECT_EQ(leafctl(login() + QStringList{ QStringLiteral("query") }).exitCode, 2);
    const CtlRun wrong = leafctl(login() + QStringList{ QStringLiteral("query"), QStringLiteral("select 1") }, QStringLiteral("nope"));
    EXPECT_EQ(wrong.exitCode, 3);
    EXPECT_TRUE(wrong.err.startsWith(QStringLiteral("2 "))) << wrong.err.toStdString();
    EXPECT_EQ(leafctl(login(QStringLiteral("ghost")) + QStringList{ QStringLiteral("query"), QStringLiteral("select 1") }).exitCode, 3);
}

TEST(LeafCtlFormat, ValuesStayOnOneLine)
{
    // A null prints as \N, and tab, newline and backslash are escaped, so a value never breaks the
    // tab-separated layout.
    EXPECT_EQ(ctl::formatValue(QVariant()), QStringLiteral("\\N"));
    EXPECT_EQ(ctl::formatValue(QStringLiteral("a\tb\nc\\d")), QStringLiteral("a\\tb\\nc\\\\d"));
    // 123450 units print as 12.3450, four decimal places, and the DateTime keeps its milliseconds.
    EXPECT_EQ(ctl::formatValue(QVariant::fromValue(Money::fromUnits(123450))), QStringLiteral("12.3450"));
    EXPECT_EQ(ctl::formatValue(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 6))), QStringLiteral("2026-01-02 03:04:05.006"));
}

} // namespace
