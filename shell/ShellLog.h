#pragma once

#include <QLoggingCategory>

namespace leaf::shell {
// The office client's start, login and main window.
Q_DECLARE_LOGGING_CATEGORY(lcShell)
}
