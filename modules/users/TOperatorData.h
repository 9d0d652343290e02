#pragma once

#include "TRoleData.h"

#include <QPair>
#include <functional>
#include <optional>

namespace leaf::users {

// What the operator dialog collected.
struct OperatorInput {
    QString OperName;
    QString OperDesc;
    QString employeeId;     // empty when the name was typed, not chosen
    QString employeeText;   // the chosen employee's name, or the text typed
    QString password;       // without surrounding blanks; PasswordUnchanged when kept
    bool inUse = true;
};

inline const QString PasswordUnchanged = QStringLiteral("********");

// The data of the operator window (roles and catalog as the role window
// has them, plus shops, operators and employees).
class TOperatorData : public TRoleData {
public:
    using TRoleData::TRoleData;

    // A supervisor gets "总仓用户" (code "000") and every shop; anyone else
    // only his own shop.
    QList<ShopEntry> loadShops(bool supervisor, const QString &ownShop);
    // The operators in use of a shop, or every supervisor for "000".
    QList<OperatorItem> loadOperators(const QString &shopCode);
    // Code and name of every employee.
    QList<QPair<QString, QString>> loadEmployees();

    // Whether an operator other than `exceptCode` (any state) has the name.
    bool nameTaken(const QString &name, const QString &exceptCode = {});
    // Whether an employee has this name or this code.
    bool employeeExists(const QString &nameOrCode);

    // Stores a new operator of the role with a code from GetOperatorID
    // (asked for the logged-in shop). Nothing when the server refused.
    std::optional<OperatorItem> addOperator(const OperatorInput &input, const QString &rightId,
                                            const QString &shopCode, bool supervisor);
    // Stores name, description, use flag, the employee when one was chosen
    // and the password when it was changed; updates the item on success.
    bool modifyOperator(OperatorItem &item, const OperatorInput &input);
    bool saveExtraRights(const QString &operCode, const QString &extraRights);
    // DelOperator on the server.
    bool deleteOperator(const QString &operCode);

private:
    bool updateOperator(const QString &operCode, const std::function<void(ClientDataSet &)> &change);
};

} // namespace leaf::users
