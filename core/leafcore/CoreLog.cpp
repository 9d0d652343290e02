/*
 * Defines the "leaf.core" logging category that the header declares.
 */
#include "CoreLog.h"

namespace leaf::core {
Q_LOGGING_CATEGORY(lcCore, "leaf.core")
}
