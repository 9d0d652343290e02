/*
 * Defines the logging category that the report code writes its messages to.
 */
#include "ReportLog.h"

namespace leaf::report {
Q_LOGGING_CATEGORY(lcReport, "leaf.report")
}
