#pragma once

#include "FieldType.h"

#include <QList>
#include <QString>
#include <QVariantList>

namespace leaf {

struct Column {
    QString name;
    FieldType type = FieldType::Unknown;
    bool operator==(const Column &) const = default;
};

// A result set as it travels: the column list and the rows, each row one
// value per column in column order.
struct DataPacket {
    QList<Column> columns;
    QList<QVariantList> rows;

    // Column look-up by name, without regard to case; -1 when absent.
    int indexOf(const QString &name) const;
    bool operator==(const DataPacket &) const = default;
};

// The changes of a client dataset since it was opened or last applied.
struct DeltaRow {
    enum class Kind : int { Insert = 0, Modify = 1, Delete = 2 };
    Kind kind = Kind::Insert;
    QVariantList original;   // Modify, Delete: the values as read
    QVariantList current;    // Insert, Modify: the values to store
    bool operator==(const DeltaRow &) const = default;
};

struct Delta {
    QList<Column> columns;
    QList<DeltaRow> rows;
    bool isEmpty() const { return rows.isEmpty(); }
    bool operator==(const Delta &) const = default;
};

struct RowError {
    int row = -1;            // index into Delta::rows
    QString message;
    bool operator==(const RowError &) const = default;
};

struct ApplyResult {
    int errorCount = 0;
    QList<RowError> errors;
};

// One step of an all-or-nothing batch.
struct BatchStep {
    enum class Kind : int { Execute = 0, Apply = 1, Call = 2 };
    Kind kind = Kind::Execute;
    QString provider;          // Execute, Apply
    QString commandText;       // Execute: the statement; Apply: the dataset's statement
    QVariantList params;       // Execute: bound parameters; Call: arguments
    QString method;            // Call
    Delta delta;               // Apply
    qint64 minRows = 0;        // Execute: fewer rows affected fails the batch
};

struct Batch {
    QList<BatchStep> steps;

    void execute(const QString &sql, const QVariantList &params = {}, const QString &provider = QStringLiteral("dspCommon"))
    {
        BatchStep s;
        s.kind = BatchStep::Kind::Execute;
        s.provider = provider;
        s.commandText = sql;
        s.params = params;
        steps.append(s);
    }
    // A statement that must change at least `minRows` rows (an account or a
    // stock row that has to exist); fewer fails the whole batch.
    void executeExpecting(qint64 minRows, const QString &sql, const QVariantList &params = {})
    {
        execute(sql, params);
        steps.last().minRows = minRows;
    }
    void apply(const QString &provider, const QString &commandText, const Delta &delta)
    {
        BatchStep s;
        s.kind = BatchStep::Kind::Apply;
        s.provider = provider;
        s.commandText = commandText;
        s.delta = delta;
        steps.append(s);
    }
    void call(const QString &method, const QVariantList &args = {})
    {
        BatchStep s;
        s.kind = BatchStep::Kind::Call;
        s.method = method;
        s.params = args;
        steps.append(s);
    }
    bool isEmpty() const { return steps.isEmpty(); }
};

// Per step: rows affected (Execute), the call's result (Call); Apply steps
// that refuse any row fail the whole batch.
struct BatchResult {
    QVariantList stepResults;
};

struct CallResult {
    QVariant result;
    QList<QPair<QString, QVariant>> outValues;
    QVariant out(const QString &name) const;
};

} // namespace leaf
