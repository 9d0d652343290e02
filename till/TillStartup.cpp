/*
 * Starts the till: it applies the config folder argument, takes the single-instance lock, shows
 * the splash and the login dialog, then runs the checkout window in the event loop. One TdmCon
 * serves both the login and the checkout form.
 */
#include "TillStartup.h"

#include "TillLog.h"
#include "common/Settings.h"
#include "common/Strconst.h"
#include "checkout/FrontPayForm.h"
#include "connection/DmCon.h"
#include "connection/TillMessages.h"
#include "login/LoginForm.h"
#include "login/Splash.h"
#include "ui/DialogService.h"
#include "ui/SingleInstance.h"

#include <QApplication>
#include <QDir>
#include <QThread>

namespace leaf::till {

namespace {

// Scans from index 1, past the program name, and accepts "--server host" or "--server=host"; the
// first match wins, and an empty string means the option is absent.
QString optionValue(const QStringList &args, const QString &name)
{
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == name && i + 1 < args.size())
            return args[i + 1];
        if (args[i].startsWith(name + u'='))
            return args[i].mid(name.size() + 1);
    }
    return {};
}

} // namespace

int runTill(QApplication &app)
{
    // The config folder argument must be applied before configDir() is read by mkpath and by the
    // lock.
    common::applyConfigDirArgument(app.arguments());
    QDir().mkpath(common::configDir());
    ui::SingleInstance guard(QStringLiteral("Leaftill"), common::configDir());
    // A second start tells the running instance, which raises its window through the connection
    // below, then exits with 0.
    if (!guard.tryLock()) {
        guard.notifyRunning();
        tipInfo(QStringLiteral("叶府茶业前台收银程序已经在运行！"), QStringLiteral("提示！"));
        return 0;
    }
    app.setApplicationName(common::SClientAhread);
    app.setApplicationDisplayName(common::SClientAhread);

    TdmCon dm;
    showSplash();
    splashHint(QStringLiteral("Starting..."), 5);
    QThread::msleep(100);
    splashHint(QStringLiteral("等待用户登录..."), 5);

    {
        // Scoped so the login dialog is gone before the checkout form is built; a rejected login
        // ends the program with 0.
        TLoginForm login(dm);
        login.offerAddress(optionValue(app.arguments(), QStringLiteral("--server")));
        if (ui::execDialog(login) != QDialog::Accepted) {
            destroySplash();
            return 0;
        }
    }
    splashHint(QStringLiteral("Ending..."));
    destroySplash();
    app.setApplicationDisplayName(common::SClientAhread);

    TFrontPayForm form(dm);
    // The guard lives until exec returns, so every later start raises this window.
    QObject::connect(&guard, &ui::SingleInstance::activationRequested, &form, [&form] { ui::raiseWindow(&form); });
    form.showMaximized();
    return app.exec();
}

} // namespace leaf::till
