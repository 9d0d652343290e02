/*
 * Builds an SQLite database in a sibling file "<name>.new" through the named connection
 * BuildConnection. finish() takes that file out of WAL mode, closes it and renames it over the
 * real file. create() deletes leftover build files before opening, and discard() closes the
 * connection and deletes them. The destructor only closes the connection, so the build file stays
 * unless discard() runs. m_open keeps close() from closing the connection twice.
 */
#include "SqliteTarget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <filesystem>
#include <system_error>

namespace leaf::setup {

static const QString BuildConnection = QStringLiteral("leafsetup-sqlite-build");

// The file and the journal files SQLite keeps beside it.
static void removeDatabaseFiles(const QString &file)
{
    // The empty suffix removes the database file itself; suffix files that do not exist are simply
    // not removed.
    for (const char *suffix : { "", "-wal", "-shm", "-journal" })
        QFile::remove(file + QLatin1String(suffix));
}

SqliteTarget::SqliteTarget(const QString &fileName)
    : m_file(QFileInfo(fileName).absoluteFilePath())
    , m_build(m_file + QStringLiteral(".new"))
{
}

SqliteTarget::~SqliteTarget()
{
    close();
}

bool SqliteTarget::create(QString *error)
{
    const QFileInfo info(m_file);
    if (info.isDir()) {
        *error = QStringLiteral("数据库文件是一个目录：%1").arg(m_file);
        return false;
    }
    if (!QDir().mkpath(info.absolutePath())) {
        *error = QStringLiteral("无法创建目录：%1").arg(info.absolutePath());
        return false;
    }
    // A build file left by an earlier failed run is removed, so this build starts empty.
    removeDatabaseFiles(m_build);
    db::DbSettings settings;
    settings.engine = db::Engine::Sqlite;
    settings.database = m_build;
    QString dbError;
    if (!db::openDatabase(settings, BuildConnection, &dbError).isValid()) {
        *error = QStringLiteral("无法创建数据库文件：%1\n%2").arg(m_build, dbError);
        return false;
    }
    m_open = true;
    return true;
}

QSqlDatabase SqliteTarget::database() const
{
    // `false` means no opening here; this returns the connection create() opened, or an invalid
    // one before that.
    return QSqlDatabase::database(BuildConnection, false);
}

void SqliteTarget::close()
{
    if (!m_open)
        return;
    db::closeDatabase(BuildConnection);
    m_open = false;
}

bool SqliteTarget::finish(QString *error)
{
    {
        // A self-contained file: nothing of it may stay behind in a WAL.
        QSqlQuery q(database());
        // The inner block destroys the query before close() removes the connection.
        if (!q.exec(QStringLiteral("PRAGMA journal_mode=DELETE"))) {
            *error = q.lastError().text();
            return false;
        }
    }
    close();
    // The old database's journal files go before the rename, so SQLite cannot apply them to the
    // new file.
    for (const char *suffix : { "-wal", "-shm", "-journal" })
        QFile::remove(m_file + QLatin1String(suffix));
    std::error_code ec;
    // std::filesystem::rename replaces an existing target, which QFile::rename would refuse.
    std::filesystem::rename(QFile::encodeName(m_build).toStdString(), QFile::encodeName(m_file).toStdString(), ec);
    if (ec) {
        *error = QStringLiteral("无法替换数据库文件 %1：%2").arg(m_file, QString::fromLocal8Bit(ec.message()));
        return false;
    }
    return true;
}

void SqliteTarget::discard()
{
    // The real database file is left as it was.
    close();
    removeDatabaseFiles(m_build);
}

db::DbSettings SqliteTarget::applicationSettings() const
{
    db::DbSettings settings;
    settings.engine = db::Engine::Sqlite;
    settings.database = m_file;
    return settings;
}

QList<QPair<QString, QString>> SqliteTarget::configValues() const
{
    return { { QStringLiteral("Engine"), db::engineName(db::Engine::Sqlite) },
             { QStringLiteral("Database"), m_file } };
}

QStringList SqliteTarget::staleConfigKeys() const
{
    // These keys belong to a server login, so an SQLite setup leaves none of them in Config.ini.
    return { QStringLiteral("DBServerIP"), QStringLiteral("DBUser"), QStringLiteral("DBPassword") };
}

} // namespace leaf::setup
