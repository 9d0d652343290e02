#pragma once

#include "GoodsQuery.h"

#include <QList>
#include <QString>

namespace leaf::common {

// A column of the goods grid: field, title, display format.
struct GoodsColumn {
    QString field;
    QString title;
    QString format;
};

// The goods row the operator chose (texts trimmed).
struct GoodsPick {
    QString barCode;
    QString goodsId;
    QString unitName;
};

// What tells the office goods picker and the till's copy apart.
struct GoodsPickerConfig {
    QString title = QStringLiteral("查询窗口");
    QList<GoodsColumn> columns = officeColumns();
    // Columns at the left that stay in place when scrolling sideways.
    int frozenColumns = 4;
    // A click on a column title sorts by it, ascending and descending in turn.
    bool sortByTitleClick = true;
    // Lists the shop's finished tea at once when the window is shown.
    bool listFinishedTeaOnShow = false;
    // A click on the root "商品信息" lists every goods row of the shop.
    bool rootListsAll = true;
    // Listings come newest stock-in first; otherwise as the database gives.
    bool newestFirst = true;
    // Goods number, name and sale code conditions: equal or contained.
    TextMatch codeMatch = TextMatch::Equals;
    QString provider = QStringLiteral("dspGoods");

    static QList<GoodsColumn> officeColumns()
    {
        return {
            { QStringLiteral("BarCode"), QStringLiteral("商品编号"), {} },
            { QStringLiteral("GoodsName"), QStringLiteral("商品名称"), {} },
            { QStringLiteral("Stocks"), QStringLiteral("库存"), {} },
            { QStringLiteral("UnitName"), QStringLiteral("单位"), {} },
            { QStringLiteral("SaleCode"), QStringLiteral("销售编号"), {} },
            { QStringLiteral("SalePrice"), QStringLiteral("销售价"), {} },
            { QStringLiteral("IsProductText"), QStringLiteral("是否净茶"), {} },
            { QStringLiteral("SortName"), QStringLiteral("商品类别"), {} },
            { QStringLiteral("GoodsExpr"), QStringLiteral("商品特征"), {} },
            { QStringLiteral("OperDate"), QStringLiteral("进货日期"), QStringLiteral("yyyy-MM-dd") },
        };
    }
};

} // namespace leaf::common
