#pragma once

#include <QLoggingCategory>

namespace leaf::till {
// The till's entry dialogs: failed reads of units, prices and goods rows.
Q_DECLARE_LOGGING_CATEGORY(lcTillDialogs)
}
