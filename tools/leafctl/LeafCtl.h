#pragma once

#include <QStringList>

namespace leaf::ctl {

// Exit codes of leafctl.
enum ExitCode { Ok = 0, ServerRefused = 1, BadUsage = 2, LoginFailed = 3 };

int run(const QStringList &arguments);

// Text of a value in query output: NULL as \N; tab, line break and
// backslash escaped so that one row stays one line.
QString formatValue(const QVariant &value);

} // namespace leaf::ctl
