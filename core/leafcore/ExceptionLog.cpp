/*
 * Writes the office client's error log, one UTF-8 line per message, appended to a file named after
 * the program in the config folder. appendExceptionLog builds each line with exceptionLogLine. One
 * mutex serialises the writers and also guards the replaceable clock that supplies the timestamp.
 */
#include "ExceptionLog.h"

#include "common/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

namespace leaf::core {

namespace {

QMutex logMutex;
std::function<QDateTime()> logClock;

// The locale's time format with seconds, less the time-zone field.
QString timeWithSeconds(const QLocale &locale)
{
    // Removes the "t" time-zone field together with its surrounding blanks, so that "HH:mm:ss t"
    // becomes "HH:mm:ss".
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b\\s*"));
    return locale.timeFormat(QLocale::LongFormat).remove(zone).trimmed();
}

} // namespace

QString exceptionLogFileName()
{
    QString program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    // completeBaseName keeps inner dots and drops only the last suffix. The application name is
    // used when the executable path gives no name.
    if (program.isEmpty())
        program = QCoreApplication::applicationName();
    return QDir(common::configDir()).filePath(program + QStringLiteral(".log"));
}

QString exceptionLogLine(const QDateTime &when, const QString &message)
{
    const QLocale locale;
    QString text = message;
    // CRLF is replaced first, so that a Windows line break becomes one blank rather than two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ')
           + locale.toString(when.time(), timeWithSeconds(locale)) + QLatin1Char(':') + text;
}

bool appendExceptionLog(const QString &message, QString *error)
{
    QMutexLocker lock(&logMutex);
    const QDateTime now = logClock ? logClock() : QDateTime::currentDateTime();
    const QString fileName = exceptionLogFileName();
    QFile file(fileName);
    // Text mode writes the platform's line endings. The file is opened on each call, so no file
    // handle stays open between errors.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        if (error)
            *error = QStringLiteral("无法写入日志文件 %1：%2").arg(QDir::toNativeSeparators(fileName), file.errorString());
        return false;
    }
    const QByteArray line = (exceptionLogLine(now, message) + QLatin1Char('\n')).toUtf8();
    if (file.write(line) != line.size() || !file.flush()) {
        if (error)
            *error = QStringLiteral("无法写入日志文件 %1：%2").arg(QDir::toNativeSeparators(fileName), file.errorString());
        return false;
    }
    return true;
}

void setExceptionLogClock(std::function<QDateTime()> clock)
{
    QMutexLocker lock(&logMutex);
    logClock = std::move(clock);
}

} // namespace leaf::core
