/*
 * Opens, closes and configures Qt SQL connections for SQLite or PostgreSQL, maps engine names and
 * server addresses, converts values to the form each engine stores, and wraps writes in a
 * transaction. On SQLite, WriteTransaction first takes a process-wide mutex for the database file
 * and then issues BEGIN IMMEDIATE. It releases the mutex on commit, on rollback, on a failed
 * begin, or when destroyed while active. The mutex table is shared by every connection in the
 * process and only grows.
 */
#include "Database.h"

#include "money/Money.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>

#include <map>
#include <memory>

namespace leaf::db {

QString engineName(Engine engine)
{
    // Any value other than Sqlite reads as "postgres".
    return engine == Engine::Sqlite ? QStringLiteral("sqlite") : QStringLiteral("postgres");
}

bool engineFromName(const QString &name, Engine *out)
{
    // Matching ignores case and surrounding spaces, so " SQLite3 " gives Sqlite; on an unknown
    // name `out` is left untouched.
    const QString n = name.trimmed().toLower();
    if (n == u"sqlite" || n == u"sqlite3") { *out = Engine::Sqlite; return true; }
    if (n == u"postgres" || n == u"postgresql" || n == u"psql") { *out = Engine::Postgres; return true; }
    return false;
}

bool splitHostPort(const QString &text, int defaultPort, QString *host, int *port)
{
    QString t = text.trimmed();
    QString h = t;
    QString p;
    // A bracketed host ends at the first ']', and what follows must be empty or ":port". So
    // "[::1]:5433" gives "::1" and 5433, and "[::1]x" fails.
    if (t.startsWith(u'[')) {
        const qsizetype close = t.indexOf(u']');
        if (close < 0) return false;
        h = t.mid(1, close - 1);
        const QString rest = t.mid(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(u':')) return false;
            p = rest.mid(1);
        }
    } else if (t.count(u':') == 1) {
        const qsizetype colon = t.indexOf(u':');
        h = t.left(colon);
        p = t.mid(colon + 1);
    }
    if (h.isEmpty()) return false;
    int n = defaultPort;
    // A trailing colon with no digits ("db:") reaches toInt with an empty string and fails instead
    // of falling back to the default port.
    if (!p.isEmpty() || t.endsWith(u':')) {
        bool ok = false;
        n = p.toInt(&ok);
        if (!ok || n <= 0 || n > 65535) return false;
    }
    *host = h;
    *port = n;
    return true;
}

QSqlDatabase openDatabase(const DbSettings &s, const QString &connectionName, QString *error)
{
    const bool sqlite = s.engine == Engine::Sqlite;
    QSqlDatabase db = QSqlDatabase::addDatabase(sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"), connectionName);
    if (!db.isValid()) {
        if (error) *error = QStringLiteral("database driver %1 is not available").arg(sqlite ? "QSQLITE" : "QPSQL");
        // The local handle is cleared before removeDatabase because Qt removes a connection
        // cleanly only once no QSqlDatabase still refers to it.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        return QSqlDatabase();
    }
    db.setDatabaseName(s.database);
    if (sqlite) {
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
    } else {
        db.setHostName(s.host);
        db.setPort(s.port);
        db.setUserName(s.user);
        db.setPassword(s.password);
        db.setConnectOptions(QStringLiteral("connect_timeout=10"));
    }
    // HighPrecision makes numeric columns arrive as strings instead of doubles, so decimal values
    // keep all their digits.
    db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!db.open()) {
        if (error) *error = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        return QSqlDatabase();
    }
    QSqlQuery q(db);
    if (sqlite) {
        q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
        q.exec(QStringLiteral("PRAGMA busy_timeout=30000"));
    } else {
        q.exec(QStringLiteral("SET client_min_messages TO warning"));
    }
    return db;
}

void closeDatabase(const QString &connectionName)
{
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

Engine engineOf(const QSqlDatabase &db)
{
    // Any driver other than QPSQL is treated as SQLite.
    return db.driverName() == u"QPSQL" ? Engine::Postgres : Engine::Sqlite;
}

QVariant toStorage(const QVariant &value, Engine engine)
{
    // Invalid and null values reach the driver unchanged.
    if (!value.isValid() || value.isNull())
        return value;
    const int id = value.metaType().id();
    if (id == qMetaTypeId<Money>()) {
        const Money m = value.value<Money>();
        return engine == Engine::Sqlite ? QVariant(m.toDouble()) : QVariant(m.toString());
    }
    if (id == QMetaType::QDateTime) {
        // Date-times are first brought to local time; on PostgreSQL the QDateTime is rebuilt from
        // its date and time parts, so only the wall-clock value is sent. For example, 12:00 UTC in
        // a UTC+8 zone becomes 20:00.
        QDateTime dt = value.toDateTime();
        if (dt.timeSpec() != Qt::LocalTime)
            dt = dt.toLocalTime();
        return engine == Engine::Sqlite ? QVariant(dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")))
                                        : QVariant(QDateTime(dt.date(), dt.time()));
    }
    if (id == QMetaType::QDate) {
        const QDate d = value.toDate();
        // A date is stored as midnight of that day, matching the date-time text form on SQLite.
        return engine == Engine::Sqlite ? QVariant(d.toString(QStringLiteral("yyyy-MM-dd 00:00:00.000")))
                                        : QVariant(d.startOfDay());
    }
    if (id == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    return value;
}

namespace {

// Each file name gets its own heap-allocated mutex, so its address stays fixed as the map grows.
// Entries are never erased, which keeps the returned reference valid after `guard` is released.
std::mutex &writerMutexFor(const QString &databaseFile)
{
    static std::mutex guard;
    static std::map<QString, std::unique_ptr<std::mutex>> mutexes;
    std::lock_guard lock(guard);
    auto &m = mutexes[databaseFile];
    if (!m)
        m = std::make_unique<std::mutex>();
    return *m;
}

} // namespace

WriteTransaction::WriteTransaction(QSqlDatabase db)
    : m_db(std::move(db))
{
    const bool sqlite = engineOf(m_db) == Engine::Sqlite;
    // The mutex is taken before BEGIN IMMEDIATE, so writers of this process wait on it and only
    // one at a time contends for the SQLite lock.
    if (sqlite)
        m_processLock = std::unique_lock(writerMutexFor(m_db.databaseName()));
    m_active = run(sqlite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
    // A failed BEGIN leaves the object inactive and the mutex released, so commit returns false
    // and the destructor does nothing.
    if (!m_active && m_processLock.owns_lock())
        m_processLock.unlock();
}

WriteTransaction::~WriteTransaction()
{
    if (m_active)
        rollback();
}

bool WriteTransaction::run(const QString &statement)
{
    QSqlQuery q(m_db);
    if (!q.exec(statement)) {
        m_error = q.lastError().text();
        return false;
    }
    return true;
}

bool WriteTransaction::commit()
{
    if (!m_active)
        return false;
    // Cleared before COMMIT so that neither a failed commit nor the destructor issues a second
    // rollback through rollback().
    m_active = false;
    const bool committed = run(QStringLiteral("COMMIT"));
    // When COMMIT fails, ROLLBACK ends the open transaction; if that also fails, its text replaces
    // the COMMIT error in m_error.
    if (!committed)
        run(QStringLiteral("ROLLBACK"));
    if (m_processLock.owns_lock())
        m_processLock.unlock();
    return committed;
}

void WriteTransaction::rollback()
{
    // Calling it a second time, or after commit, does nothing.
    if (!m_active)
        return;
    m_active = false;
    run(QStringLiteral("ROLLBACK"));
    if (m_processLock.owns_lock())
        m_processLock.unlock();
}

} // namespace leaf::db
