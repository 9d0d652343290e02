/*
 * Turns a value and a display-format mask into text. Dates go to QDateTime formatting. Numbers
 * take three steps: parseMask reads the mask into a NumberMask; moneyDigits, floatDigits or the
 * integer branch then produce unsigned whole and fraction digits rounded to the mask's maximum
 * places; finally applyMask trims, pads and groups those digits and wraps them in the literal
 * prefix and suffix.
 */
#include "DisplayFormat.h"

#include "FieldValue.h"
#include "money/Money.h"

#include <algorithm>
#include <cmath>

namespace leaf {

namespace {

// For "#,##0.0#" this gives minInt 1 (each "0" before the point), minFrac 1 (the place of the last
// "0" after the point), maxFrac 2 (every digit place after the point) and grouping on.
struct NumberMask {
    QString prefix;
    QString suffix;
    int minInt = 0;
    int minFrac = 0;
    int maxFrac = 0;
    bool grouping = false;
};

bool isMaskChar(QChar c) { return c == u'0' || c == u'#' || c == u'.' || c == u','; }

QString unquoted(QString literal)
{
    literal.remove(u'"');
    literal.remove(u'\'');
    return literal;
}

NumberMask parseMask(const QString &format)
{
    NumberMask m;
    qsizetype first = -1, last = -1;
    const auto isDigit = [&format](qsizetype i) { return i < format.size() && (format[i] == u'0' || format[i] == u'#'); };
    for (qsizetype i = 0; i < format.size(); ++i) {
        // The digit span starts at a "0" or "#", or at a "." directly followed by one, so a stray
        // point in the leading text stays literal. Once the span has started, every later mask
        // character extends it.
        if (isMaskChar(format[i]) && (isDigit(i) || first >= 0 || (format[i] == u'.' && isDigit(i + 1)))) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    // A mask with no digits is all prefix, and the value shows as a whole number after it: "No. "
    // with 12.7 gives "No. 13".
    if (first < 0) {
        m.prefix = unquoted(format);
        m.minInt = 1;
        return m;
    }
    m.prefix = unquoted(format.left(first));
    m.suffix = unquoted(format.mid(last + 1));
    bool afterPoint = false;
    for (qsizetype i = first; i <= last; ++i) {
        const QChar c = format[i];
        if (c == u'.') {
            afterPoint = true;
        } else if (c == u',') {
            m.grouping = m.grouping || !afterPoint;
        } else if (afterPoint) {
            ++m.maxFrac;
            // minFrac tracks the last "0", so "0.#0" keeps both places, because a "#" that comes
            // before a required "0" cannot be dropped.
            if (c == u'0')
                m.minFrac = m.maxFrac;
        } else if (c == u'0') {
            ++m.minInt;
        }
    }
    return m;
}

// Money units rounded to `decimals` places, halves to even, as digit text
// of the absolute value; sets `negative`.
void moneyDigits(qint64 units, int decimals, QString *whole, QString *fraction, bool *negative)
{
    *negative = units < 0;
    // Work on the magnitude; units are far from the 64-bit limit for money.
    quint64 a = units < 0 ? quint64(-(units + 1)) + 1 : quint64(units);
    // Money units carry four decimal places here. A mask asking for fewer places rounds, and one
    // asking for more pads with zeros.
    int scale = 4;
    if (decimals < scale) {
        quint64 divisor = 1;
        for (int i = decimals; i < scale; ++i)
            divisor *= 10;
        quint64 q = a / divisor;
        const quint64 r = a % divisor;
        // Units 123450 at 2 places give q 1234 and r 50, a tie with an even q, so the result is
        // 12.34. Units 123550 give an odd q of 1235, so the result is 12.36.
        if (2 * r > divisor || (2 * r == divisor && q % 2 != 0))
            ++q;
        a = q;
        scale = decimals;
    }
    quint64 unit = 1;
    for (int i = 0; i < scale; ++i)
        unit *= 10;
    *whole = QString::number(a / unit);
    *fraction = scale > 0 ? QStringLiteral("%1").arg(a % unit, scale, 10, QLatin1Char('0')) : QString();
    while (fraction->size() < decimals)
        fraction->append(u'0');
    // Rounding can reach zero, for example units -40 at 2 places, and then no "-0.00" is shown.
    if (a == 0)
        *negative = false;
}

void floatDigits(double value, int decimals, QString *whole, QString *fraction, bool *negative)
{
    const QString text = QString::number(std::fabs(value), 'f', decimals);
    const qsizetype point = text.indexOf(u'.');
    *whole = point < 0 ? text : text.left(point);
    *fraction = point < 0 ? QString() : text.mid(point + 1);
    // A negative value that rounds to all zeros, such as -0.001 at 2 places, gets no minus sign.
    const bool zero = std::all_of(text.begin(), text.end(), [](QChar c) { return c == u'0' || c == u'.'; });
    *negative = value < 0 && !zero;
}

QString applyMask(const NumberMask &m, QString whole, QString fraction, bool negative)
{
    // Optional places drop their trailing zeros: 2.50 under "0.0#" becomes "2.5".
    while (fraction.size() > m.minFrac && fraction.endsWith(u'0'))
        fraction.chop(1);
    while (whole.size() > 1 && whole.startsWith(u'0'))
        whole.remove(0, 1);
    // With no required whole digit, a zero whole part vanishes: 0.5 under "#.##" shows as ".5".
    if (whole == u"0" && m.minInt == 0 && !fraction.isEmpty())
        whole.clear();
    while (whole.size() < m.minInt)
        whole.prepend(u'0');
    if (m.grouping) {
        // A comma goes in every three digits counted from the right, so 1234567 becomes 1,234,567.
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, u',');
    }
    QString out = negative ? QStringLiteral("-") : QString();
    out += m.prefix + whole;
    if (!fraction.isEmpty())
        out += u'.' + fraction;
    return out + m.suffix;
}

} // namespace

QString formatValue(const QVariant &value, const QString &format)
{
    if (isNull(value))
        return {};
    const int id = value.typeId();
    const bool isMoney = id == qMetaTypeId<Money>();
    const bool isFloat = id == QMetaType::Double || id == QMetaType::Float;
    const bool isInteger = id == QMetaType::LongLong || id == QMetaType::Int || id == QMetaType::UInt
        || id == QMetaType::ULongLong;

    if (id == QMetaType::QDateTime || id == QMetaType::QDate) {
        const QDateTime dt = id == QMetaType::QDate ? value.toDate().startOfDay() : value.toDateTime();
        return dt.toString(format.isEmpty() ? QStringLiteral("yyyy-MM-dd HH:mm:ss") : format);
    }
    if (format.isEmpty()) {
        if (isMoney)
            return value.value<Money>().toDisplay();
        if (isFloat)
            return QString::number(value.toDouble(), 'g', 15);
        return fieldvalue::toText(value);
    }
    if (!isMoney && !isFloat && !isInteger)
        return fieldvalue::toText(value);

    const NumberMask mask = parseMask(format);
    QString whole, fraction;
    bool negative = false;
    if (isMoney)
        moneyDigits(value.value<Money>().units(), mask.maxFrac, &whole, &fraction, &negative);
    else if (isFloat)
        floatDigits(value.toDouble(), mask.maxFrac, &whole, &fraction, &negative);
    else {
        const qint64 v = value.toLongLong();
        negative = v < 0;
        whole = QString::number(v).remove(u'-');
        // Integers have no fraction digits. Zeros up to maxFrac let applyMask keep exactly minFrac
        // of them, so 5 under "0.00" gives "5.00".
        fraction = QString(mask.maxFrac, u'0');
    }
    return applyMask(mask, whole, fraction, negative);
}

} // namespace leaf
