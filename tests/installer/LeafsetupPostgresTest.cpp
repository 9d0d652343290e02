/*
 * Runs the leafsetup installer against a PostgreSQL server named by LEAF_TEST_PG_* variables and
 * checks what it leaves behind. Each test gets a fresh database name and application login.
 * `create` passes the passwords through the environment and the remaining settings as arguments,
 * and `withDatabase` opens a connection to inspect the result. `TearDown` drops that database and
 * login afterwards. When LEAF_TEST_PG_HOST is unset, every test is skipped.
 */
#include "SetupRun.h"

#include "db/Database.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

namespace leaf::test {
namespace {

const QString Password = QStringLiteral("Tea-Pass-1");
// Quotes and a backslash: the login's password goes into a statement as a
// literal and must arrive unchanged.
const QString AppPassword = QStringLiteral("app'pw\\\"1");

// Runs on the private cluster of scripts/pg_test_cluster.sh when its
// LEAF_TEST_PG_* variables are set.
class LeafsetupPostgres : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariable("LEAF_TEST_PG_HOST").isEmpty())
            GTEST_SKIP() << "LEAF_TEST_PG_HOST is not set";
        // Ten hex characters of a brace-less, dash-less UUID give names that are plain identifiers
        // and differ between runs, so tests do not collide on a shared server.
        const QString id = QUuid::createUuid().toString(QUuid::Id128).left(10);
        database = "leafsetup_" + id;
        appUser = "leafsetup_app_" + id;
    }

    void TearDown() override
    {
        // A skipped test never set the name, so there is nothing to drop.
        if (database.isEmpty())
            return;
        withDatabase(admin("postgres"), [&](QSqlDatabase db) {
            QSqlQuery q(db);
            // FORCE ends any sessions still connected, since a plain drop fails while sessions
            // remain. The database goes before the role because the role cannot be dropped while
            // it still owns it.
            q.exec("DROP DATABASE IF EXISTS " + database + " WITH (FORCE)");
            q.exec("DROP ROLE IF EXISTS " + appUser);
        });
    }

    db::DbSettings admin(const QString &name) const
    {
        db::DbSettings s;
        s.engine = db::Engine::Postgres;
        s.database = name;
        s.host = qEnvironmentVariable("LEAF_TEST_PG_HOST");
        // An unset or non-numeric port becomes 0.
        s.port = qEnvironmentVariable("LEAF_TEST_PG_PORT").toInt();
        s.user = qEnvironmentVariable("LEAF_TEST_PG_USER");
        s.password = qEnvironmentVariable("LEAF_TEST_PG_PASSWORD");
        return s;
    }

    db::DbSettings application() const
    {
        db::DbSettings s = admin(database);
        s.user = appUser;
        s.password = AppPassword;
        return s;
    }

    QString configFile() const { return QDir(dir.path()).filePath("Config.ini"); }
    QString hostText() const
    {
        return qEnvironmentVariable("LEAF_TEST_PG_HOST") + ':' + qEnvironmentVariable("LEAF_TEST_PG_PORT");
    }

    SetupResult create(const QStringList &extra = {}, const QMap<QString, QString> &env = {})
    {
        QMap<QString, QString> e{ { "LEAF_FIRST_OPERATOR_PASSWORD", Password },
                                  { "LEAF_ADMIN_DB_PASSWORD", qEnvironmentVariable("LEAF_TEST_PG_PASSWORD") },
                                  { "LEAF_APP_DB_PASSWORD", AppPassword } };
        // `QMap::insert` with a map overwrites matching keys, so a test can replace a default, for
        // example with an empty password.
        e.insert(env);
        return runLeafsetup(QStringList{ "--create", "--engine", "postgres", "--host", hostText(), "--admin-user",
                                         qEnvironmentVariable("LEAF_TEST_PG_USER"), "--database", database,
                                         "--app-user", appUser, "--config-dir", dir.path() }
                                + extra,
                            e);
    }

    template<typename F>
    void withDatabase(const db::DbSettings &settings, F check)
    {
        QString error;
        {
            // The handle lives in its own block so it is destroyed before `closeDatabase` removes
            // the named connection. An `ASSERT` failure here returns only from this helper.
            QSqlDatabase db = db::openDatabase(settings, "pg-setup-check", &error);
            ASSERT_TRUE(db.isValid()) << error.toStdString();
            check(db);
        }
        db::closeDatabase("pg-setup-check");
    }

    QString database;
    QString appUser;
    QTemporaryDir dir;
};

TEST_F(LeafsetupPostgres, CreatesTheDatabaseWithItsOwnLogin)
{
    const SetupResult r = create({ "--demo" });
    ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
    EXPECT_TRUE(r.output.contains("测试连成功！"));
    // None of the three passwords may appear in the installer's output.
    for (const QString &secret : { Password, AppPassword, qEnvironmentVariable("LEAF_TEST_PG_PASSWORD") })
        EXPECT_FALSE(r.output.contains(secret));

    const auto ini = readIni(configFile());
    EXPECT_EQ(ini.value("setup.engine"), "postgres");
    EXPECT_EQ(ini.value("setup.database"), database);
    EXPECT_EQ(ini.value("setup.dbserverip"), hostText());
    EXPECT_EQ(ini.value("setup.dbuser"), appUser);
    // The application password must be read back byte for byte, quotes and backslash included.
    EXPECT_EQ(ini.value("setup.dbpassword"), AppPassword);
    expectOwnerOnly(configFile());

    // The application's login reads and writes the tables, exactly, and
    // cannot change the schema.
    withDatabase(application(), [](QSqlDatabase db) {
        expectSeed(db, "Admin", Password);
        expectDemo(db, Password);
        EXPECT_EQ(rows(db, "SELECT AccBlance, BillDate FROM AccTranLog WHERE Account = '00101'"),
                  QList<QStringList>({ { "1000.0000", "2024-01-01T00:00:00.000" } }));
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec("UPDATE Goods SET Stocks = Stocks - 1 WHERE ShopCode = '002'"));
        EXPECT_TRUE(q.exec("DELETE FROM SaleBill"));
        // The application login can change rows but is refused when it tries to create tables.
        EXPECT_FALSE(q.exec("CREATE TABLE Intruder (A INTEGER)"));
    });
}

TEST_F(LeafsetupPostgres, RunningAgainReplacesTheDatabaseWhileInUse)
{
    ASSERT_EQ(create({ "--demo" }).exitCode, 0);
    QString error;
    // This connection stays open as the application login while setup runs a second time. The
    // rerun must still replace the database under it.
    QSqlDatabase open = db::openDatabase(application(), "pg-setup-open", &error);
    ASSERT_TRUE(open.isValid()) << error.toStdString();
    {
        QSqlQuery q(open);
        ASSERT_TRUE(q.exec("INSERT INTO Provider (ProvidID, ProvidName) VALUES ('MARK01', 'marker')"));
    }
    const SetupResult r = create();
    // The handle is released before the named connection is closed, for the same reason as in
    // `withDatabase`.
    open = QSqlDatabase();
    db::closeDatabase("pg-setup-open");
    ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
    withDatabase(application(), [](QSqlDatabase db) {
        // The second run had no --demo, so the marker row and the demo goods are both gone, and
        // only the seed data remains.
        EXPECT_TRUE(rows(db, "SELECT * FROM Provider").isEmpty());
        EXPECT_TRUE(rows(db, "SELECT * FROM Goods").isEmpty());
        expectSeed(db, "Admin", Password);
    });
}

TEST_F(LeafsetupPostgres, RefusedRunsChangeNothing)
{
    ASSERT_EQ(create().exitCode, 0);
    withDatabase(application(), [](QSqlDatabase db) {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("INSERT INTO Provider (ProvidID, ProvidName) VALUES ('MARK01', 'marker')"));
    });
    // Exit code 2 marks runs refused because of their options or environment. The wrong
    // administrator password gives 1. In every case the earlier database must keep its marker row.
    const RefusedRun cases[] = {
        { "no application password", {}, { { "LEAF_APP_DB_PASSWORD", "" } }, 2 },
        { "no operator password", {}, { { "LEAF_FIRST_OPERATOR_PASSWORD", "" } }, 2 },
        { "database name that is not an identifier", { "--database", "x; DROP DATABASE postgres" }, {}, 2 },
        { "application login is the administrator", { "--app-user", qEnvironmentVariable("LEAF_TEST_PG_USER") }, {}, 2 },
        { "wrong administrator password", {}, { { "LEAF_ADMIN_DB_PASSWORD", "wrong" } }, 1 },
    };
    for (const RefusedRun &c : cases) {
        const SetupResult r = create(c.extra, c.env);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name << ": " << r.output.toStdString();
        EXPECT_FALSE(r.output.contains(AppPassword)) << c.name;
        withDatabase(application(), [&](QSqlDatabase db) {
            EXPECT_EQ(rows(db, "SELECT ProvidName FROM Provider"), QList<QStringList>({ { "marker" } })) << c.name;
        });
    }
}

} // namespace
} // namespace leaf::test
