#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace leaf::schema {

// One step of a seed file: rows for one table, or one statement.
struct SeedBlock {
    QString table;
    QStringList columns;
    QList<QVariantList> rows;
    QString statement;   // set instead of table/columns/rows
};

// Reads a seed file: {"blocks": [{"table": T, "columns": [...],
// "rows": [[...], ...]}, {"statement": "..."}, ...]}. Tables and columns
// must exist in the schema catalog and each row must have one value per
// column.
bool parseSeed(const QByteArray &json, QList<SeedBlock> *blocks, QString *error);

// The seed files compiled into this library: "base" (what every database
// starts with) and "demo" (shops, goods and people to try the system with).
bool loadSeed(const QString &name, QList<SeedBlock> *blocks, QString *error);

// Inserts one row, the values bound and converted to the column types of
// the schema catalog. Returns false with the database's text on failure.
bool insertRow(QSqlDatabase db, const QString &table, const QStringList &columns,
               const QVariantList &values, QString *error);

// Runs the blocks in order on `db` (the caller holds the transaction).
bool importSeed(QSqlDatabase db, const QList<SeedBlock> &blocks, QString *error);

} // namespace leaf::schema
