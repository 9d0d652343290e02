/*
 * Reads Config.ini from the configuration directory into ServerSettings, checking each value. *out
 * is filled only when every check passes.
 */
#include "ServerSettings.h"

#include "settings/IniFile.h"

#include <QDir>

namespace leaf::server {

bool ServerSettings::load(const QString &configDir, ServerSettings *out, QString *error)
{
    // The file is always Config.ini inside configDir; if it cannot be loaded, the ini's own error
    // text is returned.
    const QString fileName = QDir(configDir).filePath(QStringLiteral("Config.ini"));
    settings::IniFile ini(fileName);
    if (!ini.load()) {
        *error = ini.errorString();
        return false;
    }
    const QString section = QStringLiteral("Setup");
    ServerSettings s;
    const QString engine = ini.readString(section, QStringLiteral("Engine"), QStringLiteral("sqlite"));
    if (!db::engineFromName(engine, &s.database.engine)) {
        *error = QStringLiteral("%1: unknown database engine \"%2\"").arg(fileName, engine);
        return false;
    }
    s.database.database = ini.readString(section, QStringLiteral("Database"));
    if (s.database.database.isEmpty()) {
        *error = QStringLiteral("%1: the database is not set (section Setup, key Database)").arg(fileName);
        return false;
    }
    // The engine defaults to sqlite. A relative SQLite path is resolved against configDir, not the
    // working directory: Database=tea.db in /etc/leaf becomes /etc/leaf/tea.db.
    if (s.database.engine == db::Engine::Sqlite) {
        if (QDir::isRelativePath(s.database.database))
            s.database.database = QDir(configDir).absoluteFilePath(s.database.database);
    } else {
        const QString address = ini.readString(section, QStringLiteral("DBServerIP"));
        // Other engines need a server address; 5432 is the port used when DBServerIP names none.
        if (!db::splitHostPort(address, 5432, &s.database.host, &s.database.port)) {
            *error = QStringLiteral("%1: the database server address \"%2\" is not valid (section Setup, key DBServerIP)").arg(fileName, address);
            return false;
        }
        s.database.user = ini.readString(section, QStringLiteral("DBUser"));
        s.database.password = ini.readString(section, QStringLiteral("DBPassword"));
    }
    const int port = ini.readInteger(QStringLiteral("Server"), QStringLiteral("Port"), 211);
    if (port < 0 || port > 65535) {
        *error = QStringLiteral("%1: bad port %2").arg(fileName).arg(port);
        return false;
    }
    s.port = quint16(port);
    const int maxMiB = ini.readInteger(QStringLiteral("Server"), QStringLiteral("MaxFrameMiB"), 64);
    // Values below 1 are raised to 1 MiB. MaxFrameMiB=8 gives 8388608 bytes, and 0 gives 1048576.
    s.maxFrameBytes = qint64(qMax(1, maxMiB)) * 1024 * 1024;
    *out = s;
    return true;
}

} // namespace leaf::server
