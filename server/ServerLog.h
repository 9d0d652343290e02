/*
 * Declares the lcServer logging category used across the server's sources.
 */
#pragma once

#include <QLoggingCategory>

namespace leaf::server {
Q_DECLARE_LOGGING_CATEGORY(lcServer)
}
