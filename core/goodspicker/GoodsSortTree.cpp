/*
 * Turns the GoodsSort rows in use into a tree of at most three levels. Rows are read into flat
 * nodes, ordered by SortID, and then nested. A node becomes a child when its level is one below
 * its parent's and its id begins with the parent's id.
 */
#include "GoodsSortTree.h"

#include "remote/RemoteData.h"

#include <algorithm>

namespace leaf::common {

namespace {

// Level-1 nodes are found under an empty parent id, which every id begins with. Rows below level
// 3, and rows with no matching parent on the level above, are left out.
QList<GoodsSortNode> childrenOf(const QList<GoodsSortNode> &all, const QString &parentId, int level)
{
    QList<GoodsSortNode> out;
    for (const GoodsSortNode &node : all) {
        if (node.level == level && node.sortId.startsWith(parentId)) {
            GoodsSortNode child = node;
            if (level < 3)
                child.children = childrenOf(all, node.sortId, level + 1);
            out.append(child);
        }
    }
    return out;
}

} // namespace

QList<GoodsSortNode> buildGoodsSortTree(const DataPacket &rows)
{
    const int id = rows.indexOf(QStringLiteral("SortID"));
    const int name = rows.indexOf(QStringLiteral("SortName"));
    const int level = rows.indexOf(QStringLiteral("SortLevel"));
    const int type = rows.indexOf(QStringLiteral("Type"));
    QList<GoodsSortNode> all;
    for (const QVariantList &row : rows.rows) {
        GoodsSortNode node;
        // row.value gives an empty value rather than failing for an index outside the row.
        node.sortId = row.value(id).toString().trimmed();
        node.sortName = row.value(name).toString().trimmed();
        node.level = row.value(level).toInt();
        node.type = row.value(type).toInt();
        all.append(node);
    }
    // The stable sort keeps the server's order among equal ids, so children come out in id order.
    std::stable_sort(all.begin(), all.end(),
                     [](const GoodsSortNode &a, const GoodsSortNode &b) { return a.sortId < b.sortId; });
    return childrenOf(all, QString(), 1);
}

QList<GoodsSortNode> loadGoodsSortTree(RemoteData &remote)
{
    return buildGoodsSortTree(remote.read(QStringLiteral("dspCommon"),
                                          QStringLiteral("SELECT SortID, SortName, SortLevel, Type FROM GoodsSort "
                                                         "WHERE UseFlag = 1 ORDER BY SortID"),
                                          {}));
}

} // namespace leaf::common
