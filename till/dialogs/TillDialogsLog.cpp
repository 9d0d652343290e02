/*
 * Defines the lcTillDialogs logging category, named leaf.till.dialogs.
 */
#include "TillDialogsLog.h"

namespace leaf::till {
Q_LOGGING_CATEGORY(lcTillDialogs, "leaf.till.dialogs")
}
