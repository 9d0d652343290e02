/*
 * Reads the office client's server list from the config folder and reports an unreadable list in
 * the log instead of throwing.
 */
#include "ServerList.h"

#include "ShellLog.h"

#include "common/Settings.h"
#include "dataset/DataSetError.h"

namespace leaf::shell {

QString ServerList::defaultFileName()
{
    return fileIn(common::configDir());
}

bool ServerList::load()
{
    try {
        // Only DataSetError is caught; other exceptions pass on to the caller.
        return common::ServerList::load();
    } catch (const DataSetError &e) {
        qCWarning(lcShell).noquote() << "server list not read:" << e.message();
        return false;
    }
}

} // namespace leaf::shell
