#pragma once

#include "db/Database.h"

#include <QString>

namespace leaf::server {

// The server's Config.ini, section Setup (database) and Server (listening).
struct ServerSettings {
    db::DbSettings database;
    quint16 port = 211;
    qint64 maxFrameBytes = 64 * 1024 * 1024;
    bool testClock = false;

    // Reads <configDir>/Config.ini. Returns false with a message when the
    // database settings are missing or invalid.
    static bool load(const QString &configDir, ServerSettings *out, QString *error);
};

} // namespace leaf::server
