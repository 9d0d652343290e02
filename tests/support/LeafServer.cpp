/*
 * Runs the real installer and server binaries for tests. create runs Leafsetup once with the
 * engine's arguments, passing passwords through the environment. start then launches a headless
 * Leafserve on a system-chosen loopback port and reads that port from its log; it can be called
 * again to add more processes on the same database. Started processes and their ports are kept in
 * parallel lists, and the first port is the default for address and connectAdmin. stopAll and the
 * destructor end them all.
 */
#include "LeafServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QUuid>

#include <cstdio>

namespace leaf::test {

QString engineName(Engine engine)
{
    return engine == Engine::Sqlite ? QStringLiteral("sqlite") : QStringLiteral("postgres");
}

bool postgresAvailable()
{
    // Only the host variable decides availability; create reads the port, user and password
    // variables as they are.
    return !qEnvironmentVariable("LEAF_TEST_PG_HOST").isEmpty();
}

QString adminPassword()
{
    return QStringLiteral("Tea-Admin-2026");
}

LeafServer::LeafServer(Engine engine, bool demo)
    : m_engine(engine)
    , m_demo(demo)
{
    // SQLite uses a file in the per-server temporary directory. PostgreSQL gets leaftest_ plus the
    // first 12 of the 32 hex digits of a random UUID, so separate servers and runs don't share a
    // database.
    m_databaseName = engine == Engine::Sqlite
        ? QDir(m_dir.path()).filePath(QStringLiteral("Leafhall.db"))
        : QStringLiteral("leaftest_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

LeafServer::~LeafServer()
{
    stopAll();
}

QString LeafServer::binary(const QString &name)
{
    // LEAF_BIN_DIR overrides the default, a bin directory beside the test executable's own
    // directory.
    const QString dir = qEnvironmentVariable("LEAF_BIN_DIR", QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"));
    return QDir(dir).filePath(name);
}

bool LeafServer::create(QString *error)
{
    QProcess setup;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LEAF_FIRST_OPERATOR_PASSWORD"), adminPassword());
    QStringList args{ QStringLiteral("--create"), QStringLiteral("--engine"), engineName(m_engine),
                      QStringLiteral("--database"), m_databaseName, QStringLiteral("--config-dir"), m_dir.path() };
    if (m_engine == Engine::Postgres) {
        env.insert(QStringLiteral("LEAF_ADMIN_DB_PASSWORD"), qEnvironmentVariable("LEAF_TEST_PG_PASSWORD"));
        // The application role's password and user name are both derived from the database name,
        // so each test database gets its own role.
        env.insert(QStringLiteral("LEAF_APP_DB_PASSWORD"), QStringLiteral("app-") + m_databaseName);
        args << QStringLiteral("--host")
             << qEnvironmentVariable("LEAF_TEST_PG_HOST") + u':' + qEnvironmentVariable("LEAF_TEST_PG_PORT")
             << QStringLiteral("--admin-user") << qEnvironmentVariable("LEAF_TEST_PG_USER")
             << QStringLiteral("--app-user") << m_databaseName + QStringLiteral("_app");
    }
    if (m_demo)
        args << QStringLiteral("--demo");
    setup.setProcessEnvironment(env);
    // Merged channels make the readAll in the failure message return stderr too, so the error
    // carries all installer output.
    setup.setProcessChannelMode(QProcess::MergedChannels);
    setup.start(binary(QStringLiteral("Leafsetup")), args);
    // Allows five minutes (300000 ms). A timeout, a crash and a non-zero exit code all count as
    // failure.
    if (!setup.waitForFinished(300000) || setup.exitStatus() != QProcess::NormalExit || setup.exitCode() != 0) {
        *error = QStringLiteral("Leafsetup failed (%1): %2").arg(setup.exitCode()).arg(QString::fromUtf8(setup.readAll()));
        return false;
    }
    return true;
}

quint16 LeafServer::start(QString *error, const QStringList &extraArgs)
{
    auto *process = new QProcess;
    process->setProcessChannelMode(QProcess::MergedChannels);
    // Port 0 leaves the choice of a free port to the system, which is why the real port must be
    // read from the log.
    process->start(binary(QStringLiteral("Leafserve")),
                   QStringList{ QStringLiteral("--headless"), QStringLiteral("--config-dir"), m_dir.path(),
                                QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--listen"), QStringLiteral("127.0.0.1") }
                       + extraArgs);
    static const QRegularExpression listening(QStringLiteral(R"(listening on [^\s]*:(\d+))"));
    QByteArray output;
    QElapsedTimer timer;
    timer.start();
    // Polls every 200 ms for up to 30 s and accumulates output, because the listening line may
    // arrive split over several reads. A process that has exited ends the wait at once.
    while (timer.elapsed() < 30000) {
        if (process->state() == QProcess::NotRunning)
            break;
        process->waitForReadyRead(200);
        output += process->readAll();
        const auto m = listening.match(QString::fromUtf8(output));
        if (m.hasMatch()) {
            const quint16 port = quint16(m.captured(1).toUInt());
            m_processes.append(process);
            m_ports.append(port);
            // Keep draining the log so the server never blocks on a full pipe.
            const bool verbose = !qEnvironmentVariableIsEmpty("LEAF_TEST_VERBOSE");
            // process is the connection's context, so the handler goes away when stopAll deletes
            // the process.
            QObject::connect(process, &QProcess::readyRead, process, [process, verbose] {
                const QByteArray log = process->readAll();
                if (verbose)
                    fprintf(stderr, "%s", log.constData());
            });
            return port;
        }
    }
    *error = QStringLiteral("Leafserve did not start: %1").arg(QString::fromUtf8(output + process->readAll()));
    process->kill();
    process->waitForFinished(5000);
    delete process;
    return 0;
}

void LeafServer::stopAll()
{
    for (QProcess *p : std::as_const(m_processes)) {
        // Terminate is tried first, and kill follows if the process is still running after 5 s.
        p->terminate();
        if (!p->waitForFinished(5000)) {
            p->kill();
            p->waitForFinished(5000);
        }
        delete p;
    }
    m_processes.clear();
    m_ports.clear();
}

QString LeafServer::address(quint16 port) const
{
    // A port of 0 means the first started server.
    return QStringLiteral("127.0.0.1:%1").arg(port ? port : this->port());
}

std::unique_ptr<RemoteConnection> LeafServer::connectAdmin(quint16 port) const
{
    auto c = std::make_unique<RemoteConnection>();
    QString error;
    // Both connection and login failures surface as RemoteError, never as a null pointer; any
    // non-zero login result counts as a failure.
    if (!c->connectTo(address(port), &error))
        throw RemoteError(error);
    const CallResult r = c->login(QStringLiteral("Admin"), adminPassword());
    if (r.result.toInt() != 0)
        throw RemoteError(QStringLiteral("Admin login failed with %1").arg(r.result.toInt()));
    return c;
}

} // namespace leaf::test
