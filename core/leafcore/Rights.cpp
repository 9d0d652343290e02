/*
 * Implements the 50-character right strings. Every function here that returns a string normalises
 * its input first, so each result is exactly 50 characters of "0" and "1".
 */
#include "Rights.h"

namespace leaf::core::rights {

QString none()
{
    return QString(Length, QLatin1Char('0'));
}

QString normalized(const QString &rights)
{
    QString result = none();
    for (int i = 0; i < Length && i < rights.size(); ++i)
        if (rights.at(i) == QLatin1Char('1'))
            result[i] = QLatin1Char('1');
    return result;
}

bool allows(const QString &rights, int tag)
{
    if (!isControlled(tag))
        return true;
    // A string shorter than the tag denies it. For example, "101" allows tag 3, denies tags 2 and
    // 4, and still allows tag 0.
    return tag <= rights.size() && rights.at(tag - 1) == QLatin1Char('1');
}

QString merged(const QString &a, const QString &b)
{
    QString result = normalized(a);
    const QString other = normalized(b);
    for (int i = 0; i < Length; ++i)
        if (other.at(i) == QLatin1Char('1'))
            result[i] = QLatin1Char('1');
    return result;
}

QString granted(const QString &rights, int tag)
{
    QString result = normalized(rights);
    if (isControlled(tag))
        result[tag - 1] = QLatin1Char('1');
    return result;
}

} // namespace leaf::core::rights
