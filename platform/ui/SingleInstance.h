#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLockFile;
class QWidget;

namespace leaf::ui {

// Keeps one running copy of a program per user. The first copy holds a
// lock file in the user's runtime folder and listens on a local socket; a
// second copy fails to lock and asks the first to raise its window.
//
//   SingleInstance guard("Leaftill");
//   if (!guard.tryLock()) { guard.notifyRunning(); /* show notice */ return 0; }
//   connect(&guard, &SingleInstance::activationRequested, ...);
//
// `scope` separates copies that may run side by side, such as programs
// started with different config folders: pass the folder, or leave it
// empty for one copy per user.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString &programName, const QString &scope = {}, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this is the only copy; it then holds the lock until
    // destroyed and listens for activation requests.
    bool tryLock();
    bool isLocked() const { return m_locked; }

    // Asks the running copy to raise its window; true when it was told.
    bool notifyRunning(int timeoutMs = 2000);

    QString lockFileName() const { return m_lockFileName; }
    QString serverName() const { return m_serverName; }

signals:
    void activationRequested();

private:
    void acceptConnections();

    QString m_lockFileName;
    QString m_serverName;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
    bool m_locked = false;
};

// Shows a window normally, brings it to the front and gives it the focus.
void raiseWindow(QWidget *window);

} // namespace leaf::ui
