#pragma once

#include "StatementRunner.h"

namespace leaf::server {

// Writes a client dataset's changes to the table named after the first
// FROM of the dataset's statement. Only that table's columns are written;
// a changed or deleted row is found by its original values (null-safe),
// and a row that matches nothing, or more than one row, is refused.
class ApplyEngine {
public:
    explicit ApplyEngine(StatementRunner &runner) : m_runner(runner) {}

    // Each row in its own savepoint: rows the database accepts stay, the
    // refused ones are reported. The caller owns the transaction.
    ApplyResult applyEachRow(const QString &commandText, const Delta &delta);
    // All rows or none: the first refused row throws SqlError.
    void applyAll(const QString &commandText, const Delta &delta);

private:
    struct Target {
        QString table;
        QList<int> deltaColumns;   // delta column index per table column used
        QStringList names;         // canonical column names
        QList<FieldType> types;
    };
    Target targetFor(const QString &commandText, const Delta &delta) const;
    void applyRow(const Target &target, const DeltaRow &row);
    void appendMatch(const Target &target, const QVariantList &original, QStringList *conditions, QVariantList *params) const;

    StatementRunner &m_runner;
};

} // namespace leaf::server
