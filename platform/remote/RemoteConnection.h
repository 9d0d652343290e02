#pragma once

#include "RemoteData.h"

#include <QCborMap>
#include <QObject>
#include <QTcpSocket>
#include <memory>

namespace leaf {

namespace wire { class FrameReader; }

// The client's one connection to the application server. Every call is
// synchronous, as the clients are single-threaded; a failure of the server
// or of the connection throws RemoteError with its text.
class RemoteConnection : public QObject, public RemoteData {
    Q_OBJECT
public:
    explicit RemoteConnection(QObject *parent = nullptr);
    ~RemoteConnection() override;

    // "host" or "host:port"; the port defaults to 211. Returns false and
    // sets `error` when the server cannot be reached.
    bool connectTo(const QString &hostAndPort, QString *error = nullptr, int timeoutMs = 5000);
    void disconnectFromServer();
    bool isConnected() const;
    QString host() const { return m_host; }
    quint16 port() const { return m_port; }
    void setTimeout(int ms) { m_timeoutMs = ms; }

    // DoUserLogin; the one call a session serves before a login succeeds.
    CallResult login(const QString &logName, const QString &password, const QString &dbName = QStringLiteral("Leafhall"));
    CallResult call(const QString &method, const QVariantList &args = {});
    DataPacket read(const QString &provider, const QString &commandText, const QVariantList &params = {}) override;
    qint64 execute(const QString &provider, const QString &commandText, const QVariantList &params = {});
    ApplyResult apply(const QString &provider, const QString &commandText, const Delta &delta) override;
    // Runs every step in one database transaction: all or nothing. On a
    // failure the error names the step.
    BatchResult batch(const Batch &batch);

    // Convenience for dspCommon.
    DataPacket query(const QString &sql, const QVariantList &params = {}) { return read(QStringLiteral("dspCommon"), sql, params); }
    qint64 exec(const QString &sql, const QVariantList &params = {}) { return execute(QStringLiteral("dspCommon"), sql, params); }

private:
    QCborMap request(QCborMap message);

    QTcpSocket m_socket;
    std::unique_ptr<wire::FrameReader> m_reader;
    QString m_host;
    quint16 m_port = 0;
    qint64 m_nextId = 1;
    int m_timeoutMs = 120000;
};

} // namespace leaf
