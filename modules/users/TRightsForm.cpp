/*
 * Builds the shared window for the role and operator screens: a tree on the left, the rights grid
 * on the right, and a row of tool buttons above them. The tree's pop-up menu, the buttons and tree
 * selection each reach a pure virtual handler that the derived window supplies, always inside
 * core::dmTea().guarded. setEditMode switches between two states: browsing, where the tree, menu
 * and add/modify/delete work, and editing, where only save and undo work and the grid accepts
 * changes. loadRoleTree reads the function catalog into the grid once per window and rebuilds the
 * role nodes on every call.
 */
#include "TRightsForm.h"

#include "leafcore/TdmTea.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace leaf::users {

namespace {
// Takes the icon from the application's current style, so the tree follows the platform look.
QIcon standardIcon(QStyle::StandardPixmap pixmap)
{
    return QApplication::style()->standardIcon(pixmap);
}
} // namespace

// The node type is passed to QTreeWidgetItem so that currentRole and roleNodeOf can tell role
// nodes apart by type().
RoleNode::RoleNode(QTreeWidgetItem *parent, const RoleItem &r)
    : QTreeWidgetItem(parent, Type)
{
    setRole(r);
    setIcon(0, standardIcon(QStyle::SP_DirIcon));
}

void RoleNode::setRole(const RoleItem &r)
{
    role = r;
    setText(0, r.RightName);
}

OperatorNode::OperatorNode(QTreeWidgetItem *parent, const OperatorItem &i)
    : QTreeWidgetItem(parent, Type)
{
    setOperator(i);
}

// The icon shows whether the operator is in use: the apply icon when inUse is true, the cancel
// icon when it is false. Calling setOperator again after a change refreshes both the text and the
// icon.
void OperatorNode::setOperator(const OperatorItem &i)
{
    item = i;
    setText(0, i.OperName);
    setIcon(0, standardIcon(i.inUse ? QStyle::SP_DialogApplyButton : QStyle::SP_DialogCancelButton));
}

TRightsForm::TRightsForm(const QString &caption, TRoleData &data, QWidget *parent)
    : QDialog(parent)
    , m_data(data)
{
    setWindowTitle(caption);
    resize(760, 520);

    tvUsers = new QTreeWidget(this);
    tvUsers->setObjectName(QStringLiteral("tvUsers"));
    tvUsers->setHeaderHidden(true);
    tvUsers->setContextMenuPolicy(Qt::CustomContextMenu);

    m_grid = new RightsGridModel(this);
    grdRights = new QTableView(this);
    grdRights->setObjectName(QStringLiteral("grdRights"));
    grdRights->setModel(m_grid);
    grdRights->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdRights->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdRights->horizontalHeader()->setStretchLastSection(true);
    grdRights->verticalHeader()->hide();

    // autoDefault is off so that pressing Enter in the dialog does not click the first tool
    // button.
    const auto button = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    btnAdd = button("btnAdd", QStringLiteral("新 增"));
    btnMod = button("btnMod", QStringLiteral("修 改"));
    btnDel = button("btnDel", QStringLiteral("删 除"));
    btnSave = button("btnSave", QStringLiteral("保 存"));
    btnUndo = button("btnUndo", QStringLiteral("撤 销"));

    m_popup = new QMenu(this);
    const auto menuItem = [this](const char *name, const QString &text, void (TRightsForm::*handler)()) {
        QAction *a = m_popup->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        // Menu actions go through run, so they take the same guarded path as the tool buttons.
        connect(a, &QAction::triggered, this, [this, handler] { run(handler); });
    };
    menuItem("actAdd", QStringLiteral("新增(&N)"), &TRightsForm::addClicked);
    // The pop-up "修改(&M)" reaches changeClicked (the name dialog), while the tool button "修 改"
    // below reaches modifyClicked (editing the rights).
    menuItem("actModify", QStringLiteral("修改(&M)"), &TRightsForm::changeClicked);
    menuItem("actDelete", QStringLiteral("删除(&D)"), &TRightsForm::deleteClicked);
    // The position arrives in viewport coordinates and is mapped to global coordinates before the
    // menu is shown.
    connect(tvUsers, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_popup->popup(tvUsers->viewport()->mapToGlobal(pos)); });

    connect(btnAdd, &QPushButton::clicked, this, [this] { run(&TRightsForm::addClicked); });
    connect(btnMod, &QPushButton::clicked, this, [this] { run(&TRightsForm::modifyClicked); });
    connect(btnDel, &QPushButton::clicked, this, [this] { run(&TRightsForm::deleteClicked); });
    connect(btnSave, &QPushButton::clicked, this, [this] { run(&TRightsForm::saveClicked); });
    // Back to browsing, the boxes as they are.
    connect(btnUndo, &QPushButton::clicked, this, [this] { setEditMode(false); });
    // A selection change re-reads the grid through nodeSelected, guarded in the same way as the
    // button handlers.
    connect(tvUsers, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        core::dmTea().guarded([&] { nodeSelected(current); }, this);
    });

    auto *tools = new QHBoxLayout;
    for (QPushButton *b : { btnAdd, btnMod, btnDel, btnSave, btnUndo })
        tools->addWidget(b);
    tools->addStretch();
    auto *split = new QSplitter(this);
    split->addWidget(tvUsers);
    split->addWidget(grdRights);
    // The grid (index 1) takes the larger share of the width when the window is resized.
    split->setStretchFactor(1, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(split);
}

// Calls the member-function pointer on this window inside core::dmTea().guarded.
void TRightsForm::run(void (TRightsForm::*handler)())
{
    core::dmTea().guarded([this, handler] { (this->*handler)(); }, this);
}

QTreeWidgetItem *TRightsForm::loadRoleTree()
{
    // The catalog rows are set into the grid only on the first call, and the flag stops later
    // reloads.
    if (!m_catalogLoaded) {
        m_grid->setRows(m_data.loadCatalog());
        m_catalogLoaded = true;
    }
    // The signal blocker stops clear() and the new items from firing currentItemChanged, and with
    // it nodeSelected, while the tree is rebuilt. Callers set the current item afterwards, so
    // nodeSelected runs once.
    const QSignalBlocker block(tvUsers);
    tvUsers->clear();
    auto *root = new QTreeWidgetItem(tvUsers, { QStringLiteral("用户组") });
    root->setIcon(0, standardIcon(QStyle::SP_DriveNetIcon));
    for (const RoleItem &role : m_data.loadRoles())
        new RoleNode(root, role);
    tvUsers->expandAll();
    // After a rebuild no node is selected yet, so the grid shows no rights until the caller picks
    // one.
    m_grid->clear();
    return root;
}

// The tool buttons, the menu actions, the tree and every widget registered through addBrowseWidget
// all take the opposite state to Save and Undo.
void TRightsForm::setEditMode(bool editing)
{
    m_editing = editing;
    for (QPushButton *b : { btnAdd, btnMod, btnDel })
        b->setEnabled(!editing);
    btnSave->setEnabled(editing);
    btnUndo->setEnabled(editing);
    for (QAction *a : m_popup->actions())
        a->setEnabled(!editing);
    tvUsers->setEnabled(!editing);
    for (QWidget *w : std::as_const(m_browseWidgets))
        w->setEnabled(!editing);
    m_grid->setEditable(editing);
    // Repaints the grid so its cells show the new editable state straight away.
    grdRights->viewport()->update();
}

QTreeWidgetItem *TRightsForm::currentNode() const
{
    return tvUsers->currentItem();
}

RoleNode *TRightsForm::currentRole() const
{
    QTreeWidgetItem *node = currentNode();
    // Gives null both when nothing is selected and when the current item is the root or an
    // operator node.
    return node && node->type() == RoleNode::Type ? static_cast<RoleNode *>(node) : nullptr;
}

OperatorNode *TRightsForm::currentOperator() const
{
    QTreeWidgetItem *node = currentNode();
    return node && node->type() == OperatorNode::Type ? static_cast<OperatorNode *>(node) : nullptr;
}

RoleNode *TRightsForm::roleNodeOf(const QString &rightId) const
{
    // Searches only the direct children of the first top-level item, and gives null when the tree
    // is empty or no child has that RightID.
    QTreeWidgetItem *root = tvUsers->topLevelItem(0);
    for (int i = 0; root && i < root->childCount(); ++i) {
        auto *node = static_cast<RoleNode *>(root->child(i));
        if (node->role.RightID == rightId)
            return node;
    }
    return nullptr;
}

} // namespace leaf::users
