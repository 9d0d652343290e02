/*
 * Keeps the client list on the object's own thread: the public login and logout calls wrap their
 * change in a lambda, and runOnOwnThread either runs it at once or blocks the calling session
 * until the owning thread has run it, which then logs the new count and emits changed.
 */
#include "ConnectionList.h"

#include "ServerLog.h"

#include <QLocale>
#include <QThread>

namespace leaf::server {

void ConnectionList::runOnOwnThread(const std::function<void()> &work)
{
    // On the owning thread the work runs directly, since a blocking queued call to the same thread
    // would deadlock.
    if (QThread::currentThread() == thread())
        work();
    else
        QMetaObject::invokeMethod(this, work, Qt::BlockingQueuedConnection);
}

void ConnectionList::clientLogin(const QString &address, const QString &shopName, const QDateTime &when)
{
    runOnOwnThread([=, this] { append(address, shopName, when); });
}

void ConnectionList::clientLogout(const QString &address)
{
    runOnOwnThread([=, this] { removeFirst(address); });
}

void ConnectionList::append(const QString &address, const QString &shopName, const QDateTime &when)
{
    m_entries.append(ClientEntry{ address, shopName, when });
    qCInfo(lcServer).noquote() << "client in:" << address << shopName
                               << QLocale().toString(when, QLocale::ShortFormat)
                               << "| connected:" << m_entries.size();
    emit changed();
}

void ConnectionList::removeFirst(const QString &address)
{
    // Only the first entry with this address is removed; an unknown address changes nothing and
    // emits no signal.
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].address == address) {
            m_entries.removeAt(i);
            qCInfo(lcServer).noquote() << "client out:" << address << "| connected:" << m_entries.size();
            emit changed();
            return;
        }
    }
}

} // namespace leaf::server
