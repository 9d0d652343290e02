#pragma once

#include <QLoggingCategory>

namespace leaf::basedata {
// Basic data: master-data windows and their models.
Q_DECLARE_LOGGING_CATEGORY(lcBase)
}
