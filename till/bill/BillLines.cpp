/*
 * Builds the in-memory bill line list and formats quantities for display.
 */
#include "BillLines.h"

#include "dataset/ClientDataSet.h"

#include <QLocale>

namespace leaf::till::line {

// Closes the list and drops its field definitions first, so calling it again on an open list
// empties it.
void createLineList(ClientDataSet &lines)
{
    lines.close();
    lines.clearFieldDefs();
    // The fields are created in this order.
    const std::pair<const QString *, FieldType> fields[] = {
        { &BillNo, FieldType::Text },       { &GoodsId, FieldType::Text },
        { &BarCode, FieldType::Text },      { &SaleCode, FieldType::Text },
        { &GoodsName, FieldType::Text },    { &UnitName, FieldType::Text },
        { &Stocks, FieldType::Float },      { &StockNum, FieldType::Float },
        { &Price, FieldType::Money },       { &PriceNum, FieldType::Money },
        { &BillSum, FieldType::Money },     { &IsSubJoin, FieldType::Boolean },
        { &GoodsKind, FieldType::Integer }, { &GoodsNum, FieldType::Text },
        { &SalePrice, FieldType::Money },   { &CostPrice, FieldType::Money },
        { &TranceRate, FieldType::Float },  { &CheckID, FieldType::Text },
    };
    for (const auto &[name, type] : fields)
        lines.defineField(*name, type);
    lines.createDataSet();
}

QString quantityText(double quantity)
{
    // Gives the fewest digits that read back as the same double, with no exponent: 1.5 gives "1.5"
    // and 2.0 gives "2".
    QString text = QString::number(quantity, 'f', QLocale::FloatingPointShortest);
    // A negative zero, such as -0.0 after a quantity is reduced to nothing, would print as "-0".
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

} // namespace leaf::till::line
