#include "SingleInstance.h"

#include "UiLog.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QWidget>

namespace leaf::ui {

namespace {

const QByteArray activateRequest = QByteArrayLiteral("activate\n");

QString userName()
{
    QString name = qEnvironmentVariable("USER");
    if (name.isEmpty())
        name = qEnvironmentVariable("USERNAME");
    return name;
}

// A per-user folder for the lock and the socket: the runtime folder, else
// the temporary folder (then the user's name goes into the file names).
QString runtimeFolder(bool *perUser)
{
    QString folder;
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // Without XDG_RUNTIME_DIR Qt warns on every look-up; use the temporary
    // folder with the user's name in the file names instead.
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
#endif
        folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    *perUser = !folder.isEmpty() && QDir().mkpath(folder);
    return *perUser ? folder : QDir::tempPath();
}

} // namespace

SingleInstance::SingleInstance(const QString &programName, const QString &scope, QObject *parent)
    : QObject(parent)
{
    QString baseName = programName;
    if (!scope.isEmpty()) {
        const QByteArray hash = QCryptographicHash::hash(scope.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
        baseName += QLatin1Char('-') + QString::fromLatin1(hash);
    }
    bool perUser = false;
    const QString folder = runtimeFolder(&perUser);
    if (!perUser)
        baseName += QLatin1Char('-') + userName();
    m_lockFileName = QDir(folder).filePath(baseName + QStringLiteral(".lock"));
#ifdef Q_OS_WIN
    m_serverName = QStringLiteral("leaf-") + baseName + QLatin1Char('-') + userName();
#else
    m_serverName = QDir(folder).filePath(baseName + QStringLiteral(".socket"));
#endif
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

bool SingleInstance::tryLock()
{
    if (m_locked)
        return true;
    if (!m_lock) {
        m_lock = std::make_unique<QLockFile>(m_lockFileName);
        // A lock left by a crashed copy is stale once its process is gone,
        // however young it is.
        m_lock->setStaleLockTime(0);
    }
    if (!m_lock->tryLock(0)) {
        if (m_lock->error() != QLockFile::LockFailedError)
            qCWarning(lcUi) << "cannot create lock file" << m_lockFileName;
        return false;
    }
    m_locked = true;

    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // We hold the lock, so a socket left behind belongs to a dead copy.
    QLocalServer::removeServer(m_serverName);
    if (!m_server->listen(m_serverName))
        qCWarning(lcUi) << "single instance: cannot listen on" << m_serverName << m_server->errorString();
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    return true;
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine())
                return;
            if (socket->readLine(64) == activateRequest)
                emit activationRequested();
            socket->disconnectFromServer();
        });
    }
}

bool SingleInstance::notifyRunning(int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(timeoutMs)) {
        qCInfo(lcUi) << "single instance: the running copy did not answer:" << socket.errorString();
        return false;
    }
    socket.write(activateRequest);
    const bool written = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return written;
}

void raiseWindow(QWidget *window)
{
    if (!window)
        return;
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
}

} // namespace leaf::ui
