/*
 * Builds the database on a PostgreSQL server. create drops and recreates the database through an
 * admin connection to "postgres", then opens a build connection to the new database as the admin
 * user, and database() hands that connection to the script and seed steps. grantApplication
 * creates or updates the application role and grants its rights, finish closes the build
 * connection, and discard closes it and drops the database. m_open records whether the build
 * connection is open, so the destructor and discard close it only once. Error texts from the
 * server pass through masked before they are returned.
 */
#include "PostgresTarget.h"

#include "SetupMessages.h"

#include <QSqlError>
#include <QSqlQuery>

namespace leaf::setup {

static const QString AdminConnection = QStringLiteral("leafsetup-pg-admin");
static const QString BuildConnection = QStringLiteral("leafsetup-pg-build");

// Names were checked to be plain identifiers; quoting keeps their case.
static QString quoted(const QString &identifier)
{
    return u'"' + identifier + u'"';
}

// A string literal: single quotes doubled (the session runs with
// standard_conforming_strings on, so backslashes are plain characters).
static QString literal(const QString &text)
{
    QString t = text;
    // O'Brien becomes 'O''Brien'.
    t.replace(u'\'', QStringLiteral("''"));
    return u'\'' + t + u'\'';
}

PostgresTarget::PostgresTarget(const SetupOptions &options)
    : m_options(options)
{
}

PostgresTarget::~PostgresTarget()
{
    // Still open only when create succeeded and neither finish nor discard ran.
    if (m_open)
        db::closeDatabase(BuildConnection);
}

db::DbSettings PostgresTarget::adminSettings(const QString &database) const
{
    db::DbSettings s;
    s.engine = db::Engine::Postgres;
    s.database = database;
    s.host = m_options.host;
    s.port = m_options.port;
    s.user = m_options.adminUser;
    s.password = m_options.adminPassword;
    return s;
}

QString PostgresTarget::masked(const QString &text) const
{
    QString t = text;
    // Each occurrence of either password becomes "***"; empty passwords are skipped, because
    // replacing an empty string would insert "***" between every character.
    for (const QString &secret : { m_options.appPassword, m_options.adminPassword })
        if (!secret.isEmpty())
            t.replace(secret, QStringLiteral("***"));
    return t;
}

bool PostgresTarget::run(QSqlDatabase db, const QString &statement, QString *error) const
{
    QSqlQuery q(db);
    if (!q.exec(statement)) {
        *error = masked(q.lastError().text());
        return false;
    }
    return true;
}

bool PostgresTarget::recreate(QSqlDatabase admin, QString *error) const
{
    // Sessions still on the old database would keep it from being dropped.
    {
        QSqlQuery terminate(admin);
        // Ends every other session on the target database, while this admin session, which is
        // connected to "postgres", is excluded.
        terminate.prepare(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                         "WHERE datname = ? AND pid <> pg_backend_pid()"));
        terminate.addBindValue(m_options.database);
        terminate.exec();
    }
    const QString name = quoted(m_options.database);
    QString dbError;
    // Failures are numbered 1 (drop) and 2 (create) in the InstallFailed message.
    if (!run(admin, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name), &dbError)) {
        *error = InstallFailed.arg(1) + u'\n' + dbError;
        return false;
    }
    // UTF-8 text in byte order, as SQLite sorts it.
    if (!run(admin,
             QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0 LC_COLLATE 'C' LC_CTYPE 'C'")
                 .arg(name),
             &dbError)) {
        *error = InstallFailed.arg(2) + u'\n' + dbError;
        return false;
    }
    return true;
}

bool PostgresTarget::create(QString *error)
{
    QString dbError;
    bool ok = false;
    {
        // The scope releases the admin handle before closeDatabase removes the connection.
        const QSqlDatabase admin = db::openDatabase(adminSettings(QStringLiteral("postgres")), AdminConnection, &dbError);
        if (!admin.isValid()) {
            *error = ConnectFailed + u'\n' + masked(dbError);
            return false;
        }
        ok = recreate(admin, error);
    }
    db::closeDatabase(AdminConnection);
    // When recreate fails, it has already set *error.
    if (!ok)
        return false;
    const QSqlDatabase build = db::openDatabase(adminSettings(m_options.database), BuildConnection, &dbError);
    if (!build.isValid()) {
        *error = ConnectFailed + u'\n' + masked(dbError);
        return false;
    }
    // Set before the SET statement, so that a failure there still gets the connection closed by
    // discard or the destructor.
    m_open = true;
    // literal() doubles quotes and nothing else, which escapes correctly only with this setting
    // on.
    return run(build, QStringLiteral("SET standard_conforming_strings = on"), error);
}

QSqlDatabase PostgresTarget::database() const
{
    // Looks the connection up without opening it; before create succeeds, the handle is invalid.
    return QSqlDatabase::database(BuildConnection, false);
}

bool PostgresTarget::grantApplication(QString *error)
{
    QSqlDatabase db = database();
    const QString user = quoted(m_options.appUser);
    QSqlQuery exists(db);
    exists.prepare(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = ?"));
    exists.addBindValue(m_options.appUser);
    if (!exists.exec()) {
        *error = exists.lastError().text();
        return false;
    }
    // A role cannot take its password as a bound parameter: it goes in as
    // a quoted literal and is masked in every message.
    const QString password = literal(m_options.appPassword);
    // An existing role is altered, so a rerun with a new application password still takes effect.
    const QString role = exists.next()
        ? QStringLiteral("ALTER ROLE %1 WITH LOGIN PASSWORD %2").arg(user, password)
        : QStringLiteral("CREATE ROLE %1 WITH LOGIN PASSWORD %2").arg(user, password);
    // Grants connect and temp on the database and use of schema public, then DML on every existing
    // table, and a default privilege so tables the building user creates later get the same
    // rights.
    const QStringList statements{
        role,
        QStringLiteral("GRANT CONNECT, TEMPORARY ON DATABASE %1 TO %2").arg(quoted(m_options.database), user),
        QStringLiteral("GRANT USAGE ON SCHEMA public TO %1").arg(user),
        QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO %1").arg(user),
        QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO %1")
            .arg(user),
    };
    for (const QString &statement : statements) {
        QString dbError;
        if (!run(db, statement, &dbError)) {
            *error = QStringLiteral("创建数据库登录 %1 失败：%2").arg(m_options.appUser, dbError);
            return false;
        }
    }
    return true;
}

bool PostgresTarget::finish(QString *error)
{
    Q_UNUSED(error);
    // Always succeeds; closing the build connection ends the admin session on the new database.
    db::closeDatabase(BuildConnection);
    m_open = false;
    return true;
}

void PostgresTarget::discard()
{
    // The build connection is closed first, because its session is on the database about to be
    // dropped.
    if (m_open) {
        db::closeDatabase(BuildConnection);
        m_open = false;
    }
    QString dbError;
    {
        const QSqlDatabase admin = db::openDatabase(adminSettings(QStringLiteral("postgres")), AdminConnection, &dbError);
        // If the admin connection cannot be made or the drop fails, the database stays and the
        // error is discarded.
        if (admin.isValid())
            run(admin, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quoted(m_options.database)),
                &dbError);
    }
    db::closeDatabase(AdminConnection);
}

db::DbSettings PostgresTarget::applicationSettings() const
{
    // Same host, port and database as the build, but with the application role's credentials.
    db::DbSettings s = adminSettings(m_options.database);
    s.user = m_options.appUser;
    s.password = m_options.appPassword;
    return s;
}

QList<QPair<QString, QString>> PostgresTarget::configValues() const
{
    // DBServerIP takes hostText, the host as the user gave it, not the parsed host field.
    return { { QStringLiteral("Engine"), db::engineName(db::Engine::Postgres) },
             { QStringLiteral("Database"), m_options.database },
             { QStringLiteral("DBServerIP"), m_options.hostText },
             { QStringLiteral("DBUser"), m_options.appUser },
             { QStringLiteral("DBPassword"), m_options.appPassword } };
}

QStringList PostgresTarget::staleConfigKeys() const
{
    // There are no configuration keys for this engine to remove.
    return {};
}

} // namespace leaf::setup
