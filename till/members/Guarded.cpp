/*
 * Runs the action. An Error thrown from it is logged and shown in an error box, and false is
 * returned; other exception types are not caught here.
 */
#include "Guarded.h"

#include "TillLog.h"
#include "common/Messages.h"
#include "error/Error.h"

namespace leaf::till {

bool guarded(const std::function<void()> &action)
{
    try {
        action();
        return true;
    } catch (const Error &e) {
        qCWarning(lcTill).noquote() << e.message();
        common::ShowMyError(e.message());
    }
    return false;
}

} // namespace leaf::till
