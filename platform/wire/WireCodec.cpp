/*
 * Turns the protocol's values and structures into CBOR and back: encodeValue and decodeValue
 * handle single values, and the list, column, packet, delta and batch functions build arrays and
 * maps out of them, each decoder reading the keys and layout its encoder writes. Decoders check
 * shape and widths as they go and throw WireError with a short reason on the first mismatch, so a
 * caller gets either a whole object or an exception. Date-times travel as local wall-clock text
 * and money as a decimal fraction fixed at four decimals.
 */
#include "WireCodec.h"

#include "money/Money.h"

#include <QCborArray>
#include <QDateTime>

namespace leaf::wire {

namespace {

// Shared guard for the decoders, like the two below it: the what text names the expected item in
// the "malformed ..." message.
QCborArray requireArray(const QCborValue &item, const char *what)
{
    if (!item.isArray())
        throw WireError(QStringLiteral("malformed %1").arg(QLatin1String(what)));
    return item.toArray();
}

QCborMap requireMap(const QCborValue &item, const char *what)
{
    if (!item.isMap())
        throw WireError(QStringLiteral("malformed %1").arg(QLatin1String(what)));
    return item.toMap();
}

QString requireText(const QCborValue &item, const char *what)
{
    if (!item.isString())
        throw WireError(QStringLiteral("malformed %1").arg(QLatin1String(what)));
    return item.toString();
}

} // namespace

// Tag 0 text of the local wall-clock time, as every program and the
// database keep it; no offset is computed, since that costs a time-zone
// look-up per value. An invalid date-time travels as null.
QCborValue encodeDateTime(const QDateTime &dt)
{
    if (!dt.isValid())
        return QCborValue(QCborValue::Null);
    // A time in UTC or with an offset is first moved to local time, so the written text is the
    // same wall-clock reading a local value would give.
    const QDateTime local = dt.timeSpec() == Qt::LocalTime ? dt : dt.toLocalTime();
    // Milliseconds are always written, which matches the Qt::ISODateWithMs format the tag branch
    // of decodeValue parses.
    return QCborValue(QCborKnownTags::DateTimeString, local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")));
}

QDateTime asLocalTime(const QDateTime &dt)
{
    return dt.timeSpec() == Qt::LocalTime ? dt : dt.toLocalTime();
}

QCborValue encodeValue(const QVariant &value)
{
    if (isNull(value))
        return QCborValue(QCborValue::Null);
    const int id = value.metaType().id();
    // Money is tested before the switch because it is a user type whose id is not one of the fixed
    // QMetaType cases.
    if (id == qMetaTypeId<Money>()) {
        // Decimal fraction [exponent, mantissa] with exponent -4, so the amount is units times
        // 10^-4; 12.5 held as 125000 units travels as [-4, 125000].
        QCborArray frac{ -4, qint64(value.value<Money>().units()) };
        return QCborValue(QCborKnownTags::Decimal, frac);
    }
    switch (id) {
    case QMetaType::Bool:
        return QCborValue(value.toBool());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
    case QMetaType::SChar:
        return QCborValue(value.toLongLong());
    case QMetaType::ULongLong:
        return QCborValue(qint64(value.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return QCborValue(value.toDouble());
    case QMetaType::QDateTime:
        return encodeDateTime(value.toDateTime());
    case QMetaType::QDate:
        // A date becomes the local start of that day, so it comes back from decodeValue as a
        // date-time, not as a date.
        return encodeDateTime(value.toDate().startOfDay());
    case QMetaType::QByteArray:
        return QCborValue(value.toByteArray());
    default:
        // Any other type, QString included, is sent as its toString text.
        return QCborValue(value.toString());
    }
}

QVariant decodeValue(const QCborValue &item)
{
    switch (item.type()) {
    case QCborValue::Null:
    case QCborValue::Undefined:
        // Undefined, which QCborMap::value gives for a missing key, decodes as null just like an
        // explicit null.
        return {};
    case QCborValue::True:
        return true;
    case QCborValue::False:
        return false;
    // toInteger yields qint64, so every integer decodes as a qlonglong variant whatever integer
    // type was encoded.
    case QCborValue::Integer:
        return item.toInteger();
    case QCborValue::Double:
        return item.toDouble();
    case QCborValue::String: {
        // Empty text stays text: only a CBOR null is a null value.
        QString text = item.toString();
        // A null QString is replaced by left(0) of a one-character string, which is empty but not
        // null, so the variant holds text rather than looking like the null value a CBOR null
        // decodes to.
        if (text.isNull())
            text = QString(QChar::Null).left(0);
        return text;
    }
    case QCborValue::ByteArray:
        return item.toByteArray();
    case QCborValue::DateTime: {
        // QCborValue parses tag 0 itself; clients work in local time.
        const QDateTime dt = item.toDateTime();
        // A date-time Qt could not make valid is refused rather than passed on as an invalid
        // value.
        if (!dt.isValid())
            throw WireError(QStringLiteral("malformed date-time"));
        return asLocalTime(dt);
    }
    case QCborValue::Tag: {
        const QCborTag tag = item.tag();
        const QCborValue content = item.taggedValue();
        if (tag == QCborTag(QCborKnownTags::Decimal)) {
            const QCborArray frac = requireArray(content, "money");
            // Exactly two integers, exponent first, as encodeValue writes them.
            if (frac.size() != 2 || !frac.at(0).isInteger() || !frac.at(1).isInteger())
                throw WireError(QStringLiteral("malformed money"));
            qint64 exponent = frac.at(0).toInteger();
            qint64 mantissa = frac.at(1).toInteger();
            // Bounding the exponent to plus or minus 18 keeps both loops short: at most 14
            // divisions or 22 multiplications.
            if (exponent < -18 || exponent > 18)
                throw WireError(QStringLiteral("malformed money"));
            // Bring to four decimals; drop excess precision halves-to-even.
            while (exponent < -4) {
                // Worked example: [-5, 12345] gives q 1234, r 5 and an even q, so 1234 units; [-5,
                // 12355] gives an odd q 1235, so 1236; [-5, -12355] gives r -5 and rounds to
                // -1236, since q and r keep the mantissa's sign.
                const qint64 q = mantissa / 10, r = mantissa % 10;
                mantissa = q + ((r > 5 || r < -5 || ((r == 5 || r == -5) && (q % 2 != 0))) ? (r > 0 ? 1 : -1) : 0);
                ++exponent;
            }
            while (exponent > -4) {
                // Checked before multiplying so the step cannot overflow; [-2, 150] becomes 15000
                // units after two steps.
                if (mantissa > INT64_MAX / 10 || mantissa < INT64_MIN / 10)
                    throw WireError(QStringLiteral("money out of range"));
                mantissa *= 10;
                --exponent;
            }
            return QVariant::fromValue(Money::fromUnits(mantissa));
        }
        if (tag == QCborTag(QCborKnownTags::DateTimeString)) {
            // Tag 0 content that reaches this branch is parsed here; text without an offset parses
            // as local time, and asLocalTime converts one given in UTC or with an offset.
            const QDateTime dt = QDateTime::fromString(requireText(content, "date-time"), Qt::ISODateWithMs);
            if (!dt.isValid())
                throw WireError(QStringLiteral("malformed date-time"));
            return asLocalTime(dt);
        }
        throw WireError(QStringLiteral("unknown value tag %1").arg(quint64(tag)));
    }
    default:
        throw WireError(QStringLiteral("unsupported value"));
    }
}

QCborValue encodeValues(const QVariantList &values)
{
    QCborArray a;
    for (const QVariant &v : values)
        a.append(encodeValue(v));
    return a;
}

QVariantList decodeValues(const QCborValue &item)
{
    // An absent or null list decodes as empty, which lets the params and args of a batch step be
    // left out.
    if (item.isUndefined() || item.isNull())
        return {};
    const QCborArray a = requireArray(item, "value list");
    QVariantList out;
    out.reserve(a.size());
    for (const QCborValue &v : a)
        out.append(decodeValue(v));
    return out;
}

QCborValue encodeColumns(const QList<Column> &columns)
{
    QCborArray cols;
    for (const Column &c : columns)
        cols.append(QCborArray{ c.name, int(c.type) });
    return cols;
}

QList<Column> decodeColumns(const QCborValue &item)
{
    QList<Column> out;
    for (const QCborValue &c : requireArray(item, "column list")) {
        const QCborArray pair = requireArray(c, "column");
        if (pair.size() != 2 || !pair.at(1).isInteger())
            throw WireError(QStringLiteral("malformed column"));
        const qint64 t = pair.at(1).toInteger();
        // Accepted types run from 0 up to FieldType::Bytes, which this check treats as the last
        // value of the enum.
        if (t < 0 || t > int(FieldType::Bytes))
            throw WireError(QStringLiteral("unknown column type"));
        out.append(Column{ requireText(pair.at(0), "column name"), FieldType(t) });
    }
    return out;
}

QCborValue encodePacket(const DataPacket &packet)
{
    QCborArray rows;
    for (const QVariantList &r : packet.rows)
        rows.append(encodeValues(r));
    QCborMap m;
    m.insert(QStringLiteral("cols"), encodeColumns(packet.columns));
    m.insert(QStringLiteral("rows"), rows);
    return m;
}

DataPacket decodePacket(const QCborValue &item)
{
    const QCborMap m = requireMap(item, "data packet");
    DataPacket p;
    p.columns = decodeColumns(m.value(QStringLiteral("cols")));
    for (const QCborValue &r : requireArray(m.value(QStringLiteral("rows")), "rows")) {
        QVariantList row = decodeValues(r);
        // Every row must hold exactly one value per column; an empty column list therefore accepts
        // only empty rows.
        if (row.size() != p.columns.size())
            throw WireError(QStringLiteral("row width differs from the column list"));
        p.rows.append(std::move(row));
    }
    return p;
}

QCborValue encodeDelta(const Delta &delta)
{
    QCborArray rows;
    for (const DeltaRow &r : delta.rows) {
        QCborMap m;
        // k holds the row kind as an integer; o carries the original values for modify and delete
        // rows, c the current values for insert and modify rows.
        m.insert(QStringLiteral("k"), int(r.kind));
        if (r.kind != DeltaRow::Kind::Insert)
            m.insert(QStringLiteral("o"), encodeValues(r.original));
        if (r.kind != DeltaRow::Kind::Delete)
            m.insert(QStringLiteral("c"), encodeValues(r.current));
        rows.append(m);
    }
    QCborMap m;
    m.insert(QStringLiteral("cols"), encodeColumns(delta.columns));
    m.insert(QStringLiteral("rows"), rows);
    return m;
}

Delta decodeDelta(const QCborValue &item)
{
    const QCborMap m = requireMap(item, "delta");
    Delta d;
    d.columns = decodeColumns(m.value(QStringLiteral("cols")));
    for (const QCborValue &rv : requireArray(m.value(QStringLiteral("rows")), "delta rows")) {
        const QCborMap rm = requireMap(rv, "delta row");
        DeltaRow r;
        // A missing or non-integer k reads as -1 and is refused together with the out-of-range
        // kinds.
        const qint64 k = rm.value(QStringLiteral("k")).toInteger(-1);
        if (k < 0 || k > 2)
            throw WireError(QStringLiteral("unknown delta row kind"));
        r.kind = DeltaRow::Kind(k);
        if (r.kind != DeltaRow::Kind::Insert) {
            r.original = decodeValues(rm.value(QStringLiteral("o")));
            if (r.original.size() != d.columns.size())
                throw WireError(QStringLiteral("delta row width differs from the column list"));
        }
        if (r.kind != DeltaRow::Kind::Delete) {
            r.current = decodeValues(rm.value(QStringLiteral("c")));
            if (r.current.size() != d.columns.size())
                throw WireError(QStringLiteral("delta row width differs from the column list"));
        }
        d.rows.append(std::move(r));
    }
    return d;
}

QCborValue encodeBatch(const Batch &batch)
{
    QCborArray steps;
    for (const BatchStep &s : batch.steps) {
        QCborMap m;
        m.insert(QStringLiteral("k"), int(s.kind));
        switch (s.kind) {
        case BatchStep::Kind::Execute:
            m.insert(QStringLiteral("provider"), s.provider);
            m.insert(QStringLiteral("sql"), s.commandText);
            m.insert(QStringLiteral("params"), encodeValues(s.params));
            // min is written only when positive, and decodeBatch reads a missing min as 0, so zero
            // and absent mean the same.
            if (s.minRows > 0)
                m.insert(QStringLiteral("min"), s.minRows);
            break;
        case BatchStep::Kind::Apply:
            m.insert(QStringLiteral("provider"), s.provider);
            m.insert(QStringLiteral("sql"), s.commandText);
            m.insert(QStringLiteral("delta"), encodeDelta(s.delta));
            break;
        case BatchStep::Kind::Call:
            m.insert(QStringLiteral("method"), s.method);
            // A call step sends its arguments under args, and decodeBatch puts them back into the
            // same params field an execute step uses.
            m.insert(QStringLiteral("args"), encodeValues(s.params));
            break;
        }
        steps.append(m);
    }
    return steps;
}

Batch decodeBatch(const QCborValue &item)
{
    Batch b;
    for (const QCborValue &sv : requireArray(item, "batch")) {
        const QCborMap m = requireMap(sv, "batch step");
        BatchStep s;
        const qint64 k = m.value(QStringLiteral("k")).toInteger(-1);
        if (k < 0 || k > 2)
            throw WireError(QStringLiteral("unknown batch step kind"));
        s.kind = BatchStep::Kind(k);
        switch (s.kind) {
        case BatchStep::Kind::Execute:
            s.provider = requireText(m.value(QStringLiteral("provider")), "provider");
            s.commandText = requireText(m.value(QStringLiteral("sql")), "statement");
            s.params = decodeValues(m.value(QStringLiteral("params")));
            s.minRows = m.value(QStringLiteral("min")).toInteger(0);
            break;
        case BatchStep::Kind::Apply:
            s.provider = requireText(m.value(QStringLiteral("provider")), "provider");
            s.commandText = requireText(m.value(QStringLiteral("sql")), "statement");
            // The nested delta goes through decodeDelta, so its kind and width checks apply inside
            // a batch too.
            s.delta = decodeDelta(m.value(QStringLiteral("delta")));
            break;
        case BatchStep::Kind::Call:
            s.method = requireText(m.value(QStringLiteral("method")), "method");
            s.params = decodeValues(m.value(QStringLiteral("args")));
            break;
        }
        b.steps.append(std::move(s));
    }
    return b;
}

} // namespace leaf::wire
