#pragma once

#include "remote/RemoteConnection.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace leaf::test {

// Which database engine a test runs on. PostgreSQL runs need the private
// cluster that test.sh starts (LEAF_TEST_PG_HOST, _PORT, _USER, _PASSWORD).
enum class Engine { Sqlite, Postgres };
QString engineName(Engine engine);
bool postgresAvailable();

// Password of the first operator ("Admin") in every test database.
QString adminPassword();

// A database made by the real Leafsetup, and a real Leafserve process in
// front of it on a free loopback port.
class LeafServer {
public:
    explicit LeafServer(Engine engine, bool demo = true);
    ~LeafServer();

    // Creates the database; returns false with the installer's output.
    bool create(QString *error);
    // Starts (another) server process on the database; `extraArgs` are
    // passed through. Returns its port, 0 on failure.
    quint16 start(QString *error, const QStringList &extraArgs = { QStringLiteral("--test-clock") });
    void stopAll();

    quint16 port() const { return m_ports.isEmpty() ? 0 : m_ports.first(); }
    QString address(quint16 port = 0) const;
    QString configDir() const { return m_dir.path(); }
    Engine engine() const { return m_engine; }
    QString databaseName() const { return m_databaseName; }

    // A connection logged in as Admin (throws RemoteError on failure).
    std::unique_ptr<RemoteConnection> connectAdmin(quint16 port = 0) const;

    static QString binary(const QString &name);

private:
    Engine m_engine;
    bool m_demo;
    QTemporaryDir m_dir;
    QString m_databaseName;
    QList<QProcess *> m_processes;
    QList<quint16> m_ports;
};

} // namespace leaf::test
