/*
 * Starts the application server: reads the command line, loads the settings from Config.ini in the
 * config folder, applies a port override, and listens with a SessionServer that gives each
 * connection its own thread. Exit code 2 is used for bad settings or arguments, 1 when the port
 * cannot be opened, otherwise the event loop's result.
 */
#include "ConnectionList.h"
#include "ServerLog.h"
#include "ServerSettings.h"
#include "SessionServer.h"
#include "process/LocalTime.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QHostAddress>

using namespace leaf::server;

int main(int argc, char *argv[])
{
    leaf::cacheLocalTimeZone();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Leafserve"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Leafhall application server"));
    parser.addHelpOption();
    const QCommandLineOption headless(QStringLiteral("headless"), QStringLiteral("Run without a window; the connection list goes to the log."));
    const QCommandLineOption configDir(QStringLiteral("config-dir"), QStringLiteral("Folder of Config.ini (default: beside the program)."), QStringLiteral("DIR"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port to listen on (default: Config.ini, else 211)."), QStringLiteral("N"));
    const QCommandLineOption listen(QStringLiteral("listen"), QStringLiteral("Address to listen on (default: all)."), QStringLiteral("ADDRESS"));
    const QCommandLineOption testClock(QStringLiteral("test-clock"), QStringLiteral("Allow clients to set the server's clock (tests only)."));
    parser.addOptions({ headless, configDir, port, listen, testClock });
    parser.process(app);

    // A relative --config-dir is made absolute here, and this same folder is passed on to every
    // session.
    const QString dir = parser.isSet(configDir) ? QDir(parser.value(configDir)).absolutePath() : QCoreApplication::applicationDirPath();
    ServerSettings settings;
    QString error;
    if (!ServerSettings::load(dir, &settings, &error)) {
        qCCritical(lcServer).noquote() << error;
        return 2;
    }
    if (parser.isSet(port)) {
        bool ok = false;
        const int p = parser.value(port).toInt(&ok);
        // Port 0 passes the check; the server then listens on a port the system picks.
        if (!ok || p < 0 || p > 65535) {
            qCCritical(lcServer).noquote() << "bad port" << parser.value(port);
            return 2;
        }
        settings.port = quint16(p);
    }

    // Declared before the server, so it outlives it: locals are destroyed in reverse order.
    ConnectionList connections;
    // Field order follows SessionOptions: folder, largest frame size, then whether clients may set
    // the clock.
    SessionOptions options{ dir, settings.maxFrameBytes, parser.isSet(testClock) };
    SessionServer server(options, &connections);
    // Without --listen the server accepts on every local address.
    const QHostAddress address = parser.isSet(listen) ? QHostAddress(parser.value(listen)) : QHostAddress(QHostAddress::Any);
    if (!server.listen(address, settings.port)) {
        qCCritical(lcServer).noquote() << "cannot listen on port" << settings.port << ":" << server.errorString();
        return 1;
    }
    // The first line tells scripts and tests where the server listens.
    qCInfo(lcServer).noquote() << QStringLiteral("Leafserve listening on %1:%2 (%3 database)")
                                      .arg(address.toString()).arg(server.serverPort())
                                      .arg(leaf::db::engineName(settings.database.engine));
    return app.exec();
}
