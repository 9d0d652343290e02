/*
 * Merges two digit strings position by position into one right string of RightLength characters.
 */
#include "Rights.h"

namespace leaf::common {

QString mergeRights(const QString &roleRights, const QString &extraRights)
{
    QString merged(RightLength, u'0');
    for (int i = 0; i < RightLength; ++i) {
        const int a = i < roleRights.size() && roleRights[i].isDigit() ? roleRights[i].digitValue() : 0;
        const int b = i < extraRights.size() && extraRights[i].isDigit() ? extraRights[i].digitValue() : 0;
        // (a | b) % 10 keeps a single digit: 1|1 gives 1, and 8|3 gives 11, written as 1.
        merged[i] = QChar(u'0' + ((a | b) % 10));
    }
    return merged;
}

} // namespace leaf::common
