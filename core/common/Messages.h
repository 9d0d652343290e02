#pragma once

#include <QMessageBox>
#include <QString>

// The message boxes of every window, titled SSysInfo, shown through the
// current message service (leaf::ui::messageService()).
namespace leaf::common {

void ShowMyInfo(const QString &text);
void ShowMyError(const QString &text);
// Yes and No; returns the button pressed (compare with QMessageBox::Yes).
QMessageBox::StandardButton ShowMyYesNo(const QString &text);

} // namespace leaf::common
