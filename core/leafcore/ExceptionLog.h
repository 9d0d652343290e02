#pragma once

#include "LeafcoreExport.h"

#include <QDateTime>
#include <QString>
#include <functional>

// The office client's exception log: the program's name with ".log", in
// the config folder (the program's own folder unless --config-dir names
// another), one line per error that reached the top.
namespace leaf::core {

LEAFCORE_EXPORT QString exceptionLogFileName();

// "<date and time in the regional short date and long time format>:<message>",
// line breaks of the message turned into blanks so that one error is one line.
LEAFCORE_EXPORT QString exceptionLogLine(const QDateTime &when, const QString &message);

// Appends one line with the current time; returns false (with `error`)
// when the file cannot be written.
LEAFCORE_EXPORT bool appendExceptionLog(const QString &message, QString *error = nullptr);

// Where the log takes the current time from; an empty function restores
// the system clock. For tests.
LEAFCORE_EXPORT void setExceptionLogClock(std::function<QDateTime()> clock);

} // namespace leaf::core
