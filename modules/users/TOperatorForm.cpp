/*
 * Builds the operator window on TRightsForm. The tree holds roles with their operators under them.
 * The grid shows a role's rights, or an operator's role rights merged with his extra rights. The
 * buttons open TOperatorOperForm or save the grid through TOperatorData. The shop combo decides
 * which operators are loaded, and changing it rebuilds the tree; a change reaches a tree node only
 * after the server accepted it.
 */
#include "TOperatorForm.h"

#include "TOperatorOperForm.h"

#include "common/LoginState.h"
#include "common/Messages.h"
#include "common/Strconst.h"
#include "leafcore/Rights.h"
#include "leafcore/TdmTea.h"
#include "ui/DialogService.h"
#include "ui/MessageService.h"

#include <QComboBox>
#include <QLayout>
#include <QTreeWidget>

namespace leaf::users {

TOperatorForm::TOperatorForm(QWidget *parent)
    : TRightsForm(QStringLiteral("操作员设置"), m_operators, parent)
    , m_operators(core::dmTea().skcTea())
{
    setObjectName(QStringLiteral("TOperatorForm"));
    const common::LoginState &login = common::loginState();
    const bool supervisor = login.GlbSuperior == 1;
    cmbShop = new QComboBox(this);
    cmbShop->setObjectName(QStringLiteral("cmbShop"));
    m_shops = m_operators.loadShops(supervisor, login.GlbShopCode);
    for (const ShopEntry &shop : std::as_const(m_shops))
        cmbShop->addItem(shop.name, shop.code);
    // Non-supervisors get the combo hidden, and addClicked reads that hidden state as not a
    // supervisor.
    cmbShop->setVisible(supervisor);
    // The combo goes into the layout held by the form's first layout item.
    layout()->itemAt(0)->layout()->addWidget(cmbShop);
    addBrowseWidget(cmbShop);
    // Changing the shop rebuilds the tree inside the data module's guarded call.
    connect(cmbShop, &QComboBox::currentIndexChanged, this, [this] { core::dmTea().guarded([this] { loadTree(); }, this); });
    loadTree();
}

void TOperatorForm::loadTree()
{
    QTreeWidgetItem *root = loadRoleTree();
    const QString shop = cmbShop->currentData().toString();
    if (!shop.isEmpty()) {
        for (const OperatorItem &op : m_operators.loadOperators(shop))
            if (RoleNode *role = roleNodeOf(op.RightID))
                new OperatorNode(role, op);
    }
    // The tree ends fully expanded with the root selected and the form out of edit mode.
    tvUsers->expandAll();
    tvUsers->setCurrentItem(root);
    setEditMode(false);
}

QString TOperatorForm::roleRights(const OperatorNode *node) const
{
    const QTreeWidgetItem *parent = node->parent();
    // Role rights come from the tree parent, so an operator outside a role node gets none.
    return parent && parent->type() == RoleNode::Type ? static_cast<const RoleNode *>(parent)->role.RightPic
                                                      : core::rights::none();
}

void TOperatorForm::nodeSelected(QTreeWidgetItem *node)
{
    if (!node) {
        m_grid->clear();
    } else if (node->type() == RoleNode::Type) {
        m_grid->showRights(static_cast<RoleNode *>(node)->role.RightPic);
    } else if (node->type() == OperatorNode::Type) {
        const auto *op = static_cast<OperatorNode *>(node);
        // The grid shows what the operator can do in total: his role's rights merged with his
        // extra rights.
        m_grid->showRights(core::rights::merged(roleRights(op), op->item.RightEx));
    } else {
        m_grid->clear();
    }
}

void TOperatorForm::addClicked()
{
    RoleNode *role = currentRole();
    if (!role)
        return;
    TOperatorOperForm dialog(m_operators, this);
    if (ui::execDialog(dialog) != QDialog::Accepted)
        return;
    // The operator belongs to the logged-in shop unless a supervisor chose
    // a shop, or the supervisors ("总仓用户").
    QString shopCode = common::loginState().GlbShopCode;
    bool supervisor = false;
    if (!cmbShop->isHidden()) {
        // Index 0 is the supervisor entry that loadShops puts first, so choosing it keeps the
        // login shop code and sets the supervisor flag; any other index uses that shop's code.
        if (cmbShop->currentIndex() > 0)
            shopCode = cmbShop->currentData().toString();
        else
            supervisor = true;
    }
    const auto added = m_operators.addOperator(dialog.input(), role->role.RightID, shopCode, supervisor);
    if (!added) {
        common::ShowMyError(QStringLiteral("保存失败！"));
        return;
    }
    auto *node = new OperatorNode(role, *added);
    role->setExpanded(true);
    tvUsers->setCurrentItem(node);
}

void TOperatorForm::modifyClicked()
{
    if (currentOperator())
        setEditMode(true);
}

void TOperatorForm::changeClicked()
{
    OperatorNode *node = currentOperator();
    if (!node)
        return;
    TOperatorOperForm dialog(m_operators, this);
    dialog.setOperator(node->item);
    if (ui::execDialog(dialog) != QDialog::Accepted)
        return;
    setEditMode(true);
    // A copy is changed, so the node keeps its old values if the save fails.
    OperatorItem item = node->item;
    if (!m_operators.modifyOperator(item, dialog.input())) {
        common::ShowMyError(QStringLiteral("保存失败！"));
        return;
    }
    node->setOperator(item);
    common::ShowMyInfo(QStringLiteral("修改完毕！"));
}

void TOperatorForm::saveClicked()
{
    OperatorNode *node = currentOperator();
    if (!node)
        return;
    // Rights the role grants are not the operator's to lose or to repeat.
    const QString extra = m_grid->catalog().extraRights(roleRights(node));
    if (!m_operators.saveExtraRights(node->item.OperCode, extra)) {
        common::ShowMyError(QStringLiteral("保存失败！"));
        return;
    }
    OperatorItem item = node->item;
    item.RightEx = extra;
    node->setOperator(item);
    common::ShowMyInfo(QStringLiteral("保存成功！"));
    setEditMode(false);
}

void TOperatorForm::deleteClicked()
{
    OperatorNode *node = currentOperator();
    if (!node)
        return;
    // The protection goes by name: the operator named AdminLogin cannot be deleted.
    if (node->item.OperName == AdminLogin) {
        common::ShowMyInfo(QStringLiteral("该用户是超级管理员，你无法删除！"));
        return;
    }
    if (ui::messageService().question(common::SSysInfo, QStringLiteral("你确定删除此用户吗？"),
                                      QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    if (m_operators.deleteOperator(node->item.OperCode)) {
        delete node;
        common::ShowMyInfo(QStringLiteral("成功删除此用户！"));
    }
    // The grid is cleared even when the server refused the delete.
    m_grid->clear();
}

} // namespace leaf::users
