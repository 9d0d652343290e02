/*
 * Runs SQL for one database connection and turns result sets into DataPackets. run() prepares a
 * statement through a cache keyed by its text, binds positional parameters in storage form and
 * executes it; read(), execute() and scalar() build on it, while command() bypasses the cache.
 * Column types come first from the schema lookup, then from the driver, and are corrected
 * afterwards from the values actually read.
 */
#include "StatementRunner.h"

#include "ColumnTypes.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

namespace leaf::server {

namespace {

constexpr int kMaxCachedStatements = 256;
constexpr int kPostgresNumericOid = 1700;

// A Postgres column whose driver type id is kPostgresNumericOid is taken as Money before its Qt
// meta type is looked at; any meta type not listed becomes Text.
FieldType typeFromDriver(const QSqlField &field, db::Engine engine)
{
    if (engine == db::Engine::Postgres && field.typeID() == kPostgresNumericOid)
        return FieldType::Money;
    switch (field.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return FieldType::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldType::Float;
    case QMetaType::Bool:
        return FieldType::Boolean;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return FieldType::DateTime;
    case QMetaType::QByteArray:
        return FieldType::Bytes;
    default:
        return FieldType::Text;
    }
}

} // namespace

QString firstTableOf(const QString &sql)
{
    // Only the first match counts: for "select (select max(x) from a) from b" the result is "a".
    // The word boundary keeps names such as last_update from matching.
    static const QRegularExpression re(
        QStringLiteral(R"(\b(?:from|into|update)\s+([A-Za-z_][A-Za-z0-9_]*))"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(sql);
    return m.hasMatch() ? m.captured(1) : QString();
}

StatementRunner::StatementRunner(QSqlDatabase db)
    : m_db(std::move(db))
    , m_engine(db::engineOf(m_db))
{
}

QSqlQuery &StatementRunner::prepared(const QString &sql)
{
    auto it = m_cache.find(sql);
    if (it != m_cache.end())
        return it.value();
    // When the cache is full at 256 texts it is emptied as a whole rather than trimmed, so it
    // holds between 1 and 256 statements after an insert.
    if (m_cache.size() >= kMaxCachedStatements)
        m_cache.clear();
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    // A statement that fails to prepare is not cached and is tried again on its next use.
    if (!q.prepare(sql))
        throw SqlError(q.lastError().text());
    return m_cache.insert(sql, q).value();
}

QSqlQuery &StatementRunner::run(const QString &sql, const QVariantList &params)
{
    // Blank or whitespace-only text is refused before it can enter the cache.
    if (sql.trimmed().isEmpty())
        throw SqlError(QStringLiteral("empty statement"));
    QSqlQuery &q = prepared(sql);
    // Parameters are bound by position 0, 1, 2, … in list order, each converted for this engine.
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, db::toStorage(params[i], m_engine));
    if (!q.exec()) {
        const QString error = q.lastError().text();
        q.finish();
        // A connection-level failure leaves prepared statements stale.
        if (!m_db.isOpen())
            m_cache.clear();
        // A driver error with empty text is replaced so the client always gets a message.
        throw SqlError(error.trimmed().isEmpty() ? QStringLiteral("the database refused the statement") : error);
    }
    return q;
}

DataPacket StatementRunner::read(const QString &sql, const QVariantList &params)
{
    QSqlQuery &q = run(sql, params);
    DataPacket packet;
    const QSqlRecord record = q.record();
    const QString table = firstTableOf(sql);
    const int count = record.count();
    packet.columns.reserve(count);
    // The driver's type of each column is kept for the correction pass below, even when the
    // schema's type is the one used.
    QList<FieldType> driverTypes;
    driverTypes.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QSqlField field = record.field(i);
        driverTypes.append(typeFromDriver(field, m_engine));
        FieldType type = columnTypeFor(table, field.name());
        if (type == FieldType::Unknown)
            type = driverTypes.last();
        packet.columns.append(Column{ field.name(), type });
    }
    // Columns are typed by their name in the schema. An expression that
    // reuses a column's name for a value of another class (a CASE giving
    // text under the name of an integer column) is typed by its values.
    QList<bool> mistyped(count, false);
    while (q.next()) {
        QVariantList row;
        row.reserve(count);
        for (int i = 0; i < count; ++i) {
            QVariant value;
            // A value that does not fit its column type is kept as read and the column is marked
            // for retyping.
            if (!coerceValue(q.value(i), packet.columns[i].type, &value)) {
                mistyped[i] = true;
                value = q.value(i);
            }
            row.append(std::move(value));
        }
        packet.rows.append(std::move(row));
    }
    q.finish();
    // Example: a column named like an integer column but holding 'x' fails to coerce; it is
    // retried with the driver's type over every row, falls back to Text if any row still fails,
    // and all its rows are coerced again.
    for (int i = 0; i < count; ++i) {
        if (!mistyped[i])
            continue;
        FieldType type = driverTypes[i];
        for (const QVariantList &row : std::as_const(packet.rows)) {
            QVariant probe;
            if (!coerceValue(row[i], type, &probe)) {
                type = FieldType::Text;
                break;
            }
        }
        packet.columns[i].type = type;
        for (QVariantList &row : packet.rows) {
            QVariant value;
            coerceValue(row[i], type, &value);
            row[i] = std::move(value);
        }
    }
    return packet;
}

qint64 StatementRunner::execute(const QString &sql, const QVariantList &params)
{
    QSqlQuery &q = run(sql, params);
    // The count is read before finish(), which releases the result.
    const qint64 affected = q.numRowsAffected();
    q.finish();
    return affected;
}

void StatementRunner::command(const QString &sql)
{
    // A fresh, uncached query per call, executed directly rather than prepared.
    QSqlQuery q(m_db);
    if (!q.exec(sql))
        throw SqlError(q.lastError().text());
}

QVariant StatementRunner::scalar(const QString &sql, const QVariantList &params)
{
    QSqlQuery &q = run(sql, params);
    QVariant v;
    if (q.next())
        v = q.value(0);
    q.finish();
    // No row, an invalid value and SQL NULL all give the same empty QVariant.
    return (v.isValid() && !v.isNull()) ? v : QVariant();
}

} // namespace leaf::server
