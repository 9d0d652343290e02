/*
 * Reads every goods row a typed code can mean in one query, then filters those rows in memory.
 * sameSaleCodeRows finds sale codes shared by several goods numbers; shopRows gives the shop's
 * rows in use, the base of a line. The LastPrice column is added only on request, and its member
 * parameter then comes first.
 */
#include "GoodsLookup.h"

#include "remote/RemoteData.h"

#include <QSet>

namespace leaf::till {

namespace {

// The three OR terms each match one index: (ShopCode, GoodsID),
// (ShopCode, BarCode) and (SaleCode).
const QString lookupSql = QStringLiteral(
    "SELECT GS.Type AS SortType%1, G.* FROM Goods G LEFT JOIN GoodsSort GS ON GS.SortID = G.SortId "
    "WHERE (G.ShopCode = ? AND G.GoodsID = ?) OR (G.ShopCode = ? AND G.BarCode = ?) OR G.SaleCode = ?");

// Most recent price of the goods sold to the member; only looked for when
// the goods has no sale price.
const QString lastPriceColumn = QStringLiteral(
    ", CASE WHEN coalesce(G.SalePrice, 0) = 0 THEN (SELECT SL.PriceNum FROM StockLog SL, SaleBill SB "
    "WHERE SB.BillNo = SL.BillNo AND SB.CustomerId = ? AND SL.GoodsID = G.GoodsID "
    "ORDER BY SB.BillDate DESC LIMIT 1) END AS LastPrice");

// Keeps the source columns and copies the chosen rows in the given order.
DataPacket selectRows(const DataPacket &from, const QList<int> &rows)
{
    DataPacket out;
    out.columns = from.columns;
    for (int r : rows)
        out.rows.append(from.rows[r]);
    return out;
}

} // namespace

QVariant packetValue(const DataPacket &packet, int row, const QString &column)
{
    const int c = packet.indexOf(column);
    // An unknown column or a row out of range gives a null QVariant instead of failing.
    if (c < 0 || row < 0 || row >= packet.rows.size())
        return {};
    return packet.rows[row].value(c);
}

GoodsLookup GoodsLookup::run(RemoteData &remote, const QString &code, const QString &shopCode,
                             const QString *lastPriceFor)
{
    GoodsLookup lookup;
    lookup.m_code = code;
    lookup.m_shopCode = shopCode;
    QVariantList params;
    // The member number fills the placeholder in the LastPrice subquery, which comes before the
    // WHERE clause, so it must be the first parameter.
    if (lastPriceFor)
        params << *lastPriceFor;
    // Five values for the five placeholders of the WHERE clause.
    params << shopCode << code << shopCode << code << code;
    lookup.m_rows = remote.read(QStringLiteral("dspCommon"),
                                lookupSql.arg(lastPriceFor ? lastPriceColumn : QString()), params);
    return lookup;
}

DataPacket GoodsLookup::sameSaleCodeRows() const
{
    QList<int> rows;
    QSet<QString> goods;
    for (int r = 0; r < m_rows.rows.size(); ++r) {
        // Only exact sale code matches count; rows found by goods number or bar code are skipped.
        if (packetValue(m_rows, r, QStringLiteral("SaleCode")).toString() != m_code)
            continue;
        rows.append(r);
        goods.insert(packetValue(m_rows, r, QStringLiteral("GoodsID")).toString());
    }
    // For example, one goods in two units under the same sale code counts as one goods number and
    // gives an empty packet, which keeps the columns.
    return goods.size() > 1 ? selectRows(m_rows, rows) : DataPacket{ m_rows.columns, {} };
}

DataPacket GoodsLookup::shopRows(const QString &unit) const
{
    QList<int> rows;
    for (int r = 0; r < m_rows.rows.size(); ++r) {
        // Drops rows of other shops, which only the sale code term can bring in.
        if (packetValue(m_rows, r, QStringLiteral("ShopCode")).toString() != m_shopCode)
            continue;
        const QVariant useFlag = packetValue(m_rows, r, QStringLiteral("UseFlag"));
        // A null use flag or 255 marks a row that is not in use.
        if (useFlag.isNull() || useFlag.toInt() == 255)
            continue;
        if (!unit.isEmpty() && packetValue(m_rows, r, QStringLiteral("UnitName")).toString() != unit)
            continue;
        rows.append(r);
    }
    return selectRows(m_rows, rows);
}

} // namespace leaf::till
