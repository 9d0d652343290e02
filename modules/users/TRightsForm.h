#pragma once

#include "RightsGridModel.h"
#include "TRoleData.h"

#include <QDialog>
#include <QTreeWidgetItem>

class QAction;
class QMenu;
class QPushButton;
class QTableView;
class QTreeWidget;

namespace leaf::users {

// Tree nodes of the rights windows.
class RoleNode : public QTreeWidgetItem {
public:
    static constexpr int Type = QTreeWidgetItem::UserType + 1;
    RoleNode(QTreeWidgetItem *parent, const RoleItem &role);
    void setRole(const RoleItem &role);
    RoleItem role;
};

class OperatorNode : public QTreeWidgetItem {
public:
    static constexpr int Type = QTreeWidgetItem::UserType + 2;
    OperatorNode(QTreeWidgetItem *parent, const OperatorItem &item);
    void setOperator(const OperatorItem &item);
    OperatorItem item;
};

// What the role and operator windows share: the tree of roles under the
// root "用户组", the rights grid, the tool buttons and the tree's pop-up
// menu, and the two modes (browse: the tree works and the boxes are read
// only; edit: only save and undo work and the boxes change).
class TRightsForm : public QDialog {
    Q_OBJECT
public:
    bool isEditing() const { return m_editing; }

protected:
    TRightsForm(const QString &caption, TRoleData &data, QWidget *parent);

    // Fills the tree with the root and one node per role; rights catalog
    // read once. Returns the root.
    QTreeWidgetItem *loadRoleTree();
    void setEditMode(bool editing);
    // Widgets usable in browse mode only, besides the tree.
    void addBrowseWidget(QWidget *widget) { m_browseWidgets.append(widget); }

    QTreeWidgetItem *currentNode() const;
    RoleNode *currentRole() const;
    OperatorNode *currentOperator() const;
    RoleNode *roleNodeOf(const QString &rightId) const;

    virtual void nodeSelected(QTreeWidgetItem *node) = 0;
    virtual void addClicked() = 0;
    virtual void modifyClicked() = 0;     // tool button: edit the rights
    virtual void changeClicked() = 0;     // pop-up "修改(&M)": the dialog
    virtual void deleteClicked() = 0;
    virtual void saveClicked() = 0;

    QTreeWidget *tvUsers;
    QTableView *grdRights;
    RightsGridModel *m_grid;
    QPushButton *btnAdd;
    QPushButton *btnMod;
    QPushButton *btnDel;
    QPushButton *btnSave;
    QPushButton *btnUndo;
    QMenu *m_popup;

private:
    void run(void (TRightsForm::*handler)());

    TRoleData &m_data;
    bool m_editing = false;
    bool m_catalogLoaded = false;
    QList<QWidget *> m_browseWidgets;
};

} // namespace leaf::users
