#pragma once

#include <QList>
#include <QString>
#include <functional>

class QPushButton;
class QTableView;
class QWidget;

// Controls the till's member, return, tasting and cancellation windows
// share.
namespace leaf::till {

// A toolbar or dialog button. It is never a default button, so that Enter
// in a text box does what the box does and presses nothing.
QPushButton *commandButton(const QString &text, const char *objectName, QWidget *parent);

// A popup menu on the grid with these entries, in order.
struct PopupEntry {
    QString text;
    std::function<void()> action;   // none: the entry does nothing
};
void addPopup(QTableView *view, const QList<PopupEntry> &entries);

} // namespace leaf::till
