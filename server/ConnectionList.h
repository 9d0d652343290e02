#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

namespace leaf::server {

struct ClientEntry {
    QString address;
    QString shopName;
    QDateTime loginTime;
};

// The in-memory list of logged-in clients. It lives on the main thread;
// sessions hand their changes over and wait until they are applied, so
// concurrent logins and logouts change it one at a time, in order.
class ConnectionList : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Thread-safe entry points for sessions.
    void clientLogin(const QString &address, const QString &shopName, const QDateTime &when);
    void clientLogout(const QString &address);

    QList<ClientEntry> entries() const { return m_entries; }

signals:
    void changed();

private:
    Q_INVOKABLE void append(const QString &address, const QString &shopName, const QDateTime &when);
    Q_INVOKABLE void removeFirst(const QString &address);
    void runOnOwnThread(const std::function<void()> &work);

    QList<ClientEntry> m_entries;
};

} // namespace leaf::server
