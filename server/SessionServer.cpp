/*
 * Accepts TCP connections and runs each as a Session on a new QThread owned by the server.
 * Teardown is a chain of signals: the session's finished deletes it, its destruction quits the
 * thread, and the thread's end drops it from m_threads, lowers the session count and deletes the
 * thread.
 */
#include "SessionServer.h"

#include <QThread>

namespace leaf::server {

SessionServer::SessionServer(SessionOptions options, ConnectionList *connections, QObject *parent)
    : QTcpServer(parent)
    , m_options(std::move(options))
    , m_connections(connections)
{
}

SessionServer::~SessionServer()
{
    // Stop accepting first so that no new thread is added while the running ones are asked to
    // quit, each given up to 5 s.
    close();
    for (QThread *t : std::as_const(m_threads)) {
        t->quit();
        t->wait(5000);
    }
}

void SessionServer::incomingConnection(qintptr socketDescriptor)
{
    auto *thread = new QThread(this);
    // Created without a parent, because Qt moves only parentless objects to another thread;
    // serials start at 1 and rise by one per connection.
    auto *session = new Session(socketDescriptor, m_nextSerial++, m_options, m_connections);
    session->moveToThread(thread);
    connect(thread, &QThread::started, session, &Session::start);
    // deleteLater runs on the session's own thread, so the session is destroyed where it lives.
    connect(session, &Session::finished, session, &QObject::deleteLater);
    connect(session, &QObject::destroyed, thread, &QThread::quit);
    connect(thread, &QThread::finished, this, [this, thread] {
        m_threads.removeOne(thread);
        --m_sessions;
        thread->deleteLater();
    });
    m_threads.append(thread);
    ++m_sessions;
    thread->start();
}

} // namespace leaf::server
