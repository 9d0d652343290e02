/*
 * Defines lcBase under the category name leaf.basedata.
 */
#include "BaseLog.h"

namespace leaf::basedata {
Q_LOGGING_CATEGORY(lcBase, "leaf.basedata")
}
