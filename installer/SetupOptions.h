#pragma once

#include "db/Database.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace leaf::setup {

// What one run of Leafsetup is asked to do, from its command line and the
// environment (secrets come only from the environment).
struct SetupOptions {
    db::Engine engine = db::Engine::Sqlite;
    QString database;        // SQLite: file name; PostgreSQL: database name
    QString configDir;
    bool demo = false;
    QString firstOperator = QStringLiteral("Admin");
    QString firstOperatorPassword;   // trimmed
    QString demoPassword;            // trimmed; the first operator's when unset

    // PostgreSQL only
    QString hostText;        // "host" or "host:port" as given
    QString host;
    int port = 5432;
    QString adminUser;
    QString adminPassword;
    QString appUser = QStringLiteral("wipf_vuow");
    QString appPassword;
};

// Reads the arguments (program name first) and the environment. Returns
// false with a message for the user when something is missing or wrong;
// `usage` then receives the help text.
bool parseOptions(const QStringList &arguments, const QProcessEnvironment &env, SetupOptions *options,
                  QString *error, QString *usage);

// A PostgreSQL database or role name that may be written into a statement:
// a letter or "_" followed by letters, digits and "_", at most 63.
bool isPlainIdentifier(const QString &name);

} // namespace leaf::setup
