#pragma once

#include <QString>
#include <QVariant>

namespace leaf {

// Shows a value to people with a display format.
//
// Numbers (money, float, integer) take a mask: "0" a digit always shown,
// "#" a digit shown when not zero (after the point) or when needed (before
// it), "." the decimal point, "," anywhere before the point groups thousands
// by three; text before and after the digits is kept ("￥0.00" → "￥12.34").
// A negative value puts "-" in front of everything ("-￥12.34"). Money is
// rounded from its exact units, halves to even; floats are rounded by their
// decimal value.
// Date-times take a QDateTime mask ("yyyy-MM-dd", "yyyy-MM-dd HH:mm").
// Text ignores the format.
//
// Without a format: money "￥0.00", floats with up to 15 significant
// digits, date-times "yyyy-MM-dd HH:mm:ss", the rest as fieldvalue::toText.
// Null shows as "".
QString formatValue(const QVariant &value, const QString &format = {});

} // namespace leaf
