#pragma once

#include "data/DataPacket.h"
#include "money/Money.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace leaf {

class ClientDataSet;

// One field of a dataset's current record. Reading sees the edit buffer
// while the dataset is in Edit or Insert state; setValue needs that state.
// Conversions: see fieldvalue:: in FieldValue.h.
class Field {
public:
    Field(ClientDataSet *dataSet, int column) : m_dataSet(dataSet), m_column(column) {}

    int index() const { return m_column; }
    QString name() const;
    FieldType type() const;

    QVariant value() const;
    bool isNull() const;
    QString asString() const;
    qint64 asInteger() const;
    double asFloat() const;
    Money asMoney() const;
    QDateTime asDateTime() const;
    bool asBool() const;

    void setValue(const QVariant &value);
    void clear() { setValue(QVariant()); }

private:
    ClientDataSet *m_dataSet;
    int m_column;
};

// Read-only view of one record, given to filter predicates.
class RecordView {
public:
    RecordView(const QList<Column> &columns, const QVariantList &values) : m_columns(columns), m_values(values) {}

    // Field names without regard to case; an unknown name throws DataSetError.
    QVariant value(const QString &field) const { return m_values.at(column(field)); }
    QVariant value(int column) const { return m_values.value(column); }
    bool isNull(const QString &field) const;
    QString asString(const QString &field) const;
    qint64 asInteger(const QString &field) const;
    double asFloat(const QString &field) const;
    Money asMoney(const QString &field) const;
    QDateTime asDateTime(const QString &field) const;
    bool asBool(const QString &field) const;

    const QVariantList &values() const { return m_values; }

private:
    int column(const QString &field) const;

    const QList<Column> &m_columns;
    const QVariantList &m_values;
};

} // namespace leaf
