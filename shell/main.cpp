// Leafhall, the office client of the tea-shop chain.
#include "process/LocalTime.h"
#include "LeafApplication.h"
#include "ModuleStartup.h"
#include "TLoginForm.h"
#include "TMainForm.h"
#include "TSplashForm.h"

#include "common/Settings.h"
#include "common/Strconst.h"
#include "leafcore/TdmTea.h"
#include "ui/DialogService.h"
#include "ui/MessageService.h"
#include "ui/SingleInstance.h"

using namespace leaf;

namespace {

// "--server ADDRESS" or "--server=ADDRESS": the address offered at the
// first login, before any server has been used.
QString serverArgument(const QStringList &arguments)
{
    // Index 0 is the program name; the first match wins, and a trailing "--server" with no value
    // is ignored.
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("--server") && i + 1 < arguments.size())
            return arguments.at(i + 1);
        if (arguments.at(i).startsWith(QLatin1String("--server=")))
            return arguments.at(i).mid(int(qstrlen("--server=")));
    }
    return {};
}

} // namespace

int main(int argc, char **argv)
{
    leaf::cacheLocalTimeZone();
    shell::LeafApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Leafhall"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PROJECT_VERSION_TEXT));
    common::applyConfigDirArgument(QCoreApplication::arguments());

    ui::SingleInstance guard(common::SClientMrg, common::configDir());
    // A second start only signals the running instance and exits with 0.
    if (!guard.tryLock()) {
        guard.notifyRunning();
        ui::messageService().info(QStringLiteral("提示！"), common::SClientMrg + QStringLiteral("已经在运行！"));
        return 0;
    }

    shell::TSplashForm splash;
    splash.show();
    splash.setStatusText(QStringLiteral("Starting..."), 5);
    shell::pause(100);
    // Declared before the main form, so it is destroyed after it; the form's destructor can still
    // unregister itself.
    core::TdmTea dm;
    const auto status = [&splash](const QString &text, int waitMs) { splash.setStatusText(text, waitMs); };

    {
        // Scoped so that the dialog is gone before the modules load; cancelling or failing the
        // login exits with 0.
        shell::TLoginForm login(status, serverArgument(QCoreApplication::arguments()));
        if (ui::execDialog(login) != QDialog::Accepted)
            return 0;
    }
    // A module that cannot be created exits with 1; its error was already shown by the handler.
    if (!shell::loadModules(dm, status))
        return 1;
    splash.close();

    shell::TMainForm mainForm;
    // A second start's request brings this window to the front.
    QObject::connect(&guard, &ui::SingleInstance::activationRequested, &mainForm,
                     [&mainForm] { ui::raiseWindow(&mainForm); });
    mainForm.showMaximized();
    return app.exec();
}
