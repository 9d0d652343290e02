/*
 * Declares the leaf.common logging category for the files that log to it.
 */
#pragma once

#include <QLoggingCategory>

namespace leaf::common {
Q_DECLARE_LOGGING_CATEGORY(lcCommon)
}
