/*
 * Creates the folder, makes Config.ini readable and writable by its owner only before any content
 * goes in, then loads it through IniFile. It removes the stale keys, writes each value into
 * section Setup and saves. The owner-only mode is then set once more. Each failing step puts a
 * message into `error` and returns false, and the later steps are not run.
 */
#include "ServerConfig.h"

#include "settings/IniFile.h"

#include <QDir>
#include <QFile>

namespace leaf::setup {

static constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

bool writeServerConfig(const QString &dir, const QList<QPair<QString, QString>> &values, const QStringList &stale,
                       QString *error)
{
    if (!QDir().mkpath(dir)) {
        *error = QStringLiteral("无法创建目录：%1").arg(dir);
        return false;
    }
    const QString fileName = QDir(dir).filePath(QStringLiteral("Config.ini"));
    // Restrict the file before the password goes in; the rewrite keeps the mode.
    {
        QFile file(fileName);
        // Opening with ReadWrite creates the file when it is missing, so setPermissions acts on a
        // file even on a first run. The QFile closes at the end of this block, before IniFile
        // reads the file.
        if (!file.open(QIODevice::ReadWrite) || !file.setPermissions(OwnerOnly)) {
            *error = QStringLiteral("无法写入 %1：%2").arg(fileName, file.errorString());
            return false;
        }
    }
    settings::IniFile ini(fileName);
    if (!ini.load()) {
        *error = ini.errorString();
        return false;
    }
    const QString section = QStringLiteral("Setup");
    // Stale keys are removed before the values are written, so a key that is both stale and in
    // `values` ends up written.
    for (const QString &key : stale)
        ini.removeKey(section, key);
    for (const auto &[key, value] : values) {
        if (!ini.writeString(section, key, value)) {
            *error = QStringLiteral("%1: the value of %2 cannot be written to Config.ini").arg(fileName, key);
            return false;
        }
    }
    if (!ini.save()) {
        *error = ini.errorString();
        return false;
    }
    // Set again after the save so the saved file ends owner-only; the return value of this call
    // does not change the result.
    QFile::setPermissions(fileName, OwnerOnly);
    return true;
}

} // namespace leaf::setup
