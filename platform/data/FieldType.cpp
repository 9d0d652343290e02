/*
 * Maps field types to text names and back, and converts a raw value into the form each field type
 * stores. coerceValue turns any null into an invalid QVariant, then converts by target type. It
 * returns false when the value cannot be represented in that type, for example a fractional number
 * for an integer column. Date text is read by parseDateTime, which tries fixed formats and then
 * cuts longer fractions of a second to milliseconds.
 */
#include "FieldType.h"

#include "money/Money.h"

#include <QDateTime>
#include <QTimeZone>

namespace leaf {

QString fieldTypeName(FieldType type)
{
    switch (type) {
    case FieldType::Text: return QStringLiteral("text");
    case FieldType::Integer: return QStringLiteral("integer");
    case FieldType::Float: return QStringLiteral("float");
    case FieldType::Money: return QStringLiteral("money");
    case FieldType::DateTime: return QStringLiteral("datetime");
    case FieldType::Boolean: return QStringLiteral("boolean");
    case FieldType::Bytes: return QStringLiteral("bytes");
    case FieldType::Unknown: break;
    }
    return QStringLiteral("unknown");
}

FieldType fieldTypeFromName(const QString &name)
{
    // Compares the name against each type from 1 through Bytes; a name that matches none of them
    // gives Unknown.
    for (int i = 1; i <= int(FieldType::Bytes); ++i)
        if (fieldTypeName(FieldType(i)) == name)
            return FieldType(i);
    return FieldType::Unknown;
}

static bool parseDateTime(const QString &text, QDateTime *out)
{
    const QString t = text.trimmed();
    static const char *formats[] = {
        "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss.zzz",
        "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd",
    };
    // The formats are tried in order, and the first one that gives a valid QDateTime wins.
    for (const char *f : formats) {
        QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(f));
        if (dt.isValid()) {
            *out = dt;
            return true;
        }
    }
    // Longer fractions ("...:ss.123456") as PostgreSQL and some drivers give.
    const qsizetype dot = t.indexOf(u'.');
    // Keeps three digits after the dot, so "…:05.123456" is read as "…:05.123".
    if (dot > 0 && t.size() > dot + 4) {
        QDateTime dt = QDateTime::fromString(t.left(dot + 4), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        if (!dt.isValid())
            dt = QDateTime::fromString(t.left(dot + 4), QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
        if (dt.isValid()) {
            *out = dt;
            return true;
        }
    }
    return false;
}

bool coerceValue(const QVariant &in, FieldType type, QVariant *out)
{
    // A null input succeeds for every type and gives an invalid QVariant.
    if (isNull(in)) {
        *out = QVariant();
        return true;
    }
    const int id = in.metaType().id();
    switch (type) {
    case FieldType::Unknown:
        *out = in;
        return true;
    case FieldType::Text:
        // Date-times become text with milliseconds, and Money values become text through Money's
        // own formatting.
        if (id == QMetaType::QDateTime) {
            *out = in.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
            return true;
        }
        if (in.canConvert<Money>() && id == qMetaTypeId<Money>()) {
            *out = in.value<Money>().toString();
            return true;
        }
        *out = in.toString();
        return true;
    case FieldType::Integer: {
        if (id == QMetaType::Bool) { *out = qint64(in.toBool() ? 1 : 0); return true; }
        // A double is accepted only when it is whole: 3.0 gives 3, while 3.5 fails.
        if (id == QMetaType::Double) {
            const double d = in.toDouble();
            const qint64 i = qint64(d);
            if (double(i) != d) return false;
            *out = i;
            return true;
        }
        bool ok = false;
        const qint64 v = in.toString().trimmed().toLongLong(&ok);
        if (!ok) {
            // "12.0" from an engine that keeps integers as floats
            const double d = in.toString().trimmed().toDouble(&ok);
            // "12.0" gives 12, while "12.5" or non-numeric text fails.
            if (!ok || double(qint64(d)) != d) return false;
            *out = qint64(d);
            return true;
        }
        *out = v;
        return true;
    }
    case FieldType::Float: {
        if (id == qMetaTypeId<Money>()) { *out = in.value<Money>().toDouble(); return true; }
        bool ok = false;
        // Doubles pass through unchanged; other types are read from their text.
        const double d = id == QMetaType::Double ? in.toDouble() : in.toString().trimmed().toDouble(&ok);
        if (id != QMetaType::Double && !ok) {
            // A bool's text does not parse as a number, so bools are caught here and give 1.0 or
            // 0.0.
            if (id == QMetaType::Bool) { *out = in.toBool() ? 1.0 : 0.0; return true; }
            return false;
        }
        *out = d;
        return true;
    }
    case FieldType::Money: {
        if (id == qMetaTypeId<Money>()) { *out = in; return true; }
        if (id == QMetaType::Double || id == QMetaType::Float) {
            *out = QVariant::fromValue(Money::fromDouble(in.toDouble()));
            return true;
        }
        // Integer types go through Money::fromInt, so they avoid the conversion to double.
        if (id == QMetaType::Int || id == QMetaType::LongLong || id == QMetaType::UInt || id == QMetaType::ULongLong) {
            *out = QVariant::fromValue(Money::fromInt(in.toLongLong()));
            return true;
        }
        Money m;
        if (!Money::fromString(in.toString(), &m)) {
            // Exponent notation from a float column ("1e-05").
            bool ok = false;
            const double d = in.toString().trimmed().toDouble(&ok);
            if (!ok) return false;
            m = Money::fromDouble(d);
        }
        *out = QVariant::fromValue(m);
        return true;
    }
    case FieldType::DateTime: {
        if (id == QMetaType::QDateTime) {
            QDateTime dt = in.toDateTime();
            // Date-times in any other time spec are converted to local time, so stored values
            // share one spec.
            if (dt.timeSpec() != Qt::LocalTime)
                dt = dt.toLocalTime();
            *out = dt;
            return true;
        }
        // A plain date becomes midnight at the start of that day.
        if (id == QMetaType::QDate) { *out = in.toDate().startOfDay(); return true; }
        QDateTime dt;
        if (!parseDateTime(in.toString(), &dt))
            return false;
        *out = dt;
        return true;
    }
    case FieldType::Boolean: {
        if (id == QMetaType::Bool) { *out = in; return true; }
        const QString s = in.toString().trimmed().toLower();
        if (s == u"1" || s == u"true" || s == u"t" || s == u"yes") { *out = true; return true; }
        // Empty text counts as false.
        if (s == u"0" || s == u"false" || s == u"f" || s == u"no" || s.isEmpty()) { *out = false; return true; }
        bool ok = false;
        // Other numeric text counts as true when it is non-zero, so "2" gives true and "0.0" gives
        // false; non-numeric text such as "abc" fails.
        const double d = s.toDouble(&ok);
        if (!ok) return false;
        *out = d != 0.0;
        return true;
    }
    case FieldType::Bytes:
        *out = in.toByteArray();
        return true;
    }
    // Reached only for a type value outside the enumerators handled above.
    return false;
}

} // namespace leaf
