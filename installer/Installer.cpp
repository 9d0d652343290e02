/*
 * Runs one installation in a fixed order: it picks a target by engine, creates an empty database,
 * runs the definition script, loads the seed and operator data, lets the target finish, writes the
 * server configuration and then tests the application's login. Failures before the configuration
 * is written call target->discard(), so no half-built database is left behind. Failures while
 * writing the configuration or during the login test only log and return 1, which leaves the
 * finished database in place. The script and the data each run in their own WriteTransaction on
 * the target's connection.
 */
#include "Installer.h"

#include "Operators.h"
#include "PostgresTarget.h"
#include "SchemaCatalog.h"
#include "ScriptBatches.h"
#include "SeedData.h"
#include "ServerConfig.h"
#include "SetupMessages.h"
#include "SqliteTarget.h"

#include <QSqlError>
#include <QSqlQuery>
#include <memory>

namespace leaf::setup {

namespace {

// Runs the definition script batch by batch in one transaction.
bool runScript(QSqlDatabase db, QTextStream &log, QString *error)
{
    // An empty text means the script resource could not be read.
    const QString script = schema::schemaScript();
    if (script.isEmpty()) {
        *error = QStringLiteral("the definition script is missing from this program");
        return false;
    }
    const QStringList batches = schema::splitBatches(script);
    db::WriteTransaction transaction(db);
    if (!transaction.isActive()) {
        *error = transaction.error();
        return false;
    }
    for (qsizetype i = 0; i < batches.size(); ++i) {
        // Steps count from 1: a script of 12 batches logs "step 1/12" through "step 12/12".
        log << QStringLiteral("step %1/%2").arg(i + 1).arg(batches.size()) << Qt::endl;
        QSqlQuery q(db);
        if (!q.exec(batches.at(i))) {
            *error = q.lastError().text();
            return false;
        }
    }
    if (!transaction.commit()) {
        *error = transaction.error();
        return false;
    }
    return true;
}

// Seed rows, the first operator, the demo data and the application's
// rights, all or nothing.
bool loadData(Target &target, const SetupOptions &o, QTextStream &log, QString *error)
{
    QSqlDatabase db = target.database();
    QList<schema::SeedBlock> base;
    QList<schema::SeedBlock> demo;
    // Both seed files are parsed before the transaction opens, so a malformed file stops the
    // install before any data is written.
    if (!schema::loadSeed(QStringLiteral("base"), &base, error))
        return false;
    if (o.demo && !schema::loadSeed(QStringLiteral("demo"), &demo, error))
        return false;

    db::WriteTransaction transaction(db);
    if (!transaction.isActive()) {
        *error = transaction.error();
        return false;
    }
    log << QStringLiteral("正在导入初始数据......") << Qt::endl;
    if (!schema::importSeed(db, base, error))
        return false;
    // The first operator is written after the base seed, inside the same transaction.
    if (!createFirstOperator(db, o.firstOperator, o.firstOperatorPassword, error))
        return false;
    if (o.demo) {
        log << QStringLiteral("正在导入演示数据......") << Qt::endl;
        // Passwords are set after the demo import so that the demo operators, which arrive without
        // one, receive the digest of the demo password; the duplicate-name check then includes the
        // first operator.
        if (!schema::importSeed(db, demo, error) || !setMissingPasswords(db, o.demoPassword, error))
            return false;
    }
    // Role and grants are created inside this transaction, before the commit.
    if (!target.grantApplication(error))
        return false;
    if (!transaction.commit()) {
        *error = transaction.error();
        return false;
    }
    return true;
}

// Opens the database as the application server does and reads the counters.
bool testApplicationLogin(const db::DbSettings &settings, QString *error)
{
    // The inner scope destroys the QSqlDatabase handle before closeDatabase runs, because Qt
    // cannot cleanly remove a connection that is still referenced.
    const QString connection = QStringLiteral("leafsetup-test");
    bool ok = false;
    {
        const QSqlDatabase db = db::openDatabase(settings, connection, error);
        if (db.isValid()) {
            QSqlQuery q(db);
            // Succeeds only if the query runs as the application user and Sys_BillNo holds at
            // least one row.
            ok = q.exec(QStringLiteral("SELECT ID, Prefix, BillDate, Sn FROM Sys_BillNo")) && q.next();
            if (!ok)
                *error = q.lastError().text();
        }
    }
    db::closeDatabase(connection);
    return ok;
}

} // namespace

int install(const SetupOptions &o, QTextStream &log)
{
    std::unique_ptr<Target> target;
    // Any engine other than SQLite gets the PostgreSQL target.
    if (o.engine == db::Engine::Sqlite)
        target = std::make_unique<SqliteTarget>(o.database);
    else
        target = std::make_unique<PostgresTarget>(o);

    auto fail = [&](const QString &message) {
        log << message << Qt::endl;
        target->discard();
        return 1;
    };

    log << Creating << Qt::endl;
    QString error;
    if (!target->create(&error))
        return fail(error);
    if (!runScript(target->database(), log, &error))
        return fail(ScriptFailed + u'\n' + error);
    log << ScriptDone << Qt::endl;
    if (!loadData(*target, o, log, &error))
        return fail(ScriptFailed + u'\n' + error);
    if (!target->finish(&error))
        return fail(error);
    // The database is complete by this point, so a configuration failure does not discard it.
    if (!writeServerConfig(o.configDir, target->configValues(), target->staleConfigKeys(), &error)) {
        log << error << Qt::endl;
        return 1;
    }
    log << Installed << Qt::endl;

    // The test uses the application's own settings, not the admin login that built the database.
    if (!testApplicationLogin(target->applicationSettings(), &error)) {
        log << ConnectFailed << u'\n' << error << Qt::endl;
        return 1;
    }
    log << TestPassed << Qt::endl;
    return 0;
}

} // namespace leaf::setup
