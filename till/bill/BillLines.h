#pragma once

#include <QString>

namespace leaf {
class ClientDataSet;
}

// The fields of a bill line (BillListQuery). Lines live in memory until the
// checkout; the list is defined locally, so starting a bill costs no read.
namespace leaf::till::line {

inline const QString BillNo = QStringLiteral("BillNo");
inline const QString GoodsId = QStringLiteral("GoodsId");
inline const QString BarCode = QStringLiteral("BarCode");
inline const QString SaleCode = QStringLiteral("SaleCode");
inline const QString GoodsName = QStringLiteral("GoodsName");
inline const QString UnitName = QStringLiteral("UnitName");
inline const QString Stocks = QStringLiteral("Stocks");        // goods stock when the line was added
inline const QString StockNum = QStringLiteral("StockNum");    // quantity sold
inline const QString Price = QStringLiteral("Price");          // unit price (money)
inline const QString PriceNum = QStringLiteral("PriceNum");    // price written to the movement
inline const QString BillSum = QStringLiteral("BillSum");      // amount; 0 when complimentary
inline const QString IsSubJoin = QStringLiteral("IsSubJoin");  // complimentary ("附送")
inline const QString GoodsKind = QStringLiteral("GoodsKind");
inline const QString GoodsNum = QStringLiteral("GoodsNum");    // quantity as display text
inline const QString SalePrice = QStringLiteral("SalePrice");
inline const QString CostPrice = QStringLiteral("CostPrice");
inline const QString TranceRate = QStringLiteral("TranceRate");
inline const QString CheckID = QStringLiteral("CheckID");

// Defines the line fields on an empty, closed dataset and opens it.
void createLineList(ClientDataSet &lines);

// The quantity as people read it: the shortest decimal, no exponent.
QString quantityText(double quantity);

} // namespace leaf::till::line
