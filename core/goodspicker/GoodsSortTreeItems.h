#pragma once

#include "GoodsQuery.h"
#include "GoodsSortTree.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace leaf::common {

// Fills the picker's tree: the root "商品信息", under it the level-1 sorts;
// a tea sort (type 0) gets the nodes "毛茶" and "净茶", each with the sort's
// level-2 sorts below, any other sort has its level-2 sorts directly below
// it; level-3 sorts go under their level-2 sort. Node texts are the sort id,
// two blanks and the sort name. The root, the level-1 nodes and the
// "毛茶"/"净茶" nodes are expanded. Returns the root.
QTreeWidgetItem *fillGoodsSortTree(QTreeWidget *tree, const QList<GoodsSortNode> &sorts);

bool isGoodsTreeRoot(const QTreeWidgetItem *item);
// The goods a node stands for: a sort node its sort and everything below
// it, under "毛茶" or "净茶" only raw or finished goods; "毛茶" and "净茶"
// themselves the raw or finished goods of their level-1 sort.
GoodsScope goodsScopeOf(const QTreeWidgetItem *item);

} // namespace leaf::common
