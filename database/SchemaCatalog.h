#pragma once

#include "data/FieldType.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace leaf::schema {

// The version the definition script creates (its Sys_Version row).
inline constexpr int SchemaVersion = 1;

struct Column {
    QString name;      // spelling of the definition script
    FieldType type = FieldType::Unknown;
    QString sqlType;   // as written, e.g. "NUMERIC(19,4)"
    bool notNull = false;
    bool primaryKey = false;
};

// Tables and columns of the definition script, read from its CREATE TABLE
// statements. Every look-up by name ignores case, as the database does.
class SchemaCatalog {
public:
    // The catalog of the script compiled into this library.
    static const SchemaCatalog &instance();
    // A catalog of any script text (tests, migrations).
    static SchemaCatalog fromScript(const QString &script);

    bool hasTable(const QString &table) const;
    // Tables in the order the script creates them.
    QStringList tables() const { return m_order; }
    // The script's spelling of a table name, or empty when there is none.
    QString canonicalTable(const QString &table) const;
    QList<Column> columns(const QString &table) const;
    bool hasColumn(const QString &table, const QString &column) const;
    QString canonicalColumn(const QString &table, const QString &column) const;
    // Unknown for a table or column that does not exist.
    FieldType columnType(const QString &table, const QString &column) const;
    QStringList primaryKey(const QString &table) const;

private:
    struct Table {
        QString name;
        QList<Column> columns;
        QHash<QString, int> index;   // lower-case name -> position
        QStringList primaryKey;
    };
    const Table *find(const QString &table) const;
    const Column *findColumn(const QString &table, const QString &column) const;

    QHash<QString, Table> m_tables;  // lower-case name -> table
    QStringList m_order;
};

// Maps a column type as written in the script to its value class:
// VARCHAR/TEXT/CHAR -> Text, INTEGER/SMALLINT/BIGINT -> Integer,
// DOUBLE PRECISION/REAL/FLOAT -> Float, NUMERIC/DECIMAL -> Money,
// TIMESTAMP/DATE -> DateTime.
FieldType fieldTypeOfSql(const QString &sqlType);

// The definition script compiled into this library.
QString schemaScript();

} // namespace leaf::schema
