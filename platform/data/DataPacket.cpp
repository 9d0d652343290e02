/*
 * Looks up columns and out values by name, ignoring case. The first match wins, and a miss gives
 * -1 or an invalid QVariant.
 */
#include "DataPacket.h"

namespace leaf {

int DataPacket::indexOf(const QString &name) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant CallResult::out(const QString &name) const
{
    for (const auto &p : outValues)
        if (p.first.compare(name, Qt::CaseInsensitive) == 0)
            return p.second;
    return {};
}

} // namespace leaf
