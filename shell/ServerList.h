#pragma once

#include "common/ServerList.h"

namespace leaf::shell {

// The office client's server list: Config.cds in the config folder; when
// the file marks no address, the first one is taken as the last used, and
// an unreadable file counts as no list (it is logged).
class ServerList : public common::ServerList {
public:
    explicit ServerList(const QString &fileName = defaultFileName())
        : common::ServerList(fileName, UnmarkedRule::FirstRecord)
    {
    }
    static QString defaultFileName();
    bool load();
};

} // namespace leaf::shell
