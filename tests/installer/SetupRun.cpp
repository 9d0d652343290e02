/*
 * Helpers shared by the installer tests. runLeafsetup starts the built setup program as a child
 * process and collects its merged output and exit code. The other functions check what a run left
 * behind: INI values, file permissions and the rows of a newly seeded database. rows turns any
 * query into lists of strings so expectSeed and expectDemo can compare whole result sets with
 * EXPECT_EQ, and a failed query records a test failure and yields no rows. expectDemo leaves out
 * operator 00101, the first operator that expectSeed checks.
 */
#include "SetupRun.h"

#include "SchemaCatalog.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace leaf::test {

SetupResult runLeafsetup(const QStringList &args, const QMap<QString, QString> &env)
{
    // Start from this process's environment and remove every LEAF_*PASSWORD variable, so a run
    // sees only the passwords the test passes in env.
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    for (const QString &key : e.keys())
        if (key.startsWith(QLatin1String("LEAF_")) && key.endsWith(QLatin1String("PASSWORD")))
            e.remove(key);
    // env is applied after the removal, so a test can still set a LEAF_*PASSWORD key itself. Its
    // entries replace inherited values of the same name.
    for (auto it = env.cbegin(); it != env.cend(); ++it)
        e.insert(it.key(), it.value());
    // The program folder is LEAF_BIN_DIR when that is set, otherwise ../bin next to the test
    // executable.
    const QString dir = qEnvironmentVariable("LEAF_BIN_DIR", QCoreApplication::applicationDirPath() + "/../bin");
    QProcess p;
    p.setProcessEnvironment(e);
    // Merged channels put stdout and stderr, interleaved, into the one output string.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QDir(dir).filePath(QStringLiteral("Leafsetup")), args);
    SetupResult r;
    // Waits up to 240000 ms. If the program has not finished by then, it is killed and reaped, and
    // the result keeps exitCode -1 with a short message in place of the program's output. A
    // program that fails to start also ends up in this branch, because waitForFinished returns
    // false when nothing is running.
    if (!p.waitForFinished(240000)) {
        p.kill();
        p.waitForFinished();
        r.output = QStringLiteral("Leafsetup did not finish: ") + p.errorString();
        return r;
    }
    r.output = QString::fromUtf8(p.readAll());
    // A crash is reported as -1 rather than whatever exitCode() holds after an abnormal exit.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

QString md5Upper(const QString &text)
{
    // Hashes the UTF-8 bytes and uppercases the hex digits, giving 32 characters. This is the form
    // expectSeed and expectDemo compare against Operator.OperPwd.
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex().toUpper());
}

QMap<QString, QString> readIni(const QString &fileName)
{
    QMap<QString, QString> values;
    QFile file(fileName);
    // A missing or unreadable file yields an empty map, not a test failure.
    if (!file.open(QIODevice::ReadOnly))
        return values;
    QString section;
    // Each line is trimmed, so CRLF ends and indentation do not matter. A "[Name]" line sets the
    // section in lower case. A line with "=" is stored as "section.key", with the key lower-cased
    // and the value kept as written. The value is everything after the first "=", so "a=b=c"
    // stores "b=c". Keys before any section come out as ".key", and a repeated key keeps its last
    // value.
    for (const QString &raw : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']'))
            section = line.mid(1, line.size() - 2).toLower();
        else if (line.contains(u'='))
            values.insert(section + u'.' + line.section(u'=', 0, 0).trimmed().toLower(), line.section(u'=', 1).trimmed());
    }
    return values;
}

void expectOwnerOnly(const QString &fileName)
{
    // Owner read and write must both be set, and no group or other bit may be set. Owner execute
    // is not checked either way.
    const QFile::Permissions p = QFile::permissions(fileName);
    EXPECT_TRUE(p.testFlag(QFile::ReadOwner) && p.testFlag(QFile::WriteOwner)) << fileName.toStdString();
    EXPECT_FALSE(p & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                      | QFile::ExeOther)) << fileName.toStdString();
}

// Each column goes through QVariant::toString. SQL NULL becomes the text "<null>", so it stays
// distinct from an empty string.
QList<QStringList> rows(QSqlDatabase db, const QString &sql)
{
    QList<QStringList> result;
    QSqlQuery q(db);
    // ADD_FAILURE marks the test failed but lets it go on, with an empty result.
    if (!q.exec(sql)) {
        ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return result;
    }
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < q.record().count(); ++i)
            row << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
        result << row;
    }
    return result;
}

// Returns the first column of the first row, or an empty string when there is no row, including
// when the query failed.
static QString one(QSqlDatabase db, const QString &sql)
{
    const auto r = rows(db, sql);
    return r.isEmpty() || r.first().isEmpty() ? QString() : r.first().first();
}

void expectSeed(QSqlDatabase db, const QString &name, const QString &password)
{
    // A SELECT with WHERE 1 = 0 returns no rows but fails if the table is missing. This checks
    // that every catalog table exists without reading any data.
    for (const QString &table : schema::SchemaCatalog::instance().tables()) {
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table))) << table.toStdString();
    }
    EXPECT_EQ(one(db, "SELECT Version FROM Sys_Version"), "1");

    // One counter per number kind, distinct two-letter prefixes, one "XS"
    // for the till's returns and none that equals the returns' own "TH".
    const auto counters = rows(db, "SELECT ID, Prefix, Sn FROM Sys_BillNo ORDER BY ID");
    QStringList ids;
    QSet<QString> prefixes;
    for (const auto &c : counters) {
        ids << c[0];
        prefixes << c[1];
        EXPECT_EQ(c[1].size(), 2) << c[1].toStdString();
        EXPECT_EQ(c[2], "0");
    }
    // The expected counter ids leave out 4, 10 and 16.
    EXPECT_EQ(ids, QStringList({ "0", "1", "2", "3", "5", "6", "7", "8", "9", "11", "12", "13", "14", "15", "17" }));
    // The set collapses duplicates, so equal sizes mean no two counters share a prefix.
    EXPECT_EQ(prefixes.size(), counters.size());
    EXPECT_EQ(one(db, "SELECT ID FROM Sys_BillNo WHERE Prefix = 'XS'"), "5");
    EXPECT_FALSE(prefixes.contains("TH"));

    // Function catalog: each group row (tag 0, two characters) before its
    // functions, whose ids begin with the group's and carry its name.
    const auto funcs = rows(db, "SELECT FuncID, FuncTag, FuncName, FuncDesc, UseFlag FROM Sys_Func");
    // The query has no ORDER BY, so rows are checked in the order the server returns them. group
    // and groupName hold the latest group row, and each following function row is checked against
    // it.
    QString group, groupName;
    QSet<int> tags;
    int groups = 0;
    for (const auto &f : funcs) {
        EXPECT_EQ(f[4], "1");
        if (f[1] == "0") {
            EXPECT_EQ(f[0].size(), 2);
            group = f[0];
            groupName = f[3];
            ++groups;
            continue;
        }
        EXPECT_GT(f[0].size(), 2);
        EXPECT_TRUE(f[0].startsWith(group)) << f[0].toStdString();
        EXPECT_EQ(f[3], groupName);
        EXPECT_FALSE(f[2].isEmpty());
        tags << f[1].toInt();
    }
    // The catalog must have seven groups, and its function tags must cover exactly 1 through 46.
    // Tag 46 is the one tag checked to appear on two rows.
    EXPECT_EQ(groups, 7);
    QSet<int> allTags;
    for (int t = 1; t <= 46; ++t)
        allTags << t;
    EXPECT_EQ(tags, allTags);
    EXPECT_EQ(one(db, "SELECT count(*) FROM Sys_Func WHERE FuncTag = 46"), "2");

    // Role 1's RightPic is fifty '1' characters, one per right. The seeded operator's RightEx is
    // fifty '0' characters.
    EXPECT_EQ(rows(db, "SELECT RightID, RightName, RightPic FROM OperRight WHERE RightID = 1"),
              QList<QStringList>({ { "1", "系统管理员", QString(50, u'1') } }));
    // The password is trimmed before hashing, so the test expects setup to drop blanks around the
    // given password.
    EXPECT_EQ(rows(db, "SELECT OperCode, OperPwd, RightID, RightEx, UseFlag, ShopCode, Superior, EmployeeNo "
                       "FROM Operator WHERE OperName = '" + name + "'"),
              QList<QStringList>({ { "00101", md5Upper(password.trimmed()), "1", QString(50, u'0'), "1", "001", "1",
                                     "001001" } }));
    EXPECT_EQ(one(db, "SELECT EmployeeName FROM Employees WHERE EmployeeId = '001001' AND OutDate > '2090-01-01'"),
              name);
    EXPECT_EQ(one(db, "SELECT ShopName FROM ShopInfo WHERE ShopId = '001'"), "总店");
    EXPECT_EQ(one(db, "SELECT count(*) FROM Account WHERE ShopCode = '001' AND AccountType = 0 AND UseFlag = 1"), "1");
    EXPECT_EQ(one(db, "SELECT count(*) FROM Sys_Param WHERE UseFlag = 1"), "1");
    EXPECT_EQ(one(db, "SELECT ID FROM Sys_RegInfo"), "1");
    EXPECT_EQ(one(db, "SELECT count(*) FROM GoodsSort WHERE UseFlag = 1 AND SortLevel = 3"), "8");
    // Every unit converts to a main unit that is a unit itself.
    EXPECT_EQ(one(db, "SELECT count(*) FROM CT_Unit WHERE MainUnit NOT IN (SELECT UnitName FROM CT_Unit)"), "0");
}

void expectDemo(QSqlDatabase db, const QString &demoPassword)
{
    // Exactly two active shops are expected, 001 and 002, and each is checked in the loop below.
    EXPECT_EQ(one(db, "SELECT count(*) FROM ShopInfo WHERE UseFlag = 1"), "2");
    for (const char *shop : { "001", "002" }) {
        const QString s = QString::fromLatin1(shop);
        // Per shop, goods with UseFlag below 255 must use six distinct IsProduct values. Some
        // GoodsID must appear on two or more rows, and some non-empty SaleCode must be shared by
        // two different goods.
        EXPECT_EQ(one(db, "SELECT count(DISTINCT IsProduct) FROM Goods WHERE UseFlag < 255 AND ShopCode = '" + s + "'"),
                  "6") << shop;
        EXPECT_FALSE(rows(db, "SELECT GoodsID FROM Goods WHERE ShopCode = '" + s +
                                  "' GROUP BY GoodsID HAVING count(*) >= 2").isEmpty()) << shop;
        EXPECT_FALSE(rows(db, "SELECT SaleCode FROM Goods WHERE ShopCode = '" + s +
                                  "' AND SaleCode <> '' GROUP BY SaleCode HAVING count(DISTINCT GoodsID) >= 2")
                         .isEmpty()) << shop;
        EXPECT_EQ(one(db, "SELECT count(*) FROM Account WHERE AccountType = 0 AND UseFlag = 1 AND ShopCode = '" + s + "'"),
                  "1") << shop;
    }
    // A card account with a fee and its limits.
    EXPECT_FALSE(rows(db, "SELECT AccountID FROM Account WHERE AccountType = 1 AND ShopCode = '002' AND Poundage > 0 "
                          "AND MinCharge > 0 AND MaxCharge > MinCharge").isEmpty());
    // Stock and balances agree with their opening movements.
    EXPECT_EQ(one(db, "SELECT count(*) FROM Goods G WHERE Stocks <> (SELECT sum(StockNum) FROM StockLog L "
                      "WHERE L.GoodsID = G.GoodsID AND L.UnitName = G.UnitName AND substr(L.BillNo, 3, 3) = G.ShopCode)"),
              "0");
    // coalesce counts an account with NULL Money and no log rows as agreeing.
    EXPECT_EQ(one(db, "SELECT count(*) FROM Account A WHERE coalesce(Money, 0) <> "
                      "coalesce((SELECT sum(Money) FROM AccTranLog L WHERE L.Account = A.AccountID), 0)"),
              "0");
    // Ordered by OperCode, the two demo operators must come in this order. Both are hashed from
    // demoPassword as given, without the trimming applied to the seeded operator.
    EXPECT_EQ(rows(db, "SELECT OperName, OperPwd, ShopCode FROM Operator WHERE OperCode <> '00101' ORDER BY OperCode"),
              QList<QStringList>({ { "shouyin", md5Upper(demoPassword), "002" },
                                   { "dianzhang", md5Upper(demoPassword), "002" } }));
    // Every operator's role and employee exist.
    EXPECT_EQ(one(db, "SELECT count(*) FROM Operator O WHERE NOT EXISTS (SELECT 1 FROM OperRight R WHERE R.RightID = "
                      "O.RightID) OR NOT EXISTS (SELECT 1 FROM Employees E WHERE E.EmployeeId = O.EmployeeNo)"),
              "0");
    EXPECT_EQ(one(db, "SELECT count(*) FROM Customers C WHERE NOT EXISTS (SELECT 1 FROM CT_CardType T "
                      "WHERE T.Code = C.CardType)"),
              "0");
    EXPECT_NE(one(db, "SELECT count(*) FROM Customers"), "0");
    EXPECT_NE(one(db, "SELECT count(*) FROM Provider"), "0");
}

} // namespace leaf::test
