/*
 * Runs the leafsetup installer for SQLite inside a temporary directory and checks the database
 * file and Config.ini it writes. `args` and `create` build the command line and environment, and
 * `withDatabase` opens the resulting file for checks. `addMarker` and `marker` plant and read back
 * one Provider row, which shows whether a later run replaced the database or left it alone.
 */
#include "SetupRun.h"

#include "db/Database.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace leaf::test {
namespace {

const QString Password = QStringLiteral("Tea-Pass-1");

class LeafsetupSqlite : public ::testing::Test {
protected:
    // The database sits under a "data" subdirectory and the config under "cfg", both inside the
    // test's temporary directory.
    QString dbFile() const { return QDir(dir.path()).filePath("data/Leafhall.db"); }
    QString configDir() const { return QDir(dir.path()).filePath("cfg"); }
    QString configFile() const { return QDir(configDir()).filePath("Config.ini"); }

    QStringList args(const QStringList &extra = {}) const
    {
        return QStringList{ "--create", "--engine", "sqlite", "--database", dbFile(), "--config-dir", configDir() }
               + extra;
    }

    SetupResult create(const QStringList &extra = {}, const QMap<QString, QString> &env = {})
    {
        // A first operator password is always supplied. The `env` argument can override it.
        QMap<QString, QString> e{ { "LEAF_FIRST_OPERATOR_PASSWORD", Password } };
        e.insert(env);
        return runLeafsetup(args(extra), e);
    }

    // Runs `check` on the created database.
    template<typename F>
    void withDatabase(F check)
    {
        db::DbSettings s;
        s.database = dbFile();
        QString error;
        {
            // The block ends the handle's life before the named connection is closed.
            QSqlDatabase db = db::openDatabase(s, "sqlite-setup-check", &error);
            ASSERT_TRUE(db.isValid()) << error.toStdString();
            check(db);
        }
        db::closeDatabase("sqlite-setup-check");
    }

    void addMarker()
    {
        withDatabase([](QSqlDatabase db) {
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec("INSERT INTO Provider (ProvidID, ProvidName) VALUES ('MARK01', 'marker')"));
        });
    }

    QString marker()
    {
        QString name;
        withDatabase([&](QSqlDatabase db) {
            const auto r = rows(db, "SELECT ProvidName FROM Provider WHERE ProvidID = 'MARK01'");
            // Returns an empty string when the marker row is absent, for example after the
            // database was replaced.
            name = r.isEmpty() ? QString() : r.first().first();
        });
        return name;
    }

    QTemporaryDir dir;
};

TEST_F(LeafsetupSqlite, CreatesTheSeededDatabaseAndConfig)
{
    // The password carries spaces at both ends, yet the login check below uses "Tea-Pass-2", so
    // the installer trims it.
    const SetupResult r = create({ "--first-operator", "Boss" }, { { "LEAF_FIRST_OPERATOR_PASSWORD", "  Tea-Pass-2 " } });
    ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
    EXPECT_TRUE(r.output.contains("SQL角本完成！"));
    EXPECT_TRUE(r.output.contains("测试连成功！"));
    // Progress is reported as "step 1/N" for some number of steps.
    EXPECT_TRUE(r.output.contains(QRegularExpression("step 1/\\d+")));
    EXPECT_FALSE(r.output.contains("Tea-Pass-2"));
    withDatabase([](QSqlDatabase db) {
        expectSeed(db, "Boss", "Tea-Pass-2");
        EXPECT_TRUE(rows(db, "SELECT * FROM Goods").isEmpty());
        // The head office is set up and taken live by its users.
        EXPECT_EQ(rows(db, "SELECT UseFlag FROM ShopInfo"), QList<QStringList>({ { "0" } }));
    });
    const auto ini = readIni(configFile());
    EXPECT_EQ(ini.value("setup.engine"), "sqlite");
    EXPECT_EQ(ini.value("setup.database"), dbFile());
    // SQLite needs no login, so no database password is written to the config.
    EXPECT_FALSE(ini.contains("setup.dbpassword"));
    expectOwnerOnly(configFile());
    // A completed run leaves no "<database>.new" file next to the database.
    EXPECT_FALSE(QFile::exists(dbFile() + ".new"));
}

TEST_F(LeafsetupSqlite, DemoDataIsReadyForSale)
{
    SetupResult r = create({ "--demo" }, { { "LEAF_DEMO_PASSWORD", "Demo-9" } });
    ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
    EXPECT_FALSE(r.output.contains("Demo-9"));
    withDatabase([](QSqlDatabase db) {
        expectSeed(db, "Admin", Password);
        expectDemo(db, "Demo-9");
    });
    // Without a demo password the demo operators take the first operator's.
    r = create({ "--demo" });
    ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
    withDatabase([](QSqlDatabase db) { expectDemo(db, Password); });
}

TEST_F(LeafsetupSqlite, RunningAgainReplacesTheDatabaseAndKeepsOtherSettings)
{
    ASSERT_EQ(create({ "--demo" }).exitCode, 0);
    addMarker();
    {
        QFile ini(configFile());
        ASSERT_TRUE(ini.open(QIODevice::Append));
        // Appends a section the installer does not own. The rerun must keep it.
        ini.write("[Server]\nPort=2110\n");
    }
    const SetupResult r = create();
    ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
    EXPECT_TRUE(marker().isEmpty());
    withDatabase([](QSqlDatabase db) {
        EXPECT_TRUE(rows(db, "SELECT * FROM Goods").isEmpty());
        // The marker and demo goods are gone, and only the single seeded operator remains.
        EXPECT_EQ(rows(db, "SELECT count(*) FROM Operator"), QList<QStringList>({ { "1" } }));
    });
    const auto ini = readIni(configFile());
    // INI keys are read back in lower case as "section.key".
    EXPECT_EQ(ini.value("server.port"), "2110");
    EXPECT_EQ(ini.value("setup.engine"), "sqlite");
}

TEST_F(LeafsetupSqlite, RefusedRunsChangeNothing)
{
    ASSERT_EQ(create().exitCode, 0);
    addMarker();
    QFile ini(configFile());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // The config is captured as raw bytes, so any rewrite by a refused run is detected, even one
    // with the same values.
    const QByteArray configBefore = ini.readAll();
    ini.close();

    const RefusedRun cases[] = {
        { "no operator password", {}, { { "LEAF_FIRST_OPERATOR_PASSWORD", "" } }, 2 },
        { "blank operator password", {}, { { "LEAF_FIRST_OPERATOR_PASSWORD", "   " } }, 2 },
        { "unknown engine", { "--engine", "oracle" }, {}, 2 },
        { "postgres options on sqlite", { "--admin-user", "sa" }, {}, 2 },
        { "unknown option", { "--force" }, {}, 2 },
        // Fails while loading: the demo already has an operator of that name.
        { "duplicate operator name", { "--demo", "--first-operator", "shouyin" }, {}, 1 },
    };
    for (const RefusedRun &c : cases) {
        QMap<QString, QString> env{ { "LEAF_FIRST_OPERATOR_PASSWORD", Password } };
        env.insert(c.env);
        const SetupResult r = runLeafsetup(args(c.extra), env);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name << ": " << r.output.toStdString();
        EXPECT_EQ(marker(), "marker") << c.name;
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
        EXPECT_EQ(ini.readAll(), configBefore) << c.name;
        ini.close();
        // A failed load must not leave a partial "<database>.new" file behind.
        EXPECT_FALSE(QFile::exists(dbFile() + ".new")) << c.name;
    }
}

} // namespace
} // namespace leaf::test
