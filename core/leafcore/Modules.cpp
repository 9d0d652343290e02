/*
 * Lists each module's plug-in library, its expected plug-in id and its interface id, which is the
 * data TdmTea uses to load and check modules.
 */
#include "Modules.h"

#include "ModuleInterfaces.h"

namespace leaf::core {

const QList<ModuleInfo> &moduleInfos()
{
    // Built once, in the order of the ModuleId enum.
    static const QList<ModuleInfo> modules{
        { ModuleId::UserMrg, QStringLiteral("Leafuser"), QStringLiteral("UserMrg"), LEAF_IUSERMRG_IID },
        { ModuleId::FuncView, QStringLiteral("Leafview"), QStringLiteral("FuncView"), LEAF_IFUNCVIEW_IID },
        { ModuleId::BaseData, QStringLiteral("Leafbase"), QStringLiteral("BaseData"), LEAF_IBASEDATA_IID },
        { ModuleId::StockMrg, QStringLiteral("Leafstock"), QStringLiteral("StockMrg"), LEAF_ISTOCKMRG_IID },
        { ModuleId::DepotMrg, QStringLiteral("Leafdepot"), QStringLiteral("DepotMrg"), LEAF_IDEPOTMRG_IID },
        { ModuleId::AccMrg, QStringLiteral("Leafacct"), QStringLiteral("AccMrg"), LEAF_IACCMRG_IID },
        { ModuleId::Report, QStringLiteral("Leafreport"), QStringLiteral("Report"), LEAF_IREPORT_IID },
    };
    return modules;
}

const ModuleInfo &moduleInfo(ModuleId id)
{
    for (const ModuleInfo &m : moduleInfos())
        if (m.id == id)
            return m;
    // Unknown ids, ModuleId::None among them, get this static entry with empty names and an empty
    // interface id instead of a failure.
    static const ModuleInfo none{ ModuleId::None, QString(), QString(), "" };
    return none;
}

} // namespace leaf::core
