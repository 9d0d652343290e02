#pragma once

#include <QLoggingCategory>

namespace leaf::users {
// Roles, rights and operators.
Q_DECLARE_LOGGING_CATEGORY(lcUser)
}
