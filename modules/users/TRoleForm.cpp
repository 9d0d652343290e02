/*
 * Drives the role window: selecting a role shows its right string in the grid, and the buttons
 * add, rename, edit, save or delete roles. New and renamed roles exist only in the tree until Save
 * stores them through TRoleData. Deletion is refused for the built-in role and for roles that
 * still have operators.
 */
#include "TRoleForm.h"

#include "TRoleOperForm.h"

#include "common/Messages.h"
#include "common/Strconst.h"
#include "leafcore/Rights.h"
#include "leafcore/TdmTea.h"
#include "ui/DialogService.h"
#include "ui/MessageService.h"

#include <QTreeWidget>

namespace leaf::users {

TRoleForm::TRoleForm(QWidget *parent)
    : TRightsForm(QStringLiteral("权限组设置"), m_roles, parent)
    , m_roles(core::dmTea().skcTea())
{
    setObjectName(QStringLiteral("TRoleForm"));
    // loadRoleTree blocks signals while it builds the tree, so selecting the root here is what
    // first calls nodeSelected, and that clears the grid.
    tvUsers->setCurrentItem(loadRoleTree());
    setEditMode(false);
}

void TRoleForm::nodeSelected(QTreeWidgetItem *node)
{
    if (node && node->type() == RoleNode::Type)
        m_grid->showRights(static_cast<RoleNode *>(node)->role.RightPic);
    else
        m_grid->clear();
}

void TRoleForm::addClicked()
{
    // Adding works only while the root "用户组" is selected.
    QTreeWidgetItem *root = tvUsers->topLevelItem(0);
    if (!root || currentNode() != root)
        return;
    TRoleOperForm dialog(true, this);
    if (ui::execDialog(dialog) != QDialog::Accepted)
        return;
    // The node starts with NewRoleId and no rights. saveClicked later inserts it and gets a real
    // number.
    auto *node = new RoleNode(root, { NewRoleId, dialog.roleName(), dialog.description(), core::rights::none() });
    tvUsers->setCurrentItem(node);
    setEditMode(true);
}

void TRoleForm::modifyClicked()
{
    if (currentRole())
        setEditMode(true);
}

void TRoleForm::changeClicked()
{
    RoleNode *node = currentRole();
    if (!node)
        return;
    TRoleOperForm dialog(false, this);
    dialog.setValues(node->role.RightName, node->role.ReMark);
    if (ui::execDialog(dialog) != QDialog::Accepted)
        return;
    RoleItem role = node->role;
    role.RightName = dialog.roleName();
    role.ReMark = dialog.description();
    // Only the tree node changes here; the server gets the new name when Save is pressed.
    node->setRole(role);
    setEditMode(true);
}

void TRoleForm::saveClicked()
{
    RoleNode *node = currentRole();
    if (!node)
        return;
    RoleItem role = node->role;
    // The rights string is taken from the grid's current ticks, and the name and remark from the
    // node.
    role.RightPic = m_grid->catalog().rightString();
    if (!m_roles.saveRole(role)) {
        common::ShowMyError(QStringLiteral("保存失败！"));
        return;
    }
    node->setRole(role);
    common::ShowMyInfo(QStringLiteral("保存成功！"));
    setEditMode(false);
}

void TRoleForm::deleteClicked()
{
    RoleNode *node = currentRole();
    if (!node)
        return;
    const QString id = node->role.RightID;
    // The role whose RightID is BuiltInRole ("1") cannot be deleted.
    if (id == BuiltInRole) {
        common::ShowMyInfo(QStringLiteral("该权限组是系统默认的无法删除！"));
        return;
    }
    if (m_roles.hasOperators(id)) {
        common::ShowMyInfo(QStringLiteral("该权限组中还有操作员，请先将其删除！"));
        return;
    }
    if (ui::messageService().question(common::SSysInfo, QStringLiteral("你确定删除此角色吗？"),
                                      QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    if (m_roles.hasOperators(id)) {
        common::ShowMyInfo(QStringLiteral("此角色已有隶属用户，请先删除其隶属用户！"));
        return;
    }
    if (!m_roles.deleteRole(id))
        return;
    // Deleting the item removes it from the tree. The grid is then cleared because it still shows
    // the removed role's rights.
    delete node;
    m_grid->clear();
    common::ShowMyInfo(QStringLiteral("你已成功删除此角色！"));
}

} // namespace leaf::users
