/*
 * Reads and writes operators for the operator window over the data module's connection. Plain
 * queries with ? parameters feed the shop, operator and employee lists and the existence checks.
 * Changes go through a ClientDataSet on the dspOperator provider, which is opened, changed, posted
 * and then applied. Write failures are logged and reported as an empty optional or false; the read
 * methods do not catch.
 */
#include "TOperatorData.h"

#include "UserLog.h"

#include "common/CheckCode.h"
#include "common/LoginState.h"
#include "dataset/ClientDataSet.h"
#include "leafcore/FieldText.h"
#include "leafcore/Rights.h"
#include "remote/RemoteConnection.h"

namespace leaf::users {

namespace {

void openOperators(ClientDataSet &cds, RemoteConnection &connection, const QString &sql, const QVariantList &params)
{
    // Each write opens its own dataset with a fresh command and parameters, so no dataset state
    // carries over between calls.
    cds.setRemoteServer(&connection);
    cds.setProviderName(QStringLiteral("dspOperator"));
    cds.setCommandText(sql);
    cds.setParams(params);
    cds.open();
}

// Applies the dataset's changes; false (logged) when a row was refused.
bool applied(ClientDataSet &cds, const char *what)
{
    // applyUpdates gives the number of refused rows; any refusal fails the whole save, and the
    // server's messages are logged.
    if (cds.applyUpdates(0) == 0)
        return true;
    qCWarning(lcUser).noquote() << what << "refused:" << cds.deltaErrors().join(QStringLiteral("; "));
    return false;
}

} // namespace

QList<ShopEntry> TOperatorData::loadShops(bool supervisor, const QString &ownShop)
{
    QList<ShopEntry> shops;
    // The supervisor entry comes first, so it becomes index 0 in the shop combo.
    if (supervisor)
        shops.append({ SupervisorShop, QStringLiteral("总仓用户") });
    const DataPacket p = supervisor
        ? m_connection.query(QStringLiteral("select ShopId, ShopName from ShopInfo order by ShopId"))
        : m_connection.query(QStringLiteral("select ShopId, ShopName from ShopInfo where ShopId = ?"), { ownShop });
    for (const QVariantList &row : p.rows)
        shops.append({ row[0].toString().trimmed(), row[1].toString().trimmed() });
    return shops;
}

QList<OperatorItem> TOperatorData::loadOperators(const QString &shopCode)
{
    QString sql = QStringLiteral("select OperCode, OperName, OperPwd, OperDesc, RightID, RightEx, UseFlag, EmployeeNo "
                                 "from Operator where UseFlag = 1");
    QVariantList params;
    // The supervisor code selects by the Superior flag instead of a shop, and in either case only
    // operators with UseFlag 1 are listed.
    if (shopCode == SupervisorShop) {
        sql += QStringLiteral(" and Superior = 1");
    } else {
        sql += QStringLiteral(" and ShopCode = ?");
        params.append(shopCode);
    }
    const DataPacket p = m_connection.query(sql + QStringLiteral(" order by OperCode"), params);
    QList<OperatorItem> result;
    for (const QVariantList &row : p.rows)
        result.append({ row[0].toString().trimmed(), row[1].toString().trimmed(), row[2].toString().trimmed(),
                        row[3].toString(), row[4].toString().trimmed(), core::rights::normalized(row[5].toString()),
                        row[6].toInt() == 1, row[7].toString().trimmed() });
    return result;
}

QList<QPair<QString, QString>> TOperatorData::loadEmployees()
{
    const DataPacket p = m_connection.query(QStringLiteral("select EmployeeId, EmployeeName from Employees order by EmployeeId"));
    QList<QPair<QString, QString>> result;
    for (const QVariantList &row : p.rows)
        result.append({ row[0].toString().trimmed(), row[1].toString().trimmed() });
    return result;
}

bool TOperatorData::nameTaken(const QString &name, const QString &exceptCode)
{
    QString sql = QStringLiteral("select OperCode from Operator where OperName = ?");
    QVariantList params{ name };
    // Leaving out the operator being changed lets him keep his own name; an empty exceptCode
    // checks every operator, disabled ones included.
    if (!exceptCode.isEmpty()) {
        sql += QStringLiteral(" and OperCode <> ?");
        params.append(exceptCode);
    }
    return !m_connection.query(sql + QStringLiteral(" LIMIT 1"), params).rows.isEmpty();
}

bool TOperatorData::employeeExists(const QString &nameOrCode)
{
    const DataPacket p = m_connection.query(
        QStringLiteral("select EmployeeId from Employees where EmployeeName = ? or EmployeeId = ? LIMIT 1"),
        { nameOrCode, nameOrCode });
    return !p.rows.isEmpty();
}

std::optional<OperatorItem> TOperatorData::addOperator(const OperatorInput &input, const QString &rightId,
                                                       const QString &shopCode, bool supervisor)
{
    try {
        // The code is asked for the logged-in shop even when the operator goes to another shop or
        // to the supervisors.
        const QString code = m_connection.call(QStringLiteral("GetOperatorID"), { common::loginState().GlbShopCode })
                                 .result.toString().trimmed();
        ClientDataSet cds;
        // The never-true filter opens the table's columns with no rows, giving an empty dataset to
        // append into.
        openOperators(cds, m_connection, QStringLiteral("select * from Operator where 1 = 0"), {});
        // The item keeps the password's check code, not the password itself, and starts with no
        // extra rights.
        OperatorItem item{ code, input.OperName, common::MakeCheckCode(input.password), input.OperDesc, rightId,
                           core::rights::none(), input.inUse, input.employeeId };
        cds.append();
        cds.setFieldValue(QStringLiteral("OperCode"), item.OperCode);
        cds.setFieldValue(QStringLiteral("OperName"), item.OperName);
        cds.setFieldValue(QStringLiteral("OperDesc"), core::fieldText(item.OperDesc));
        cds.setFieldValue(QStringLiteral("OperPwd"), item.OperPwd);
        // RightID is stored as a number, and text that is not a number becomes 0.
        cds.setFieldValue(QStringLiteral("RightID"), rightId.toLongLong());
        cds.setFieldValue(QStringLiteral("RightEx"), item.RightEx);
        cds.setFieldValue(QStringLiteral("UseFlag"), item.inUse ? 1 : 0);
        cds.setFieldValue(QStringLiteral("EmployeeNo"), core::fieldText(item.EmployeeNo));
        cds.setFieldValue(QStringLiteral("ShopCode"), shopCode);
        cds.setFieldValue(QStringLiteral("Superior"), supervisor ? 1 : 0);
        cds.post();
        if (!applied(cds, "new operator"))
            return std::nullopt;
        // The item is returned only after the server accepted the row.
        return item;
    } catch (const std::exception &e) {
        qCWarning(lcUser).noquote() << "new operator not saved:" << QString::fromUtf8(e.what());
        return std::nullopt;
    }
}

bool TOperatorData::updateOperator(const QString &operCode, const std::function<void(ClientDataSet &)> &change)
{
    try {
        ClientDataSet cds;
        openOperators(cds, m_connection, QStringLiteral("select * from Operator where OperCode = ?"), { operCode });
        // If the operator is no longer on the server, the result is false and change is never
        // called.
        if (cds.isEmpty())
            return false;
        cds.edit();
        change(cds);
        cds.post();
        return applied(cds, "operator change");
    } catch (const std::exception &e) {
        qCWarning(lcUser).noquote() << "operator not changed:" << QString::fromUtf8(e.what());
        return false;
    }
}

bool TOperatorData::modifyOperator(OperatorItem &item, const OperatorInput &input)
{
    // The masked text PasswordUnchanged keeps the stored check code; any other text writes the new
    // password's check code.
    const bool newPassword = input.password != PasswordUnchanged;
    const QString digest = newPassword ? common::MakeCheckCode(input.password) : item.OperPwd;
    const bool ok = updateOperator(item.OperCode, [&](ClientDataSet &cds) {
        cds.setFieldValue(QStringLiteral("OperName"), input.OperName);
        cds.setFieldValue(QStringLiteral("OperDesc"), core::fieldText(input.OperDesc));
        cds.setFieldValue(QStringLiteral("UseFlag"), input.inUse ? 1 : 0);
        // Typed employee text has no id, so it leaves the stored employee as it is.
        if (!input.employeeId.isEmpty())
            cds.setFieldValue(QStringLiteral("EmployeeNo"), input.employeeId);
        if (newPassword)
            cds.setFieldValue(QStringLiteral("OperPwd"), digest);
    });
    if (!ok)
        return false;
    // The item changes only after the server took the row, and item.OperPwd gets either the new
    // check code or its own old value.
    item.OperName = input.OperName;
    item.OperDesc = input.OperDesc;
    item.inUse = input.inUse;
    if (!input.employeeId.isEmpty())
        item.EmployeeNo = input.employeeId;
    item.OperPwd = digest;
    return true;
}

bool TOperatorData::saveExtraRights(const QString &operCode, const QString &extraRights)
{
    return updateOperator(operCode, [&](ClientDataSet &cds) {
        // The value is normalized before it is stored, as loadOperators normalizes it after
        // reading.
        cds.setFieldValue(QStringLiteral("RightEx"), core::rights::normalized(extraRights));
    });
}

bool TOperatorData::deleteOperator(const QString &operCode)
{
    return m_connection.call(QStringLiteral("DelOperator"), { operCode }).result.toBool();
}

} // namespace leaf::users
