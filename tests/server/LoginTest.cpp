/*
 * Checks the server's login procedure and the account calls around it, on the engines of
 * LEAF_ON_BOTH_ENGINES. SetUp recreates operators with codes starting with 9 and a role 901,
 * storing each password as the MD5 hex of "pw-" plus the operator name. The tests log in through
 * fresh RemoteConnection objects and read the result code and out values. The result codes here
 * are 0 success, 1 unknown user, 2 wrong password, 3 disabled operator and 4 missing role. Other
 * tests check that an unauthenticated connection gets nothing but login, and exercise DelRole,
 * DelOperator and two session calls.
 */
#include "ServerTestBase.h"

#include "md5/Md5.h"

using namespace leaf;
using namespace leaf::test;

namespace {

// Hex MD5 of the password, the form written into OperPwd.
QString digest(const QString &password)
{
    return common::MD5Print(common::MD5String(password));
}

class LoginTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        // ServerTest::SetUp may mark the test skipped, and then no setup statements run.
        if (IsSkipped())
            return;
        // Operators for the login cases; each test run starts clean.
        admin().exec(QStringLiteral("DELETE FROM Operator WHERE OperCode LIKE '9%'"));
        // Role 901's rights string has 1 at positions 1 and 2 and 0 in the other 48.
        admin().exec(QStringLiteral("DELETE FROM OperRight WHERE RightID >= 900"));
        admin().exec(QStringLiteral("INSERT INTO OperRight (RightID, RightName, RightPic) VALUES (901, 'r', ?)"),
                     { QStringLiteral("11") + QString(48, u'0') });
        // The operators are: clerk (active, role 901, extra rights 0001); gone (disabled); norole
        // (role 999, which has no OperRight row); nowhere (shop X9Z and employee nobody).
        addOperator(QStringLiteral("90001"), QStringLiteral("clerk"), 1, 901, QStringLiteral("0001"), QStringLiteral("001"), QStringLiteral("00101"));
        addOperator(QStringLiteral("90002"), QStringLiteral("gone"), 0, 901, QString(), QStringLiteral("001"), QString());
        addOperator(QStringLiteral("90003"), QStringLiteral("norole"), 1, 999, QString(), QStringLiteral("001"), QString());
        addOperator(QStringLiteral("90004"), QStringLiteral("nowhere"), 1, 901, QString(), QStringLiteral("X9Z"), QStringLiteral("nobody"));
    }

    void addOperator(const QString &code, const QString &name, int useFlag, int role, const QString &extra,
                     const QString &shop, const QString &employee)
    {
        // Superior is fixed at 0, which the success test reads back as ASuperior.
        admin().exec(QStringLiteral("INSERT INTO Operator (OperCode, OperName, OperPwd, RightID, RightEx, UseFlag, ShopCode, EmployeeNo, Superior) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                     { code, name, digest(QStringLiteral("pw-") + name), role, extra, useFlag, shop, employee });
    }

    // Each login opens its own connection, so no session state carries between cases.
    CallResult login(const QString &name, const QString &password)
    {
        RemoteConnection c;
        EXPECT_TRUE(c.connectTo(server().address()));
        return c.login(name, password);
    }
};

TEST_P(LoginTest, ResultCodes)
{
    struct Case { const char *name; const char *password; int result; };
    const Case cases[] = {
        { "nosuchuser", "x", 1 },
        { "clerk", "wrong", 2 },
        { "gone", "wrong", 3 },      // disabled wins over a wrong password
        { "gone", "pw-gone", 3 },
        { "norole", "pw-norole", 4 },
        { "clerk", "pw-clerk", 0 },
    };
    for (const Case &c : cases) {
        const CallResult r = login(QString::fromUtf8(c.name), QString::fromUtf8(c.password));
        EXPECT_EQ(r.result.toInt(), c.result) << c.name << "/" << c.password;
        // After a failed login no user code is returned. Code 4 is left out of this check.
        if (c.result != 0 && c.result != 4) {
            EXPECT_EQ(r.out(QStringLiteral("AUserCode")).toString(), QString()) << c.name;
        }
    }
}

TEST_P(LoginTest, SuccessFillsOutValuesAndMergesRightsByOr)
{
    const CallResult r = login(QStringLiteral("clerk"), QStringLiteral("pw-clerk"));
    ASSERT_EQ(r.result.toInt(), 0);
    EXPECT_EQ(r.out(QStringLiteral("AUserCode")).toString(), QStringLiteral("90001"));
    EXPECT_EQ(r.out(QStringLiteral("AShopCode")).toString(), QStringLiteral("001"));
    EXPECT_EQ(r.out(QStringLiteral("AShopName")).toString(),
              scalar(QStringLiteral("SELECT ShopName FROM ShopInfo WHERE ShopId = '001'")).toString().trimmed());
    EXPECT_EQ(r.out(QStringLiteral("AUserName")).toString(),
              scalar(QStringLiteral("SELECT EmployeeName FROM Employees WHERE EmployeeId = '00101'")).toString().trimmed());
    EXPECT_EQ(r.out(QStringLiteral("ASuperior")).toInt(), 0);
    // Role 1 at positions 1 and 2, extra rights 1 at position 4.
    EXPECT_EQ(r.out(QStringLiteral("ARightPic")).toString(), QStringLiteral("1101") + QString(46, u'0'));
}

TEST_P(LoginTest, UnknownShopIsHeadOfficeAndUnknownEmployeeHasNoName)
{
    const CallResult r = login(QStringLiteral("nowhere"), QStringLiteral("pw-nowhere"));
    ASSERT_EQ(r.result.toInt(), 0);
    // An unknown shop falls back to the fixed head-office name, and an unknown employee gives an
    // empty user name.
    EXPECT_EQ(r.out(QStringLiteral("AShopName")).toString(), QStringLiteral("总店"));
    EXPECT_EQ(r.out(QStringLiteral("AUserName")).toString(), QString());
}

TEST_P(LoginTest, HostileLoginNameIsOnlyAName)
{
    // The quotes must count as part of the name, so the result is 1 (no such user).
    const CallResult r = login(QStringLiteral("x' OR '1'='1"), QStringLiteral("' OR '1'='1"));
    EXPECT_EQ(r.result.toInt(), 1);
}

TEST_P(LoginTest, NothingButTheLoginIsServedBeforeALoginSucceeds)
{
    RemoteConnection c;
    ASSERT_TRUE(c.connectTo(server().address()));
    // Queries, calls and exec are refused until a login succeeds, and a failed login (result 2)
    // does not unlock them.
    EXPECT_THROW(c.query(QStringLiteral("SELECT * FROM Operator")), RemoteError);
    EXPECT_THROW(c.call(QStringLiteral("GetSaleBillNo"), { QStringLiteral("001"), QDateTime() }), RemoteError);
    EXPECT_EQ(c.login(QStringLiteral("clerk"), QStringLiteral("wrong")).result.toInt(), 2);
    EXPECT_THROW(c.exec(QStringLiteral("DELETE FROM Operator")), RemoteError);
    ASSERT_EQ(c.login(QStringLiteral("clerk"), QStringLiteral("pw-clerk")).result.toInt(), 0);
    EXPECT_FALSE(c.query(QStringLiteral("SELECT OperCode FROM Operator")).rows.isEmpty());
}

TEST_P(LoginTest, DelRoleAndDelOperator)
{
    // DelRole returns true for a role with no row (777) and for an existing one, which it removes.
    // A non-numeric ID returns false.
    EXPECT_TRUE(admin().call(QStringLiteral("DelRole"), { QStringLiteral("777") }).result.toBool());
    EXPECT_TRUE(admin().call(QStringLiteral("DelRole"), { QStringLiteral("901") }).result.toBool());
    EXPECT_TRUE(scalar(QStringLiteral("SELECT RightID FROM OperRight WHERE RightID = 901")).isNull());
    EXPECT_FALSE(admin().call(QStringLiteral("DelRole"), { QStringLiteral("abc") }).result.toBool());

    // DelOperator sets UseFlag to 0 instead of removing the row, so the next login gets 3.
    EXPECT_TRUE(admin().call(QStringLiteral("DelOperator"), { QStringLiteral("90001") }).result.toBool());
    EXPECT_EQ(scalar(QStringLiteral("SELECT UseFlag FROM Operator WHERE OperCode = '90001'")).toInt(), 0);
    EXPECT_EQ(login(QStringLiteral("clerk"), QStringLiteral("pw-clerk")).result.toInt(), 3);
}

TEST_P(LoginTest, GetSysTimeAndSessionList)
{
    const QDateTime t = admin().call(QStringLiteral("GetSysTime")).result.toDateTime();
    EXPECT_TRUE(t.isValid());
    EXPECT_TRUE(admin().call(QStringLiteral("ClientLogin"), { QStringLiteral("001"), QStringLiteral("10.0.0.1"), QStringLiteral("总店") }).result.toBool());
    EXPECT_NO_THROW(admin().call(QStringLiteral("ClientLogOut"), { QStringLiteral("001"), QStringLiteral("10.0.0.1") }));
}

LEAF_ON_BOTH_ENGINES(LoginTest);

} // namespace
