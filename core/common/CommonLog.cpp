/*
 * Defines the leaf.common logging category used by the common functions.
 */
#include "CommonLog.h"

namespace leaf::common {
Q_LOGGING_CATEGORY(lcCommon, "leaf.common")
}
