#pragma once

#include <QLoggingCategory>

namespace leaf::core {
// The office client's runtime: connection, module loading, leaving, errors.
Q_DECLARE_LOGGING_CATEGORY(lcCore)
}
