/*
 * Turns JSON seed files into SeedBlocks checked against the schema catalog and writes them to a
 * database. parseSeed validates each block and replaces table and column names with the script's
 * spelling, and loadSeed feeds it a resource compiled into the library. importSeed runs the blocks
 * in order: it prepares one INSERT per table block and binds and executes it for each row.
 * insertRow writes a single row whose names need not already be canonical. Every value goes
 * through coerceValue for its catalog column type and then db::toStorage for the engine, and the
 * first failure stops the work and is reported through *error.
 */
#include "SeedData.h"

#include "SchemaCatalog.h"
#include "db/Database.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>

namespace leaf::schema {

bool parseSeed(const QByteArray &json, QList<SeedBlock> *blocks, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    // A JSON text that fails to parse, or whose top level is an array, is rejected here.
    if (doc.isNull() || !doc.isObject()) {
        *error = QStringLiteral("seed file is not a JSON object: %1").arg(parseError.errorString());
        return false;
    }
    const SchemaCatalog &catalog = SchemaCatalog::instance();
    // A missing "blocks" key gives an empty array, so parsing succeeds with no blocks.
    const QJsonArray list = doc.object().value(QLatin1String("blocks")).toArray();
    // The output list is cleared only once the document is accepted; after a later error it holds
    // the blocks appended before that error.
    blocks->clear();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QJsonObject o = list.at(i).toObject();
        SeedBlock block;
        // A "statement" key takes precedence, and any table, columns or rows keys in the same
        // block are ignored.
        if (o.contains(QLatin1String("statement"))) {
            block.statement = o.value(QLatin1String("statement")).toString().trimmed();
            if (block.statement.isEmpty()) {
                *error = QStringLiteral("seed block %1: empty statement").arg(i + 1);
                return false;
            }
            blocks->append(block);
            continue;
        }
        const QString table = o.value(QLatin1String("table")).toString();
        // Maps the name case-insensitively to the script's spelling, for example "employees" to
        // "Employees"; a non-object block reads as having no table and fails here.
        block.table = catalog.canonicalTable(table);
        if (block.table.isEmpty()) {
            *error = QStringLiteral("seed block %1: unknown table '%2'").arg(i + 1).arg(table);
            return false;
        }
        for (const QJsonValue &c : o.value(QLatin1String("columns")).toArray()) {
            // Column entries that are not strings read as empty and fail the look-up.
            const QString column = catalog.canonicalColumn(block.table, c.toString());
            if (column.isEmpty()) {
                *error = QStringLiteral("seed block %1: table %2 has no column '%3'")
                             .arg(i + 1).arg(block.table, c.toString());
                return false;
            }
            block.columns << column;
        }
        if (block.columns.isEmpty()) {
            *error = QStringLiteral("seed block %1: no columns for %2").arg(i + 1).arg(block.table);
            return false;
        }
        // A missing "rows" key leaves a block that inserts nothing.
        const QJsonArray rows = o.value(QLatin1String("rows")).toArray();
        for (qsizetype r = 0; r < rows.size(); ++r) {
            const QJsonArray row = rows.at(r).toArray();
            // A row that is not an array reads as empty and fails this count check; in error
            // texts, block and row numbers count from 1.
            if (row.size() != block.columns.size()) {
                *error = QStringLiteral("seed block %1 (%2): row %3 has %4 values for %5 columns")
                             .arg(i + 1).arg(block.table).arg(r + 1).arg(row.size()).arg(block.columns.size());
                return false;
            }
            QVariantList values;
            for (const QJsonValue &v : row)
                values << (v.isNull() ? QVariant() : v.toVariant());
            block.rows << values;
        }
        blocks->append(block);
    }
    return true;
}

bool loadSeed(const QString &name, QList<SeedBlock> *blocks, QString *error)
{
    // Called only for its side effect of registering the resources; the script text is discarded.
    schemaScript();   // registers the resources
    // "base" opens ":/leaf/database/seed/base.json".
    QFile file(QStringLiteral(":/leaf/database/seed/%1.json").arg(name));
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("seed data '%1' not found").arg(name);
        return false;
    }
    return parseSeed(file.readAll(), blocks, error);
}

static QString insertStatement(const QString &table, const QStringList &columns)
{
    QStringList marks;
    // One placeholder per column: columns A, B, C give "INSERT INTO T (A,B,C) VALUES (?,?,?)".
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, columns.join(u','), marks.join(u','));
}

// Binds the values of one row, converted to the column types.
static bool bindRow(QSqlQuery &q, db::Engine engine, const QString &table, const QStringList &columns,
                    const QVariantList &values, QString *error)
{
    const SchemaCatalog &catalog = SchemaCatalog::instance();
    for (qsizetype i = 0; i < columns.size(); ++i) {
        QVariant value;
        // The column type is looked up in the catalog for each value; a value that cannot be
        // converted ends the row with an error naming table, column and value.
        if (!coerceValue(values.value(i), catalog.columnType(table, columns.at(i)), &value)) {
            *error = QStringLiteral("%1.%2: '%3' is not a value of this column")
                         .arg(table, columns.at(i), values.value(i).toString());
            return false;
        }
        // Values are bound by position in column order, matching the placeholders of
        // insertStatement.
        q.addBindValue(db::toStorage(value, engine));
    }
    return true;
}

bool insertRow(QSqlDatabase db, const QString &table, const QStringList &columns,
               const QVariantList &values, QString *error)
{
    const SchemaCatalog &catalog = SchemaCatalog::instance();
    const QString name = catalog.canonicalTable(table);
    QStringList names;
    for (const QString &c : columns)
        names << catalog.canonicalColumn(name, c);
    // Unknown names come back empty from the catalog, so one check catches an unknown table, any
    // unknown column and a value count that differs from the column count.
    if (name.isEmpty() || names.contains(QString()) || columns.size() != values.size()) {
        *error = QStringLiteral("no such table or column in %1 (%2)").arg(table, columns.join(u','));
        return false;
    }
    QSqlQuery q(db);
    if (!q.prepare(insertStatement(name, names))) {
        *error = q.lastError().text();
        return false;
    }
    if (!bindRow(q, db::engineOf(db), name, names, values, error))
        return false;
    if (!q.exec()) {
        *error = QStringLiteral("%1: %2").arg(name, q.lastError().text());
        return false;
    }
    return true;
}

// No transaction is opened here; on failure, the rows already executed stay in the caller's open
// transaction.
bool importSeed(QSqlDatabase db, const QList<SeedBlock> &blocks, QString *error)
{
    const db::Engine engine = db::engineOf(db);
    for (const SeedBlock &block : blocks) {
        QSqlQuery q(db);
        if (!block.statement.isEmpty()) {
            if (!q.exec(block.statement)) {
                *error = q.lastError().text();
                return false;
            }
            continue;
        }
        // A table block is prepared once and then executed for each row with fresh bindings.
        if (!q.prepare(insertStatement(block.table, block.columns))) {
            *error = QStringLiteral("%1: %2").arg(block.table, q.lastError().text());
            return false;
        }
        for (const QVariantList &row : block.rows) {
            if (!bindRow(q, engine, block.table, block.columns, row, error))
                return false;
            if (!q.exec()) {
                *error = QStringLiteral("%1: %2").arg(block.table, q.lastError().text());
                return false;
            }
        }
    }
    return true;
}

} // namespace leaf::schema
