#pragma once

#include "LeafcoreExport.h"
#include "Modules.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace leaf::core {

// One user function of the office client. Its tag is its position in the
// right strings (1 to 50); 0 and 255 mark functions no right controls.
struct CatalogAction {
    QString name;       // the action's object name ("showGoods")
    int tag = 0;
    QString category;   // empty for the actions outside the catalog groups
    QString caption;
    ModuleId module = ModuleId::None;   // whose window the action opens
    bool hasHandler = true;             // false: no handler and no menu item
};

// The function catalog in its fixed order.
LEAFCORE_EXPORT const QList<CatalogAction> &actionCatalog();
// The entry of the action; nullptr when there is none.
LEAFCORE_EXPORT const CatalogAction *catalogAction(const QString &name);

// One menu of the main menu: its title and the action names of its items
// in order, "-" standing for a separator.
struct MenuLayout {
    QString title;
    QStringList items;
};

LEAFCORE_EXPORT const QList<MenuLayout> &mainMenuLayout();

} // namespace leaf::core
