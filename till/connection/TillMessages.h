#pragma once

#include <QString>

// The till's own message boxes, besides ShowMyInfo/ShowMyError/ShowMyYesNo
// of the common functions. All of them go through the message service.
namespace leaf::till {

inline const QString SAdminCaption = QStringLiteral("管理员提示");
inline const QString STipCaption = QStringLiteral("提示");

// Warning box, caption "管理员提示".
void ShowAdminWarning(const QString &text);
// Question with Yes and No, caption "管理员提示"; true when Yes was pressed.
bool AskAdmin(const QString &text);

// Boxes with a caption of the caller's choice ("提示" mostly).
void tipInfo(const QString &text, const QString &caption = STipCaption);
void tipError(const QString &text, const QString &caption = STipCaption);
void tipWarning(const QString &text, const QString &caption = STipCaption);

} // namespace leaf::till
