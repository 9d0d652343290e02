/*
 * Writes a client's delta to one table through StatementRunner: targetFor resolves the table and
 * pairs its catalog columns with delta columns, applyRow turns each delta row into one
 * parameterised INSERT, UPDATE or DELETE, and appendMatch builds the WHERE clause from a row's
 * original values. applyEachRow and applyAll share that path and differ only in what a refused row
 * does: the first isolates it in a savepoint and records it, the second stops with a numbered
 * error.
 */
#include "ApplyEngine.h"

#include "SchemaCatalog.h"

namespace leaf::server {

namespace {

// Two nulls compare equal and a null never equals a value; otherwise QVariant equality decides.
bool sameValue(const QVariant &a, const QVariant &b)
{
    const bool an = isNull(a), bn = isNull(b);
    if (an || bn)
        return an == bn;
    return a == b;
}

} // namespace

ApplyEngine::Target ApplyEngine::targetFor(const QString &commandText, const Delta &delta) const
{
    const auto &catalog = schema::SchemaCatalog::instance();
    const QString named = firstTableOf(commandText);
    if (named.isEmpty())
        throw SqlError(QStringLiteral("the statement names no table to apply changes to"));
    if (!catalog.hasTable(named))
        throw SqlError(QStringLiteral("unknown table %1").arg(named));
    Target t;
    t.table = catalog.canonicalTable(named);
    const QList<schema::Column> tableColumns = catalog.columns(t.table);
    // The outer loop runs over the catalog's columns, so statements use table order and catalog
    // spelling; a delta column absent from the table is ignored, and the first delta column
    // matching case-insensitively wins.
    for (const schema::Column &tc : tableColumns) {
        for (int i = 0; i < delta.columns.size(); ++i) {
            if (delta.columns[i].name.compare(tc.name, Qt::CaseInsensitive) == 0) {
                t.deltaColumns.append(i);
                t.names.append(tc.name);
                t.types.append(tc.type);
                break;
            }
        }
    }
    if (t.names.isEmpty())
        throw SqlError(QStringLiteral("the changes hold no column of table %1").arg(t.table));
    return t;
}

void ApplyEngine::appendMatch(const Target &t, const QVariantList &original, QStringList *conditions, QVariantList *params) const
{
    const bool sqlite = m_runner.engine() == db::Engine::Sqlite;
    for (int k = 0; k < t.names.size(); ++k) {
        QVariant value;
        // Original values are coerced to the column's class before matching, so they bind with the
        // type the table column holds.
        if (!coerceValue(original.value(t.deltaColumns[k]), t.types[k], &value))
            throw SqlError(QStringLiteral("value of %1 is not a %2").arg(t.names[k], fieldTypeName(t.types[k])));
        const QString &col = t.names[k];
        // A null original needs IS NULL, since = ? with a null parameter never matches a row.
        if (isNull(value)) {
            conditions->append(col + QStringLiteral(" IS NULL"));
            continue;
        }
        // On SQLite date-times are compared through julianday, so a stored text value and the
        // bound parameter match as the same instant even when their text differs.
        if (sqlite && t.types[k] == FieldType::DateTime)
            conditions->append(QStringLiteral("julianday(%1) = julianday(?)").arg(col));
        else
            conditions->append(col + QStringLiteral(" = ?"));
        params->append(value);
    }
}

void ApplyEngine::applyRow(const Target &t, const DeltaRow &row)
{
    QString sql;
    QVariantList params;
    switch (row.kind) {
    case DeltaRow::Kind::Insert: {
        QStringList cols, marks;
        for (int k = 0; k < t.names.size(); ++k) {
            QVariant value;
            if (!coerceValue(row.current.value(t.deltaColumns[k]), t.types[k], &value))
                throw SqlError(QStringLiteral("value of %1 is not a %2").arg(t.names[k], fieldTypeName(t.types[k])));
            if (isNull(value))
                continue; // leave the column to its default
            cols.append(t.names[k]);
            marks.append(QStringLiteral("?"));
            params.append(value);
        }
        // An insert whose values are all null would have an empty column list, so it is refused.
        if (cols.isEmpty())
            throw SqlError(QStringLiteral("an inserted row holds no values"));
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(t.table, cols.join(u','), marks.join(u','));
        // An insert returns here, so the affected-row check below covers only updates and deletes.
        m_runner.execute(sql, params);
        return;
    }
    case DeltaRow::Kind::Modify: {
        QStringList sets;
        for (int k = 0; k < t.names.size(); ++k) {
            const int i = t.deltaColumns[k];
            // Only columns whose current value differs from the original are set; a modify with no
            // change writes nothing and skips the affected-row check.
            if (sameValue(row.current.value(i), row.original.value(i)))
                continue;
            QVariant value;
            if (!coerceValue(row.current.value(i), t.types[k], &value))
                throw SqlError(QStringLiteral("value of %1 is not a %2").arg(t.names[k], fieldTypeName(t.types[k])));
            sets.append(t.names[k] + QStringLiteral(" = ?"));
            params.append(value);
        }
        if (sets.isEmpty())
            return;
        QStringList where;
        // WHERE parameters are appended after the SET ones, matching the order of the ? marks in
        // the statement.
        appendMatch(t, row.original, &where, &params);
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(t.table, sets.join(u','), where.join(QStringLiteral(" AND ")));
        break;
    }
    case DeltaRow::Kind::Delete: {
        QStringList where;
        appendMatch(t, row.original, &where, &params);
        sql = QStringLiteral("DELETE FROM %1 WHERE %2").arg(t.table, where.join(QStringLiteral(" AND ")));
        break;
    }
    }
    const qint64 affected = m_runner.execute(sql, params);
    // Zero rows means the original values no longer match; more than one means they do not single
    // out a row; both throw SqlError so the callers can catch them per row.
    if (affected == 0)
        throw SqlError(QStringLiteral("记录已被其他用户修改或删除，请刷新后重试。"));
    if (affected > 1)
        throw SqlError(QStringLiteral("记录不唯一：%1 行与原值相同。").arg(affected));
}

ApplyResult ApplyEngine::applyEachRow(const QString &commandText, const Delta &delta)
{
    ApplyResult result;
    const Target t = targetFor(commandText, delta);
    for (int r = 0; r < delta.rows.size(); ++r) {
        // Every row reuses one savepoint name; releasing it after success, or after rolling back
        // to it, keeps savepoints from nesting as rows go by.
        m_runner.command(QStringLiteral("SAVEPOINT apply_row"));
        try {
            applyRow(t, delta.rows[r]);
            m_runner.command(QStringLiteral("RELEASE SAVEPOINT apply_row"));
        } catch (const SqlError &e) {
            m_runner.command(QStringLiteral("ROLLBACK TO SAVEPOINT apply_row"));
            m_runner.command(QStringLiteral("RELEASE SAVEPOINT apply_row"));
            // The row index stored here counts from 0, while applyAll's message counts from 1.
            result.errors.append(RowError{ r, e.message() });
        }
    }
    result.errorCount = int(result.errors.size());
    return result;
}

void ApplyEngine::applyAll(const QString &commandText, const Delta &delta)
{
    const Target t = targetFor(commandText, delta);
    for (int r = 0; r < delta.rows.size(); ++r) {
        try {
            applyRow(t, delta.rows[r]);
        } catch (const SqlError &e) {
            throw SqlError(QStringLiteral("row %1: %2").arg(r + 1).arg(e.message()));
        }
    }
}

} // namespace leaf::server
