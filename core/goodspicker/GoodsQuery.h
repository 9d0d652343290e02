#pragma once

#include "money/Money.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <optional>

namespace leaf::common {

// A statement with its bound ("?") parameters.
struct SqlStatement {
    QString sql;
    QVariantList params;
};

// SQL expressions that show the codes of Goods.IsProduct ("毛茶", "净茶",
// "非茶叶") and Goods.UseFlag ("进货净茶" ... "销售退货产生的新茶") as text;
// other codes show as null. Give them an alias that is no column name of
// the schema (the server types result columns by name).
QString goodsKindTextSql(const QString &column);
QString goodsUseTextSql(const QString &column);
// The same texts for a code at hand; empty for other codes.
QString goodsKindText(const QVariant &code);
QString goodsUseText(const QVariant &code);

// A LIKE pattern that finds `text` anywhere (contains) or at the start
// (prefix), with "%", "_" and "!" in the text taken literally. Use with
// LikeEscape after the parameter.
QString likeContains(const QString &text);
QString likePrefix(const QString &text);
inline const QString LikeEscape = QStringLiteral(" ESCAPE '!'");

enum class TextMatch { Equals, Contains };

// The conditions of the goods picker; a condition is on when it has a value.
struct GoodsFilter {
    std::optional<QString> barCode;
    std::optional<QString> goodsName;
    std::optional<QString> goodsExpr;     // always "contains"
    std::optional<QString> saleCode;
    std::optional<Money> priceFrom;       // with priceTo
    std::optional<Money> priceTo;
    std::optional<QDate> dateFrom;        // stock-in date, with dateTo
    std::optional<QDate> dateTo;          // the whole end day is included
    // How barCode, goodsName and saleCode are compared.
    TextMatch codeMatch = TextMatch::Equals;
};

// The part of the goods a node of the goods-sort tree stands for.
struct GoodsScope {
    std::optional<int> isProduct;   // 0 raw tea, 1 finished tea
    QString sortPrefix;             // sorts whose id begins with it; empty: all
};

// Builds the goods listing of one shop: every goods row in use
// (UseFlag < 255), all its columns, its sort name (SortName) and its kind
// and use codes as text (IsProductText, UseFlagText).
class GoodsListing {
public:
    explicit GoodsListing(const QString &shopCode);

    GoodsListing &finishedTeaOnly();
    GoodsListing &scope(const GoodsScope &scope);
    GoodsListing &filter(const GoodsFilter &filter);
    // Newest stock-in first; otherwise in the order the database gives.
    GoodsListing &newestFirst(bool on = true);

    SqlStatement statement() const;

private:
    void add(const QString &condition, const QVariant &param);

    QString m_conditions;
    QVariantList m_params;
    bool m_newestFirst = false;
};

} // namespace leaf::common
