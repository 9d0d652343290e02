/*
 * Creates the till windows' shared command buttons and grid popup menus.
 */
#include "TillWidgets.h"

#include <QMenu>
#include <QPushButton>
#include <QTableView>

namespace leaf::till {

QPushButton *commandButton(const QString &text, const char *objectName, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(objectName));
    b->setAutoDefault(false);
    return b;
}

void addPopup(QTableView *view, const QList<PopupEntry> &entries)
{
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // The entries are copied into the lambda, so the caller's list need not outlive the call, and
    // a fresh menu is built on each request.
    QObject::connect(view, &QWidget::customContextMenuRequested, view, [view, entries](const QPoint &at) {
        QMenu menu(view);
        for (const PopupEntry &e : entries) {
            QAction *a = menu.addAction(e.text);
            // An entry without an action still appears but does nothing when chosen.
            if (e.action)
                QObject::connect(a, &QAction::triggered, view, e.action);
        }
        // For a table view the requested position is in viewport coordinates, hence the mapping
        // through the viewport; exec blocks until the menu closes.
        menu.exec(view->viewport()->mapToGlobal(at));
    });
}

} // namespace leaf::till
