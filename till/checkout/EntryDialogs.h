#pragma once

#include "data/DataPacket.h"
#include "money/Money.h"

#include <QString>
#include <optional>

class QWidget;

namespace leaf {
class RemoteData;
}

// The checkout window's way to the entry dialogs of the dialogs library
// (quantity and price, same-sale-code list, goods picker). Each opens
// modally through the dialog service; nothing comes back when cancelled.
namespace leaf::till::entry {

struct LineValues {
    double quantity = 0;
    QString unit;
    Money price;
    bool complimentary = false;
};

struct GoodsChoice {
    QString barCode;
    QString unitName;
};

// "数量价格输入框" for a new line or a line being changed.
std::optional<LineValues> askLine(RemoteData &remote, const QString &shopCode, const QString &barCode,
                                  const QString &goodsName, const LineValues &start, QWidget *parent);
// "商品列表" with the rows of one sale code.
std::optional<GoodsChoice> chooseSameSaleCode(const DataPacket &rows, QWidget *parent);
// "查询窗口": the shop's goods.
std::optional<GoodsChoice> pickGoods(RemoteData &remote, const QString &shopCode, QWidget *parent);

} // namespace leaf::till::entry
