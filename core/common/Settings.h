#pragma once

#include <QString>
#include <QStringList>

// The program's settings file Config.ini and the folder it lives in.
namespace leaf::common {

// The config folder: the one set here (from --config-dir), else the
// program's own folder. Logs and Config.ini live there.
void setConfigDir(const QString &folder);
QString configDir();
// Takes "--config-dir DIR" or "--config-dir=DIR" from the program's
// arguments; true when one was given.
bool applyConfigDirArgument(const QStringList &arguments);

// Full name of the settings file: the config folder and "Config.ini".
QString sIniName();

// Each call opens and closes the file. Reads give the default when the
// file, section or key is missing; section and key names are matched
// without regard to case.
QString ReadString(const QString &section, const QString &key, const QString &defaultValue);
int ReadInteger(const QString &section, const QString &key, int defaultValue);
bool ReadBool(const QString &section, const QString &key, bool defaultValue);

// Throw FileError when the file cannot be read or written.
void WriteString(const QString &section, const QString &key, const QString &value);
void WriteInteger(const QString &section, const QString &key, int value);
void WriteBool(const QString &section, const QString &key, bool value);

} // namespace leaf::common
