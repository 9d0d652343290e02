/*
 * Finds the config folder and reads and writes Config.ini in it. The folder comes from
 * setConfigDir or a --config-dir argument, otherwise the application's folder, otherwise the
 * current folder. Each read opens the file again, so it sees the latest saved write. A write runs
 * read, change and save under one mutex and throws FileError when the change or the save fails.
 */
#include "Settings.h"

#include "CommonLog.h"
#include "Errors.h"
#include "settings/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutex>
#include <QMutexLocker>

namespace leaf::common {

namespace {

QMutex folderMutex;
QString chosenFolder;

const QString configDirOption = QStringLiteral("--config-dir");

// Writes go through here so that two threads do not interleave a
// read-change-write of the same file.
QMutex writeMutex;

template <typename Change>
void changeSettings(Change change)
{
    QMutexLocker lock(&writeMutex);
    settings::IniFile file(sIniName());
    if (!change(file) || !file.save())
        throw FileError(QStringLiteral("Cannot write %1: %2").arg(file.fileName(), file.errorString()));
}

} // namespace

void setConfigDir(const QString &folder)
{
    QMutexLocker lock(&folderMutex);
    // An empty folder restores the default. A relative folder is made absolute against the current
    // folder at the time of the call, so later changes of the current folder do not move it.
    chosenFolder = folder.isEmpty() ? QString() : QDir(folder).absolutePath();
}

QString configDir()
{
    {
        // The lock guards only chosenFolder and is released before the fallbacks run.
        QMutexLocker lock(&folderMutex);
        if (!chosenFolder.isEmpty())
            return chosenFolder;
    }
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    qCWarning(lcCommon) << "no application object: the config folder is the current folder";
    return QDir::currentPath();
}

// arguments[0] is the program and is skipped. Both "--config-dir X" and "--config-dir=X" are
// accepted, and the first match wins. A final --config-dir with no value after it is ignored, so
// ["app", "--config-dir=cfg"] sets the absolute path of cfg.
bool applyConfigDirArgument(const QStringList &arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == configDirOption && i + 1 < arguments.size()) {
            setConfigDir(arguments[i + 1]);
            return true;
        }
        if (argument.startsWith(configDirOption + QLatin1Char('='))) {
            setConfigDir(argument.mid(configDirOption.size() + 1));
            return true;
        }
    }
    return false;
}

QString sIniName()
{
    return QDir(configDir()).filePath(QStringLiteral("Config.ini"));
}

QString ReadString(const QString &section, const QString &key, const QString &defaultValue)
{
    return settings::IniFile(sIniName()).readString(section, key, defaultValue);
}

int ReadInteger(const QString &section, const QString &key, int defaultValue)
{
    return settings::IniFile(sIniName()).readInteger(section, key, defaultValue);
}

bool ReadBool(const QString &section, const QString &key, bool defaultValue)
{
    return settings::IniFile(sIniName()).readBool(section, key, defaultValue);
}

void WriteString(const QString &section, const QString &key, const QString &value)
{
    changeSettings([&](settings::IniFile &file) { return file.writeString(section, key, value); });
}

void WriteInteger(const QString &section, const QString &key, int value)
{
    changeSettings([&](settings::IniFile &file) { return file.writeInteger(section, key, value); });
}

void WriteBool(const QString &section, const QString &key, bool value)
{
    changeSettings([&](settings::IniFile &file) { return file.writeBool(section, key, value); });
}

} // namespace leaf::common
