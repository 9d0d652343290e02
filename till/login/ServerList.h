#pragma once

#include "common/ServerList.h"

namespace leaf::till {

// The till's server list (cdsSvrList): Config.cds in the config folder;
// when the file marks no address, the last one is taken as the last used.
class ServerList : public common::ServerList {
public:
    explicit ServerList(const QString &folder)
        : common::ServerList(fileIn(folder), UnmarkedRule::LastRecord)
    {
    }
    bool isOpen() const { return isLoaded(); }
};

} // namespace leaf::till
