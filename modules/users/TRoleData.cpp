/*
 * Reads roles and the active function catalog from the server and writes role changes back. The
 * reads are direct queries whose rows are mapped by column position. saveRole opens the role's row
 * through a client dataset, then inserts or edits it and applies the change. Deleting uses the
 * server method DelRole.
 */
#include "TRoleData.h"

#include "UserLog.h"

#include "dataset/ClientDataSet.h"
#include "leafcore/FieldText.h"
#include "leafcore/Rights.h"
#include "remote/RemoteConnection.h"

namespace leaf::users {

QList<RoleItem> TRoleData::loadRoles()
{
    const DataPacket p = m_connection.query(
        QStringLiteral("select RightID, RightName, RightPic, ReMark from OperRight order by RightID"));
    QList<RoleItem> roles;
    // The columns come in select order, so the RightPic column (row[2]) becomes RoleItem's fourth
    // member and ReMark (row[3]) its third.
    for (const QVariantList &row : p.rows)
        roles.append({ row[0].toString().trimmed(), row[1].toString(), row[3].toString(),
                       core::rights::normalized(row[2].toString()) });
    return roles;
}

QList<FuncRow> TRoleData::loadCatalog()
{
    const DataPacket p = m_connection.query(
        QStringLiteral("select FuncID, FuncTag, FuncName, FuncDesc from Sys_Func where UseFlag = 1 order by FuncID"));
    QList<FuncRow> rows;
    for (const QVariantList &row : p.rows)
        rows.append({ row[0].toString().trimmed(), row[1].toInt(), row[2].toString(), row[3].toString(), false });
    return rows;
}

bool TRoleData::saveRole(RoleItem &role)
{
    ClientDataSet cds;
    cds.setRemoteServer(&m_connection);
    cds.setProviderName(QStringLiteral("dspOperRight"));
    cds.setCommandText(QStringLiteral("select * from OperRight where RightID = ?"));
    try {
        // An unsaved role carries "-1", which selects no row, so the branch below inserts it.
        cds.setParams({ role.RightID.toLongLong() });
        cds.open();
        QString id = role.RightID;
        if (cds.isEmpty()) {
            // A new role gets its number from the server's GetRoleID before the row is appended.
            id = m_connection.call(QStringLiteral("GetRoleID")).result.toString().trimmed();
            cds.append();
        } else {
            cds.edit();
        }
        cds.setFieldValue(QStringLiteral("RightID"), id.toLongLong());
        cds.setFieldValue(QStringLiteral("RightName"), role.RightName);
        cds.setFieldValue(QStringLiteral("RightPic"), core::rights::normalized(role.RightPic));
        cds.setFieldValue(QStringLiteral("ReMark"), core::fieldText(role.ReMark));
        cds.post();
        // applyUpdates(0) returns how many rows the server refused; any refusal counts as failure,
        // and the errors are logged.
        if (cds.applyUpdates(0) > 0) {
            qCWarning(lcUser).noquote() << "role not saved:" << cds.deltaErrors().join(QStringLiteral("; "));
            return false;
        }
        // The new number is written back to the caller's item only after the save succeeds, so a
        // failed insert keeps "-1".
        role.RightID = id;
        return true;
    } catch (const std::exception &e) {
        qCWarning(lcUser).noquote() << "role not saved:" << QString::fromUtf8(e.what());
        return false;
    }
}

bool TRoleData::hasOperators(const QString &rightId)
{
    const DataPacket p = m_connection.query(QStringLiteral("select OperCode from Operator where RightID = ? LIMIT 1"),
                                            { rightId.toLongLong() });
    return !p.rows.isEmpty();
}

bool TRoleData::deleteRole(const QString &rightId)
{
    return m_connection.call(QStringLiteral("DelRole"), { rightId }).result.toBool();
}

} // namespace leaf::users
