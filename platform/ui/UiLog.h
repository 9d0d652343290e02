#pragma once

#include <QLoggingCategory>

namespace leaf::ui {
// Messages that could not be shown on a screen, single-instance notices.
Q_DECLARE_LOGGING_CATEGORY(lcUi)
}
