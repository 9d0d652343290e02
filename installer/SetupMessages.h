/*
 * The installer's user-facing messages, as inline QString constants, so every file that includes
 * this header shares one object of each. InstallFailed takes its error ID through arg() at %1.
 */
#pragma once

#include <QString>

// The installer's own texts.
namespace leaf::setup {

inline const QString Creating = QStringLiteral("正在创建数据库......");
inline const QString ConnectFailed = QStringLiteral("数据库连接错误，请检查服务器名、帐号、密码是否正确！");
inline const QString InstallFailed = QStringLiteral("安装数据库失败...， 错误ID：%1");
inline const QString ScriptFailed = QStringLiteral("SQL角本执行失败!");
inline const QString ScriptDone = QStringLiteral("SQL角本完成！");
inline const QString Installed = QStringLiteral("安装数据库成功！");
inline const QString TestPassed = QStringLiteral("测试连成功！");

} // namespace leaf::setup
