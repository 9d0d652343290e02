/*
 * Converts field values held in QVariants between kinds and orders them. Each to* function returns
 * a zero value for null, takes a fast path when the variant already holds a fitting kind, refuses
 * kinds that cannot apply, and sends the rest through coerceValue. A failed conversion throws
 * DataSetError naming the field, the text and the wanted type.
 */
#include "FieldValue.h"

#include "DataSetError.h"

#include <cmath>

namespace leaf::fieldvalue {

namespace {

// Every integer-like Qt type counts here, so narrow and unsigned values take the exact 64-bit
// paths.
bool isIntegerType(int id)
{
    switch (id) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Char: case QMetaType::SChar:
    case QMetaType::UChar: case QMetaType::Long: case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

bool isNumberType(int id)
{
    return isIntegerType(id) || id == QMetaType::Double || id == QMetaType::Float || id == qMetaTypeId<Money>();
}

double numberOf(const QVariant &v)
{
    return v.typeId() == qMetaTypeId<Money>() ? v.value<Money>().toDouble() : v.toDouble();
}

template <typename T>
int order(const T &a, const T &b)
{
    // Only operator< is used, so T needs nothing else.
    return a < b ? -1 : (b < a ? 1 : 0);
}

// The message is built from the value's text and the type name. Because the function is noreturn,
// callers need no return after it.
[[noreturn]] void unreadable(const QVariant &value, const QString &field, FieldType type)
{
    throw DataSetError(QStringLiteral("Field \"%1\": \"%2\" cannot be read as %3")
                           .arg(field, toText(value), fieldTypeName(type)));
}

QVariant viaCoerce(const QVariant &value, FieldType type, const QString &field)
{
    QVariant out;
    if (!coerceValue(value, type, &out))
        unreadable(value, field, type);
    return out;
}

} // namespace

QString toText(const QVariant &value)
{
    if (isNull(value))
        return {};
    const int id = value.typeId();
    if (id == qMetaTypeId<Money>()) {
        QString s = value.value<Money>().toString();
        // Trailing zeros and a dangling point are removed, so a text such as "12.5000" becomes
        // "12.5" and "12.0000" becomes "12".
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
        return s;
    }
    switch (id) {
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        return dt.toString(dt.time().msec() != 0 ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                                 : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return value.toString();
    }
}

qint64 toInteger(const QVariant &value, const QString &field)
{
    if (isNull(value))
        return 0;
    const int id = value.typeId();
    if (isIntegerType(id))
        return value.toLongLong();
    if (id == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    if (id == QMetaType::Double || id == QMetaType::Float) {
        const double d = value.toDouble();
        // Infinity, NaN and magnitudes beyond about 9.2e18 would not fit in qint64 and are
        // refused. Other values round through qRound64, with halves going away from zero.
        if (!std::isfinite(d) || std::fabs(d) > 9.2e18)
            unreadable(value, field, FieldType::Integer);
        return qRound64(d);
    }
    if (id == qMetaTypeId<Money>()) {
        // Whole yuan, halves to even like every other money rounding.
        const qint64 units = value.value<Money>().units();
        // Division truncates toward zero, so a negative value is moved to floor form first. For
        // -1.5 yuan, r starts at minus half a Scale and becomes half a Scale with q at -2; that is
        // a tie with an even q, so the result stays -2.
        qint64 q = units / Money::Scale, r = units % Money::Scale;
        if (r < 0) { r += Money::Scale; --q; }
        if (2 * r > Money::Scale || (2 * r == Money::Scale && q % 2 != 0))
            ++q;
        return q;
    }
    return viaCoerce(value, FieldType::Integer, field).toLongLong();
}

double toFloat(const QVariant &value, const QString &field)
{
    if (isNull(value))
        return 0.0;
    const int id = value.typeId();
    if (isNumberType(id))
        return numberOf(value);
    if (id == QMetaType::Bool)
        return value.toBool() ? 1.0 : 0.0;
    return viaCoerce(value, FieldType::Float, field).toDouble();
}

Money toMoney(const QVariant &value, const QString &field)
{
    if (isNull(value))
        return {};
    // Booleans and date-times are refused here instead of being passed to coerceValue.
    if (value.typeId() == QMetaType::Bool || value.typeId() == QMetaType::QDateTime)
        unreadable(value, field, FieldType::Money);
    return viaCoerce(value, FieldType::Money, field).value<Money>();
}

QDateTime toDateTime(const QVariant &value, const QString &field)
{
    if (isNull(value))
        return {};
    const int id = value.typeId();
    // Only date-times, dates and text can become date-times; a number is refused.
    if (id != QMetaType::QDateTime && id != QMetaType::QDate && id != QMetaType::QString)
        unreadable(value, field, FieldType::DateTime);
    return viaCoerce(value, FieldType::DateTime, field).toDateTime();
}

bool toBool(const QVariant &value, const QString &field)
{
    if (isNull(value))
        return false;
    const int id = value.typeId();
    if (id == QMetaType::Bool)
        return value.toBool();
    // Any non-zero number is true, so both 0.5 and -1 read as true.
    if (isNumberType(id))
        return numberOf(value) != 0.0;
    if (id != QMetaType::QString)
        unreadable(value, field, FieldType::Boolean);
    return viaCoerce(value, FieldType::Boolean, field).toBool();
}

QVariant coerced(const QVariant &value, FieldType type, const QString &field)
{
    return viaCoerce(value, type, field);
}

int compare(const QVariant &a, const QVariant &b, Qt::CaseSensitivity cs)
{
    // Null sorts before every non-null value, and two nulls are equal.
    const bool an = isNull(a), bn = isNull(b);
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    const int ta = a.typeId(), tb = b.typeId();
    const int moneyId = qMetaTypeId<Money>();
    // Money against money compares exact units and integer against integer compares exact 64-bit
    // values. Any other pair of numbers goes through double.
    if (ta == moneyId && tb == moneyId)
        return order(a.value<Money>().units(), b.value<Money>().units());
    if (isIntegerType(ta) && isIntegerType(tb))
        return order(a.toLongLong(), b.toLongLong());
    if (isNumberType(ta) && isNumberType(tb))
        return order(numberOf(a), numberOf(b));
    if (ta == QMetaType::QDateTime && tb == QMetaType::QDateTime)
        return order(a.toDateTime(), b.toDateTime());
    if (ta == QMetaType::Bool && tb == QMetaType::Bool)
        return order(a.toBool(), b.toBool());
    if (ta == QMetaType::QByteArray && tb == QMetaType::QByteArray)
        return order(a.toByteArray(), b.toByteArray());
    if (ta == QMetaType::QString && tb == QMetaType::QString) {
        const int c = a.toString().compare(b.toString(), cs);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    // Mixed or other kinds compare by their text. A pair of QDate values lands here and still
    // orders correctly, because "yyyy-MM-dd" text sorts like the dates.
    const int c = toText(a).compare(toText(b), cs);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace leaf::fieldvalue
