/*
 * Turns a goods sort tree into QTreeWidget items and reads a chosen item back as a goods scope.
 * addItem gives each item three data roles: its node kind, the raw/finished filter (absent when
 * the node does not filter) and the sort-id prefix. goodsScopeOf reads only these roles, so an
 * item added without them yields an empty scope.
 */
#include "GoodsSortTreeItems.h"

#include <QTreeWidget>

namespace leaf::common {

namespace {

// Roles start at Qt::UserRole so they never collide with Qt's own item roles.
enum Role { KindRole = Qt::UserRole, ProductRole, PrefixRole };
enum class NodeKind { Root, TeaKind, Sort };

QTreeWidgetItem *addItem(QTreeWidgetItem *parent, const QString &text, NodeKind kind, std::optional<int> isProduct,
                         const QString &prefix)
{
    auto *item = new QTreeWidgetItem(parent, { text });
    item->setData(0, KindRole, int(kind));
    // An empty optional stores an invalid QVariant, which goodsScopeOf reads as "no raw/finished
    // filter".
    item->setData(0, ProductRole, isProduct ? QVariant(*isProduct) : QVariant());
    item->setData(0, PrefixRole, prefix);
    return item;
}

// Recurses through every level and hands the same filter to each descendant, so a level-3 sort
// under "净茶" still scopes to finished goods.
void addSorts(QTreeWidgetItem *parent, const QList<GoodsSortNode> &sorts, std::optional<int> isProduct)
{
    for (const GoodsSortNode &sort : sorts) {
        QTreeWidgetItem *item = addItem(parent, sort.sortId + QStringLiteral("  ") + sort.sortName, NodeKind::Sort,
                                        isProduct, sort.sortId);
        addSorts(item, sort.children, isProduct);
    }
}

} // namespace

QTreeWidgetItem *fillGoodsSortTree(QTreeWidget *tree, const QList<GoodsSortNode> &sorts)
{
    tree->clear();
    auto *root = new QTreeWidgetItem(tree, { QStringLiteral("商品信息") });
    root->setData(0, KindRole, int(NodeKind::Root));
    for (const GoodsSortNode &top : sorts) {
        QTreeWidgetItem *item = addItem(root, top.sortId + QStringLiteral("  ") + top.sortName, NodeKind::Sort, {},
                                        top.sortId);
        if (top.type == 0) {
            // A tea sort's level-2 subtree is built twice, once under each kind node with filter 0
            // or 1. The kind nodes keep the level-1 sort id as their prefix, so choosing "毛茶"
            // gives, for example, prefix "01" with isProduct 0.
            const std::pair<const char *, int> kinds[] = { { "毛茶", 0 }, { "净茶", 1 } };
            for (const auto &[text, isProduct] : kinds) {
                QTreeWidgetItem *kind = addItem(item, QString::fromUtf8(text), NodeKind::TeaKind, isProduct, top.sortId);
                addSorts(kind, top.children, isProduct);
                kind->setExpanded(true);
            }
        } else {
            addSorts(item, top.children, {});
        }
        item->setExpanded(true);
    }
    root->setExpanded(true);
    return root;
}

bool isGoodsTreeRoot(const QTreeWidgetItem *item)
{
    return item && item->data(0, KindRole).toInt() == int(NodeKind::Root);
}

GoodsScope goodsScopeOf(const QTreeWidgetItem *item)
{
    GoodsScope scope;
    if (!item || isGoodsTreeRoot(item))
        return scope;
    const QVariant product = item->data(0, ProductRole);
    if (product.isValid())
        scope.isProduct = product.toInt();
    scope.sortPrefix = item->data(0, PrefixRole).toString();
    return scope;
}

} // namespace leaf::common
