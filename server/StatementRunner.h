#pragma once

#include "data/DataPacket.h"
#include "db/Database.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <stdexcept>

namespace leaf::server {

// A statement the database refused, or a value it could not convert.
class SqlError : public std::runtime_error {
public:
    explicit SqlError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }
private:
    QString m_message;
};

// Runs statements on one session's connection, binding every parameter
// in the engine's storage form and typing result columns by the schema.
// Prepared statements are kept per statement text.
class StatementRunner {
public:
    explicit StatementRunner(QSqlDatabase db);

    DataPacket read(const QString &sql, const QVariantList &params);
    qint64 execute(const QString &sql, const QVariantList &params);
    // A statement without parameters that cannot be prepared (savepoints,
    // locks), run as it is.
    void command(const QString &sql);
    // The first value of the first row, or null.
    QVariant scalar(const QString &sql, const QVariantList &params);

    QSqlDatabase database() const { return m_db; }
    db::Engine engine() const { return m_engine; }
    void clearCache() { m_cache.clear(); }

private:
    QSqlQuery &prepared(const QString &sql);
    QSqlQuery &run(const QString &sql, const QVariantList &params);

    QSqlDatabase m_db;
    db::Engine m_engine;
    QHash<QString, QSqlQuery> m_cache;
};

// The table named after the statement's first FROM (or INSERT INTO,
// UPDATE, DELETE FROM), as written; empty when there is none.
QString firstTableOf(const QString &sql);

} // namespace leaf::server
