/*
 * Defines lcShell as the "leaf.shell" logging category, filterable by that name.
 */
#include "ShellLog.h"

namespace leaf::shell {
Q_LOGGING_CATEGORY(lcShell, "leaf.shell")
}
