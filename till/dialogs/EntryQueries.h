#pragma once

#include "data/DataPacket.h"
#include "money/Money.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace leaf {
class RemoteData;
}

// The reads of the till's entry dialogs. Every value is a bound parameter;
// failures throw RemoteError.
namespace leaf::till {

// The units the goods with this bar code is kept in, in any shop (rows in
// use), trimmed, each once.
QStringList goodsUnits(RemoteData &remote, const QString &barCode);

// The sale price of the shop's goods row with this bar code and unit;
// nothing when there is no such row or it has no price.
std::optional<Money> unitSalePrice(RemoteData &remote, const QString &barCode, const QString &shopCode,
                                   const QString &unit);

// Every goods row whose sale code is the code, of every shop and whatever
// its use flag, with IsProductText and UseFlagText.
DataPacket sameSaleCodeGoods(RemoteData &remote, const QString &saleCode);

} // namespace leaf::till
