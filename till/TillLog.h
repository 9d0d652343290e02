#pragma once

#include <QLoggingCategory>

namespace leaf::till {
// Log messages of the front-desk till.
Q_DECLARE_LOGGING_CATEGORY(lcTill)
}
