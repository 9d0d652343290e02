#pragma once

#include "data/DataPacket.h"

#include <QList>
#include <QString>

namespace leaf {
class RemoteData;
}

namespace leaf::common {

// One goods sort of the tree of at most three levels kept in GoodsSort.
struct GoodsSortNode {
    QString sortId;
    QString sortName;
    int level = 1;
    int type = 0;      // level 1: 0 tea, otherwise not tea
    QList<GoodsSortNode> children;
};

// The sorts in use (UseFlag = 1): the level-1 sorts in SortID order, under
// each the level-2 sorts whose id begins with its id, under those the
// level-3 sorts whose id begins with theirs. Rows need SortID, SortName,
// SortLevel and Type.
QList<GoodsSortNode> buildGoodsSortTree(const DataPacket &rows);
// Reads the sorts through dspCommon and builds the tree; throws RemoteError.
QList<GoodsSortNode> loadGoodsSortTree(RemoteData &remote);

} // namespace leaf::common
