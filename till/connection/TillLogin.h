#pragma once

#include <QString>

namespace leaf::till {

// Who sells at this till: written by a successful login, read by every
// till window. The sale engine keeps its own copy of the first four.
struct TillLogin {
    QString shopCode;
    QString shopName;
    QString operCode;
    QString operName;
    QString clientAddress;   // the first IPv4 address of this machine
    QString serverAddress;   // as typed or chosen at the login
};

// The three texts printed at the top of a receipt.
struct ReceiptHeader {
    QString shopName;      // as configured
    QString addressLine;   // "地址：" + address
    QString phoneLine;     // "电话：" + phone

    static ReceiptHeader from(const QString &shopName, const QString &address, const QString &phone)
    {
        return { shopName, QStringLiteral("地址：") + address, QStringLiteral("电话：") + phone };
    }
};

} // namespace leaf::till
