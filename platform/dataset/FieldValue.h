#pragma once

#include "data/FieldType.h"
#include "money/Money.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

// Reading a field's value as another class, and ordering values, the same
// way for dataset fields, filters, locate, sorting and grids.
namespace leaf::fieldvalue {

// Each conversion reads a null value as the class's empty value ("", 0,
// 0.0, zero money, an invalid date-time, false). A value that cannot be read
// as the class throws DataSetError naming `field`.
//
// Text: money as a plain decimal without trailing zeros ("12.5"), floats
// with up to 15 significant digits, date-times as "yyyy-MM-dd HH:mm:ss"
// (with ".zzz" when the milliseconds are not zero), booleans as "1"/"0".
QString toText(const QVariant &value);
// Floats and money are rounded to the nearest whole number.
qint64 toInteger(const QVariant &value, const QString &field);
double toFloat(const QVariant &value, const QString &field);
// Floats are rounded to 1/10000, halves to even.
Money toMoney(const QVariant &value, const QString &field);
QDateTime toDateTime(const QVariant &value, const QString &field);
bool toBool(const QVariant &value, const QString &field);

// Converts `value` to the canonical form of `type` (see coerceValue) or
// throws DataSetError naming the field and the value.
QVariant coerced(const QVariant &value, FieldType type, const QString &field);

// Orders two values: null before every value, money by its units, numbers
// by value, date-times by time, booleans false before true, text by plain
// code-unit comparison (deterministic, independent of the locale).
int compare(const QVariant &a, const QVariant &b, Qt::CaseSensitivity cs = Qt::CaseSensitive);
// Equal by the same rules; two nulls are the same value.
inline bool same(const QVariant &a, const QVariant &b) { return compare(a, b) == 0; }

} // namespace leaf::fieldvalue
