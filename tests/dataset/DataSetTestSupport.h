/*
 * Shared fixtures for the dataset and picker tests: Money and date time builders, the goods
 * packet, and a RemoteData implementation that records every call. Cursor helpers locate rows by
 * GoodsID, so they fit only datasets with that field. gtest printers are added for Qt values.
 */
#pragma once

#include "dataset/ClientDataSet.h"
#include "dataset/FieldValue.h"
#include "money/Money.h"
#include "remote/RemoteData.h"

#include <QDateTime>
#include <functional>
#include <gtest/gtest.h>

namespace leaf::test {

// Wraps the parsed Money in a QVariant so it can sit in packets and cases beside other field
// values.
inline QVariant money(const char *text)
{
    Money m;
    Money::fromString(QString::fromLatin1(text), &m);
    return QVariant::fromValue(m);
}

inline QVariant when(const char *text)
{
    // The text needs the millisecond part; without it Qt returns an invalid QDateTime.
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

// Goods rows as a provider would read them.
inline DataPacket goodsPacket()
{
    DataPacket p;
    p.columns = {{"GoodsID", FieldType::Text},   {"Name", FieldType::Text},     {"Qty", FieldType::Float},
                 {"Price", FieldType::Money},    {"Stocks", FieldType::Integer}, {"OperDate", FieldType::DateTime},
                 {"UseFlag", FieldType::Boolean}};
    // G3 carries nulls in Name, Price and OperDate and the only false UseFlag, and G2 and G4 tie
    // on Stocks 9.
    p.rows = {
        {"G1", "Green tea", 2.5, money("12.3400"), qint64(10), when("2024-03-01 08:00:00.000"), true},
        {"G2", "Black tea", 1.0, money("9.5000"), qint64(9), when("2024-03-02 09:30:00.250"), true},
        {"G3", QVariant(), 4.0, QVariant(), qint64(100), QVariant(), false},
        {"G4", "oolong", 0.5, money("10.0000"), qint64(9), when("2024-03-04 10:00:00.000"), true},
    };
    return p;
}

// The unit seam to the application server: serves one packet, records
// every apply, and refuses the rows `refuse` names (empty text: accepted).
class FakeRemote : public RemoteData {
public:
    DataPacket packet = goodsPacket();
    QString readError;
    QString applyError;
    std::function<QString(const DeltaRow &)> refuse;

    struct Call {
        QString provider;
        QString commandText;
        QVariantList params;
        Delta delta;
    };
    QList<Call> reads;
    QList<Call> applies;

    DataPacket read(const QString &provider, const QString &commandText, const QVariantList &params) override
    {
        // Logged before readError is checked, so failed reads are recorded too.
        reads.append({provider, commandText, params, {}});
        if (!readError.isEmpty())
            throw RemoteError(readError);
        return packet;
    }

    ApplyResult apply(const QString &provider, const QString &commandText, const Delta &delta) override
    {
        applies.append({provider, commandText, {}, delta});
        if (!applyError.isEmpty())
            throw RemoteError(applyError);
        ApplyResult result;
        // Each refused row is reported by its index in the delta with refuse's text; with refuse
        // unset nothing is refused.
        for (int i = 0; i < delta.rows.size(); ++i) {
            const QString why = refuse ? refuse(delta.rows[i]) : QString();
            if (!why.isEmpty())
                result.errors.append(RowError{i, why});
        }
        result.errorCount = int(result.errors.size());
        return result;
    }
};

// Values of every visible row of one field, in cursor order.
inline QVariantList column(ClientDataSet &ds, const char *field)
{
    QVariantList out;
    // Reads by visible position with valueAt, following filter and index, without moving the
    // cursor.
    for (int row = 0; row < ds.recordCount(); ++row)
        out.append(ds.valueAt(row, ds.columnIndex(QString::fromLatin1(field))));
    return out;
}

inline QStringList texts(ClientDataSet &ds, const char *field)
{
    QStringList out;
    for (const QVariant &v : column(ds, field))
        out.append(v.isValid() ? v.toString() : QStringLiteral("<null>"));
    return out;
}

inline void edit(ClientDataSet &ds, const char *key, const char *field, const QVariant &value)
{
    // A failed locate ends only this helper without editing; the calling test runs on with the
    // failure recorded.
    ASSERT_TRUE(ds.locate(QStringLiteral("GoodsID"), QString::fromLatin1(key)));
    ds.edit();
    ds.setFieldValue(QString::fromLatin1(field), value);
    ds.post();
}

inline void remove(ClientDataSet &ds, const char *key)
{
    ASSERT_TRUE(ds.locate(QStringLiteral("GoodsID"), QString::fromLatin1(key)));
    ds.deleteRecord();
}

inline void add(ClientDataSet &ds, const char *key, const char *name)
{
    ds.append();
    ds.setFieldValue(QStringLiteral("GoodsID"), QString::fromLatin1(key));
    ds.setFieldValue(QStringLiteral("Name"), QString::fromLatin1(name));
    ds.post();
}

} // namespace leaf::test

// gtest uses these to print QString and QVariant in failure messages: a QVariant as its field text
// and type name, an invalid one as null.
inline void PrintTo(const QString &s, std::ostream *os) { *os << s.toStdString(); }
inline void PrintTo(const QVariant &v, std::ostream *os)
{
    *os << (v.isValid() ? leaf::fieldvalue::toText(v).toStdString() + " (" + v.typeName() + ")" : std::string("null"));
}
