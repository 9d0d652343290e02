#pragma once

#include "TFuncCatalog.h"
#include "UserItems.h"

#include <QList>

namespace leaf {
class ClientDataSet;
class RemoteConnection;
}

namespace leaf::users {

// The data of the role window: roles, the function catalog, saving a
// role's rights and deleting a role. Server errors of the reads are thrown
// (RemoteError); writes report success.
class TRoleData {
public:
    explicit TRoleData(RemoteConnection &connection) : m_connection(connection) {}

    // Every role, its right string padded with "0" to 50 characters.
    QList<RoleItem> loadRoles();
    // The rows of Sys_Func in use, in catalog order.
    QList<FuncRow> loadCatalog();

    // Inserts the role (a new number from GetRoleID) when it is not stored
    // yet, else updates it; then keeps the number on the item. False when
    // the server refused or failed (nothing is left pending).
    bool saveRole(RoleItem &role);

    // Whether any operator, deleted or not, belongs to the role.
    bool hasOperators(const QString &rightId);
    // DelRole on the server.
    bool deleteRole(const QString &rightId);

protected:
    RemoteConnection &m_connection;
};

} // namespace leaf::users
