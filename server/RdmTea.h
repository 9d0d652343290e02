#pragma once

#include "ServerSettings.h"
#include "StatementRunner.h"
#include "data/DataPacket.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace leaf::server {

class ConnectionList;

// Login state and custom methods of one client session: the numbering
// methods, DoUserLogin, ClientLogin/ClientLogOut, DelRole, DelOperator and
// GetSysTime, called by name with positional arguments.
class RdmTea {
public:
    RdmTea(QString configDir, QString connectionName, ConnectionList *connections, bool testClock);
    ~RdmTea();

    bool isLoggedIn() const { return m_loggedIn; }
    StatementRunner &runner();

    // DoUserLogin(ALogName, ALogPwd, ADBName): reconnects to the database
    // from the current settings, then checks the operator. Throws SqlError
    // when the database cannot be reached.
    CallResult doUserLogin(const QVariantList &args);

    // Runs a custom method by name. `inTransaction` tells whether the
    // caller (a batch) already holds a write transaction.
    CallResult call(const QString &method, const QVariantList &args, bool inTransaction);
    bool hasMethod(const QString &method) const;

private:
    using Method = std::function<CallResult(const QVariantList &)>;
    void registerMethods();
    CallResult writing(bool inTransaction, const std::function<QVariant()> &work);
    void connectDatabase();

    QString m_configDir;
    QString m_connectionName;
    ConnectionList *m_connections;
    bool m_testClock;
    bool m_loggedIn = false;
    std::unique_ptr<StatementRunner> m_runner;
    QHash<QString, Method> m_methods;   // keyed by lower-case name
    bool m_inTransaction = false;
};

} // namespace leaf::server
