/*
 * Creates the client's modules one after another through the data module, showing each step's text
 * on the status callback first. The first step that throws goes to the data module's exception
 * handler and ends the start with false; the remaining steps are not run.
 */
#include "ModuleStartup.h"

#include "leafcore/TdmTea.h"

#include <QString>

namespace leaf::shell {

bool loadModules(core::TdmTea &dm, const std::function<void(const QString &, int)> &status)
{
    using Create = void (core::TdmTea::*)();
    // Each entry pairs a status text with a TdmTea member function called through a member
    // pointer; the array order is the creation order.
    const struct {
        QString text;
        Create create;
    } steps[] = {
        { QStringLiteral("正在加载用户模块..."), &core::TdmTea::CreateUserMrg },
        { QStringLiteral("正在加载导航模块..."), &core::TdmTea::CreateFuncView },
        { QStringLiteral("正在加载基础资料模块..."), &core::TdmTea::CreateBaseData },
        { QStringLiteral("正在加载进货管理模块..."), &core::TdmTea::CreateStockMrg },
        { QStringLiteral("正在加载库存管理模块..."), &core::TdmTea::CreateDepotMrg },
        { QStringLiteral("正在加载帐务管理模块..."), &core::TdmTea::CreateAccMrg },
        { QStringLiteral("正在加载报表中心模块..."), &core::TdmTea::CreateReport },
    };
    for (const auto &step : steps) {
        if (status)
            status(step.text, 100);
        try {
            (dm.*step.create)();
        } catch (...) {
            dm.handleException(nullptr, std::current_exception());
            return false;
        }
    }
    // The closing status is shown only after every module was created, with no pause.
    if (status)
        status(QStringLiteral("Ending..."), 0);
    return true;
}

} // namespace leaf::shell
