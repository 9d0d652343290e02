#pragma once

#include "Session.h"

#include <QTcpServer>

namespace leaf::server {

// Accepts connections and gives each its own session on its own thread.
class SessionServer : public QTcpServer {
    Q_OBJECT
public:
    SessionServer(SessionOptions options, ConnectionList *connections, QObject *parent = nullptr);
    ~SessionServer() override;

    int sessionCount() const { return m_sessions; }

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    SessionOptions m_options;
    ConnectionList *m_connections;
    quint64 m_nextSerial = 1;
    int m_sessions = 0;
    QList<QThread *> m_threads;
};

} // namespace leaf::server
