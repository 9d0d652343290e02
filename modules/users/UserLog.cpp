/*
 * Defines the lcUser logging category as "leaf.users".
 */
#include "UserLog.h"

namespace leaf::users {
Q_LOGGING_CATEGORY(lcUser, "leaf.users")
}
