/*
 * Defines the lcServer logging category under the name leaf.server.
 */
#include "ServerLog.h"

namespace leaf::server {
Q_LOGGING_CATEGORY(lcServer, "leaf.server")
}
