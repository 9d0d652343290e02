#include "EntryQueries.h"

#include "goodspicker/GoodsQuery.h"
#include "remote/RemoteData.h"

namespace leaf::till {

namespace {
const QString Common = QStringLiteral("dspCommon");
}

QStringList goodsUnits(RemoteData &remote, const QString &barCode)
{
    const DataPacket p = remote.read(Common,
                                     QStringLiteral("SELECT UnitName FROM Goods WHERE BarCode = ? AND UseFlag < 255 "
                                                    "GROUP BY UnitName ORDER BY UnitName"),
                                     { barCode });
    QStringList units;
    for (const QVariantList &row : p.rows) {
        const QString unit = row.value(0).toString().trimmed();
        if (!units.contains(unit))
            units.append(unit);
    }
    return units;
}

std::optional<Money> unitSalePrice(RemoteData &remote, const QString &barCode, const QString &shopCode,
                                   const QString &unit)
{
    const DataPacket p = remote.read(Common,
                                     QStringLiteral("SELECT SalePrice FROM Goods WHERE BarCode = ? AND ShopCode = ? "
                                                    "AND UnitName = ?"),
                                     { barCode, shopCode, unit });
    if (p.rows.isEmpty() || isNull(p.rows.first().value(0)))
        return std::nullopt;
    return p.rows.first().value(0).value<Money>();
}

DataPacket sameSaleCodeGoods(RemoteData &remote, const QString &saleCode)
{
    const QString sql = QStringLiteral("SELECT %1 AS IsProductText, %2 AS UseFlagText, Goods.* FROM Goods "
                                       "WHERE SaleCode = ? ORDER BY ShopCode, BarCode, UnitName")
                            .arg(common::goodsKindTextSql(QStringLiteral("Goods.IsProduct")),
                                 common::goodsUseTextSql(QStringLiteral("Goods.UseFlag")));
    return remote.read(Common, sql, { saleCode });
}

} // namespace leaf::till
