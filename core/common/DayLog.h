#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>

// The day log: one file per day, TeaLog/yymmdd.Log in the config folder,
// a line "time->text" per notable event.
namespace leaf::common {

// Appends one line, creating the folder and file as needed. The time is
// written in the regional long time format without time zone. Throws
// IoError when the folder or file cannot be written.
void RecordLog(const QString &text);

// The day's file, e.g. <config folder>/TeaLog/050305.Log for 5 March 2005.
QString dayLogFileName(const QDate &date);

// Where RecordLog takes the current time from; an empty function restores
// the system clock. For tests.
using LogClock = std::function<QDateTime()>;
void setLogClock(LogClock clock);

} // namespace leaf::common
