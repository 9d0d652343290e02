#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <mutex>

namespace leaf::db {

enum class Engine { Sqlite, Postgres };

QString engineName(Engine engine);
bool engineFromName(const QString &name, Engine *out);

// Where a program finds its database. For SQLite `database` is the file;
// for PostgreSQL it is the database name on `host:port`.
struct DbSettings {
    Engine engine = Engine::Sqlite;
    QString database;
    QString host;
    int port = 5432;
    QString user;
    QString password;
};

// Splits "host" or "host:port" (also "[::1]:5433"); keeps `defaultPort`
// when no port is given. Returns false for an empty host or a bad port.
bool splitHostPort(const QString &text, int defaultPort, QString *host, int *port);

// Opens a named connection. SQLite connections use WAL and a busy timeout
// so that many sessions queue instead of failing; PostgreSQL numerics are
// read with full precision. On failure returns an invalid database, removes
// the connection and sets `error` to the driver's text.
QSqlDatabase openDatabase(const DbSettings &settings, const QString &connectionName, QString *error);
void closeDatabase(const QString &connectionName);

Engine engineOf(const QSqlDatabase &db);

// Converts a value to the form the engine stores: date-times as
// "yyyy-MM-dd HH:mm:ss.zzz" text on SQLite, money as float on SQLite and as
// exact decimal text on PostgreSQL, booleans as 0/1.
QVariant toStorage(const QVariant &value, Engine engine);

// A write transaction that rolls back unless committed. On SQLite it
// begins IMMEDIATE so that concurrent writers wait for the lock up front;
// writers of one process queue on a mutex per database file first, so a
// waiting session wakes as soon as the lock is free instead of polling.
class WriteTransaction {
public:
    explicit WriteTransaction(QSqlDatabase db);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction &) = delete;
    WriteTransaction &operator=(const WriteTransaction &) = delete;

    bool isActive() const { return m_active; }
    const QString &error() const { return m_error; }
    bool commit();
    void rollback();

private:
    bool run(const QString &statement);
    QSqlDatabase m_db;
    std::unique_lock<std::mutex> m_processLock;
    bool m_active = false;
    QString m_error;
};

} // namespace leaf::db
