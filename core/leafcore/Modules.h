#pragma once

#include "LeafcoreExport.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

namespace leaf::core {

// The module libraries of the office client, in the order the shell
// creates them.
enum class ModuleId { UserMrg, FuncView, BaseData, StockMrg, DepotMrg, AccMrg, Report, None };

inline size_t qHash(ModuleId id, size_t seed = 0) noexcept
{
    return ::qHash(int(id), seed);
}

struct ModuleInfo {
    ModuleId id;
    QString library;     // plug-in file base name beside the program ("Leafuser")
    QString className;   // the object the library creates ("UserMrg"), its plug-in "id"
    const char *iid;     // the interface its object implements
};

// Every module, in creation order (ModuleId::None excluded).
LEAFCORE_EXPORT const QList<ModuleInfo> &moduleInfos();
LEAFCORE_EXPORT const ModuleInfo &moduleInfo(ModuleId id);

} // namespace leaf::core
