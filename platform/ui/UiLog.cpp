/*
 * Defines the lcUi logging category, named leaf.platform.ui, for the UI services.
 */
#include "UiLog.h"

namespace leaf::ui {
Q_LOGGING_CATEGORY(lcUi, "leaf.platform.ui")
}
