/*
 * Turns the command line and the environment into SetupOptions. parseOptions registers the options
 * with QCommandLineParser and fills `usage` before any check. It then validates in a fixed order
 * and stops at the first problem with a message in `error`. Passwords are read only from the
 * environment. The PostgreSQL-only options are read and checked only for that engine and are
 * refused for any other. isPlainIdentifier guards the names that PostgreSQL statements will hold.
 */
#include "SetupOptions.h"

#include <QCommandLineParser>
#include <QRegularExpression>

namespace leaf::setup {

bool isPlainIdentifier(const QString &name)
{
    // Anchored pattern: a letter or _ and then up to 62 more characters, so 1 to 63 in all.
    // "leaf_db" matches, while "9db", "leaf-db" and "" do not. The static regex is built once per
    // process.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    return re.match(name).hasMatch();
}

bool parseOptions(const QStringList &arguments, const QProcessEnvironment &env, SetupOptions *o,
                  QString *error, QString *usage)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Creates the Leafhall database from scratch (dropping what exists), loads its seed data,\n"
        "creates the first operator and writes the server's Config.ini. Stop the application server first.\n\n"
        "Environment: LEAF_FIRST_OPERATOR_PASSWORD (required), LEAF_DEMO_PASSWORD (demo operators,\n"
        "default: the first operator's), LEAF_ADMIN_DB_PASSWORD and LEAF_APP_DB_PASSWORD (PostgreSQL)."));
    parser.addHelpOption();
    // --create and --demo take no value. The options given a value name take one argument, and
    // --first-operator and --app-user carry defaults that value() returns when they are not given.
    const QCommandLineOption create(QStringLiteral("create"), QStringLiteral("Create the database."));
    const QCommandLineOption engine(QStringLiteral("engine"), QStringLiteral("sqlite or postgres."), QStringLiteral("ENGINE"));
    const QCommandLineOption database(QStringLiteral("database"),
                                      QStringLiteral("SQLite: the database file; PostgreSQL: the database name."),
                                      QStringLiteral("NAME"));
    const QCommandLineOption configDir(QStringLiteral("config-dir"),
                                       QStringLiteral("Folder of the server's Config.ini."), QStringLiteral("DIR"));
    const QCommandLineOption demo(QStringLiteral("demo"), QStringLiteral("Add the demo shop, goods, members and operators."));
    const QCommandLineOption firstOperator(QStringLiteral("first-operator"),
                                           QStringLiteral("Login name of the first operator (default Admin)."),
                                           QStringLiteral("NAME"), QStringLiteral("Admin"));
    const QCommandLineOption host(QStringLiteral("host"), QStringLiteral("PostgreSQL server, host[:port]."),
                                  QStringLiteral("HOST"));
    const QCommandLineOption adminUser(QStringLiteral("admin-user"),
                                       QStringLiteral("PostgreSQL administrator login."), QStringLiteral("NAME"));
    const QCommandLineOption appUser(QStringLiteral("app-user"),
                                     QStringLiteral("PostgreSQL login of the application server (default wipf_vuow)."),
                                     QStringLiteral("NAME"), QStringLiteral("wipf_vuow"));
    // Usage is filled before parsing, so the help text is there for the caller even when parsing
    // fails.
    parser.addOptions({ create, engine, database, configDir, demo, firstOperator, host, adminUser, appUser });
    *usage = parser.helpText();

    // parse() reports unknown options through errorText() instead of ending the process, and it
    // does not act on --help itself.
    if (!parser.parse(arguments)) {
        *error = parser.errorText();
        return false;
    }
    if (!parser.positionalArguments().isEmpty()) {
        *error = QStringLiteral("unexpected argument: %1").arg(parser.positionalArguments().first());
        return false;
    }
    if (!parser.isSet(create)) {
        *error = QStringLiteral("nothing to do: give --create");
        return false;
    }
    if (!db::engineFromName(parser.value(engine), &o->engine)) {
        *error = QStringLiteral("--engine must be sqlite or postgres");
        return false;
    }
    o->database = parser.value(database).trimmed();
    o->configDir = parser.value(configDir).trimmed();
    o->demo = parser.isSet(demo);
    o->firstOperator = parser.value(firstOperator).trimmed();
    // The values are trimmed before these checks, so a value of only blanks counts as missing.
    if (o->database.isEmpty()) {
        *error = QStringLiteral("--database is required");
        return false;
    }
    if (o->configDir.isEmpty()) {
        *error = QStringLiteral("--config-dir is required");
        return false;
    }
    // size() counts UTF-16 code units, so the 1 to 50 range is measured in those.
    if (o->firstOperator.isEmpty() || o->firstOperator.size() > 50) {
        *error = QStringLiteral("--first-operator must be a name of 1 to 50 characters");
        return false;
    }

    if (o->engine == db::Engine::Postgres) {
        o->hostText = parser.value(host).trimmed();
        // An empty host is refused before splitHostPort runs. 5432 is the default port handed to
        // it for a host given without ":port".
        if (o->hostText.isEmpty() || !db::splitHostPort(o->hostText, 5432, &o->host, &o->port)) {
            *error = QStringLiteral("--host HOST[:PORT] is required for postgres");
            return false;
        }
        o->adminUser = parser.value(adminUser).trimmed();
        if (o->adminUser.isEmpty()) {
            *error = QStringLiteral("--admin-user is required for postgres");
            return false;
        }
        // No emptiness check is needed here: the option default fills an absent value, and
        // isPlainIdentifier rejects an empty name.
        o->appUser = parser.value(appUser).trimmed();
        // The identifier check applies to PostgreSQL only; an SQLite database is a file path and
        // may hold any characters.
        if (!isPlainIdentifier(o->database)) {
            *error = QStringLiteral("--database: a PostgreSQL database name of letters, digits and _ is required");
            return false;
        }
        static const QStringList reserved{ QStringLiteral("postgres"), QStringLiteral("template0"),
                                           QStringLiteral("template1") };
        // The name is compared lower-cased, so "Template1" or "POSTGRES" is refused as well.
        if (reserved.contains(o->database.toLower())) {
            *error = QStringLiteral("--database: %1 is a system database").arg(o->database);
            return false;
        }
        if (!isPlainIdentifier(o->appUser)) {
            *error = QStringLiteral("--app-user: a login name of letters, digits and _ is required");
            return false;
        }
        // A case-sensitive comparison of the trimmed names; the admin login itself is not
        // identifier-checked.
        if (o->appUser == o->adminUser) {
            *error = QStringLiteral("--app-user must differ from --admin-user");
            return false;
        }
        // The administrator's password may stay empty; only the application's password is
        // required.
        o->adminPassword = env.value(QStringLiteral("LEAF_ADMIN_DB_PASSWORD"));
        o->appPassword = env.value(QStringLiteral("LEAF_APP_DB_PASSWORD"));
        if (o->appPassword.isEmpty()) {
            *error = QStringLiteral("LEAF_APP_DB_PASSWORD is not set: the application server's database password is required");
            return false;
        }
        // Config.ini keeps it on one line, without surrounding blanks.
        if (o->appPassword != o->appPassword.trimmed() || o->appPassword.contains(u'\n')
            || o->appPassword.contains(u'\r')) {
            *error = QStringLiteral("LEAF_APP_DB_PASSWORD must not begin or end with blanks or hold line breaks");
            return false;
        }
    } else if (parser.isSet(host) || parser.isSet(adminUser) || parser.isSet(appUser)) {
        *error = QStringLiteral("--host, --admin-user and --app-user belong to --engine postgres");
        return false;
    }

    // Unlike the application password, operator passwords are trimmed, and the length limit then
    // applies to the trimmed text.
    o->firstOperatorPassword = env.value(QStringLiteral("LEAF_FIRST_OPERATOR_PASSWORD")).trimmed();
    if (o->firstOperatorPassword.isEmpty()) {
        *error = QStringLiteral("LEAF_FIRST_OPERATOR_PASSWORD is not set: the first operator's password is required");
        return false;
    }
    if (o->firstOperatorPassword.size() > 32) {
        *error = QStringLiteral("LEAF_FIRST_OPERATOR_PASSWORD: at most 32 characters");
        return false;
    }
    o->demoPassword = env.value(QStringLiteral("LEAF_DEMO_PASSWORD")).trimmed();
    // An unset or all-blank demo password falls back to the first operator's, which has already
    // passed the 32 limit. The next check therefore only refuses a demo password that was given.
    if (o->demoPassword.isEmpty())
        o->demoPassword = o->firstOperatorPassword;
    if (o->demoPassword.size() > 32) {
        *error = QStringLiteral("LEAF_DEMO_PASSWORD: at most 32 characters");
        return false;
    }
    return true;
}

} // namespace leaf::setup
