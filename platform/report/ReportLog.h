#pragma once

#include <QLoggingCategory>

namespace leaf::report {
// Templates that cannot be read, unresolved names, printing.
Q_DECLARE_LOGGING_CATEGORY(lcReport)
}
