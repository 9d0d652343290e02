#pragma once

#include "SetupOptions.h"

#include <QTextStream>

namespace leaf::setup {

// Creates the database, its seed data and first operator, writes the
// server's Config.ini and tests the application's login. Progress and
// errors go to `log`; returns the program's exit code (0 on success).
int install(const SetupOptions &options, QTextStream &log);

} // namespace leaf::setup
