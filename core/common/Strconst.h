/*
 * Each constant is inline, so every file that includes this header shares one object for it; the
 * three window titles below are built by appending to SSoftName.
 */
#pragma once

#include <QString>

// Fixed texts shared by the programs and libraries.
namespace leaf::common {

inline const QString SSysInfo = QStringLiteral("系统提示");
inline const QString SConnDBFail = QStringLiteral("数据库连接失败，请检查参数设置！");
inline const QString SLocalAddress = QStringLiteral("本机IP地址：");
inline const QString SSaveRecErr = QStringLiteral("记录保存失败！");
inline const QString SBeSureExit = QStringLiteral("确定您要退出？");

// Must stay above the three titles that read it, since inline variables defined in this order are
// initialized in this order.
inline const QString SSoftName = QStringLiteral("叶府茶业连锁管理系统");
inline const QString SServiceName = SSoftName + QStringLiteral("－服务器");
inline const QString SClientMrg = SSoftName + QStringLiteral("－后台管理");
inline const QString SClientAhread = SSoftName + QStringLiteral("－前台收银");

inline const QString SUrl = QStringLiteral("https://www.leafhall.example");
inline const QString SEmail = QStringLiteral("support@leafhall.example");

} // namespace leaf::common
