#pragma once

#include "RdmTea.h"
#include "wire/Frame.h"

#include <QCborMap>
#include <QObject>
#include <QTcpSocket>
#include <memory>

namespace leaf::server {

class ConnectionList;

struct SessionOptions {
    QString configDir;
    qint64 maxFrameBytes = wire::DefaultMaxFrameBytes;
    bool testClock = false;
};

// One client connection: its socket, its database connection and its
// login state. Lives on its own thread; answers requests in order.
class Session : public QObject {
    Q_OBJECT
public:
    Session(qintptr socketDescriptor, quint64 serial, SessionOptions options, ConnectionList *connections);
    ~Session() override;

public slots:
    void start();

signals:
    void finished();

private:
    void onReadyRead();
    QCborMap handle(const QCborMap &request);
    QCborMap handleBatch(const QCborMap &request);
    void sendError(const QCborValue &id, const QString &text);
    void closeWithError(const QString &text);
    QString statementFor(const QCborMap &request) const;

    qintptr m_descriptor;
    quint64 m_serial;
    SessionOptions m_options;
    std::unique_ptr<QTcpSocket> m_socket;
    std::unique_ptr<wire::FrameReader> m_reader;
    std::unique_ptr<RdmTea> m_rdm;
    QString m_peer;
    bool m_closing = false;
};

} // namespace leaf::server
