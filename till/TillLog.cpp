/*
 * Defines the till log category; debug messages are off by default, info and above on.
 */
#include "TillLog.h"

namespace leaf::till {
Q_LOGGING_CATEGORY(lcTill, "leaf.till", QtInfoMsg)
}
