/*
 * Makes the GUI application's event delivery catch any exception and hand it to the data module's
 * handler.
 */
#include "LeafApplication.h"

#include "ShellLog.h"

#include "leafcore/TdmTea.h"

namespace leaf::shell {

LeafApplication::LeafApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool LeafApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        // Any exception thrown while an event is delivered ends up here.
        return QApplication::notify(receiver, event);
    } catch (...) {
        if (core::TdmTea *dm = core::TdmTea::instance())
            dm->handleException(receiver, std::current_exception());
        else
            qCCritical(lcShell) << "unhandled error before the data module exists";
        // The event is reported as not handled and the loop keeps running.
        return false;
    }
}

} // namespace leaf::shell
