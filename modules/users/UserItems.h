#pragma once

#include <QString>

namespace leaf::users {

// A role as the tree holds it; RightID "-1" until it is first saved.
struct RoleItem {
    QString RightID;
    QString RightName;
    QString ReMark;
    QString RightPic;   // 50 characters
};

// An operator as the tree holds it.
struct OperatorItem {
    QString OperCode;
    QString OperName;
    QString OperPwd;    // digest
    QString OperDesc;
    QString RightID;
    QString RightEx;    // 50 characters
    bool inUse = true;
    QString EmployeeNo;
};

// A shop of the operator window's shop list; "000" stands for the
// supervisors ("总仓用户").
struct ShopEntry {
    QString code;
    QString name;
};

inline const QString SupervisorShop = QStringLiteral("000");
inline const QString NewRoleId = QStringLiteral("-1");
inline const QString AdminLogin = QStringLiteral("Admin");
inline const QString BuiltInRole = QStringLiteral("1");

} // namespace leaf::users
