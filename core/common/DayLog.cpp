/*
 * Appends timestamped lines to a file per day under the config folder. One mutex covers both
 * setLogClock and RecordLog, so the clock cannot change during a write and lines from two threads
 * do not interleave. RecordLog takes the time from the test clock when one is set, otherwise from
 * the system. Both the file name and the printed time come from that same instant, so a line
 * written just after midnight lands in the new day's file.
 */
#include "DayLog.h"

#include "Errors.h"
#include "Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>

namespace leaf::common {

namespace {

QMutex logMutex;
LogClock logClock;

// The locale's long time format less its time-zone field ("t").
QString timeFormat(const QLocale &locale)
{
    // A quote toggles quoted mode, and a t inside quotes is kept as literal text. For example,
    // "HH:mm:ss t" becomes "HH:mm:ss " and simplified() trims it to "HH:mm:ss".
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString result;
    bool quoted = false;
    for (const QChar ch : format) {
        if (ch == QLatin1Char('\''))
            quoted = !quoted;
        if (quoted || ch != QLatin1Char('t'))
            result.append(ch);
    }
    return result.simplified();
}

} // namespace

QString dayLogFileName(const QDate &date)
{
    return QDir(configDir()).filePath(QStringLiteral("TeaLog/") + date.toString(QStringLiteral("yyMMdd"))
                                      + QStringLiteral(".Log"));
}

void setLogClock(LogClock clock)
{
    QMutexLocker lock(&logMutex);
    logClock = std::move(clock);
}

void RecordLog(const QString &text)
{
    QMutexLocker lock(&logMutex);
    const QDateTime now = logClock ? logClock() : QDateTime::currentDateTime();
    const QString fileName = dayLogFileName(now.date());
    const QString folder = QFileInfo(fileName).absolutePath();
    if (!QDir().mkpath(folder))
        throw IoError(QStringLiteral("Cannot create the log folder %1").arg(folder));

    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        throw IoError(QStringLiteral("Cannot open %1: %2").arg(fileName, file.errorString()));
    const QLocale locale;
    const QByteArray line =
        (locale.toString(now.time(), timeFormat(locale)) + QStringLiteral("->") + text + QLatin1Char('\n')).toUtf8();
    if (file.write(line) != line.size() || !file.flush())
        throw IoError(QStringLiteral("Cannot write %1: %2").arg(fileName, file.errorString()));
}

} // namespace leaf::common
