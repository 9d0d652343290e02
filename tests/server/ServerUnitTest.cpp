/*
 * Unit tests of two server helpers that need no running server: address matching when a client
 * logs out of ConnectionList, and table-name extraction by firstTableOf.
 */
#include "ConnectionList.h"
#include "StatementRunner.h"

#include <gtest/gtest.h>

using namespace leaf::server;

TEST(ConnectionList, LogoutRemovesTheFirstLineOfExactlyThatAddress)
{
    ConnectionList list;
    const QDateTime now = QDateTime::currentDateTime();
    list.clientLogin(QStringLiteral("10.0.0.12"), QStringLiteral("二店"), now);
    list.clientLogin(QStringLiteral("10.0.0.1"), QStringLiteral("总店"), now);
    list.clientLogin(QStringLiteral("10.0.0.1"), QStringLiteral("总店"), now.addSecs(1));

    // The list holds three lines, and the first address begins with the second, so a prefix match
    // would wrongly remove the first line. The exact match removes the earlier of the two equal
    // lines and leaves the one logged in a second later.
    list.clientLogout(QStringLiteral("10.0.0.1"));
    ASSERT_EQ(list.entries().size(), 2);
    EXPECT_EQ(list.entries()[0].address, QStringLiteral("10.0.0.12"));
    EXPECT_EQ(list.entries()[1].loginTime, now.addSecs(1));

    list.clientLogout(QStringLiteral("10.0.0.1"));
    list.clientLogout(QStringLiteral("10.0.0.1"));   // nothing left to remove
    ASSERT_EQ(list.entries().size(), 1);
    EXPECT_EQ(list.entries()[0].address, QStringLiteral("10.0.0.12"));
}

TEST(StatementRunner, FirstTableOfAStatement)
{
    // The cases cover mixed case, double spaces, a newline after FROM, INSERT, UPDATE, and a
    // statement with no table, which must yield an empty string.
    const std::pair<const char *, const char *> cases[] = {
        { "select * from Goods where ShopCode = ?", "Goods" },
        { "SELECT a.*, b.X FROM  SaleBill a JOIN StockLog b ON a.BillNo=b.BillNo", "SaleBill" },
        { "select c.* , 'x' as Note from\nCustomers c", "Customers" },
        { "insert into Account (AccountID) values (?)", "Account" },
        { "update Sys_BillNo set Sn = 1", "Sys_BillNo" },
        { "select 1", "" },
    };
    for (const auto &[sql, table] : cases)
        EXPECT_EQ(firstTableOf(QString::fromLatin1(sql)), QString::fromLatin1(table)) << sql;
}
