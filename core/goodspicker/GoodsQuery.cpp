/*
 * Builds the goods listing SQL. Each condition that carries a value is appended with a "?"
 * placeholder, and its value goes into the parameter list in the same call, so placeholders and
 * parameters keep the same order. The code-to-text tables serve two ways: caseOf writes them into
 * SQL as CASE expressions, and textOf looks a code up directly.
 */
#include "GoodsQuery.h"

#include <QDateTime>

namespace leaf::common {

namespace {

// A text's index is its stored code; reordering a table changes what every code shows.
const char *const KindTexts[] = { "毛茶", "净茶", "非茶叶" };
const char *const UseTexts[] = { "进货净茶", "加工净茶", "混合净茶", "进货毛茶", "混合毛茶", "销售退货产生的新茶" };

template <std::size_t N>
QString caseOf(const QString &column, const char *const (&texts)[N])
{
    // E.g. KindTexts on Goods.IsProduct gives CASE Goods.IsProduct WHEN 0 THEN '…' WHEN 1 THEN '…'
    // WHEN 2 THEN '…' END. There is no ELSE, so other codes give null, and the texts go in as
    // quoted literals, not parameters.
    QString sql = QStringLiteral("CASE %1").arg(column);
    for (std::size_t code = 0; code < N; ++code)
        sql += QStringLiteral(" WHEN %1 THEN '%2'").arg(code).arg(QString::fromUtf8(texts[code]));
    return sql + QStringLiteral(" END");
}

template <std::size_t N>
QString textOf(const QVariant &code, const char *const (&texts)[N])
{
    bool ok = false;
    const int c = code.toInt(&ok);
    // Non-numeric or out-of-range codes give an empty string; e.g. 6 against the six use texts is
    // past the end.
    return ok && c >= 0 && std::size_t(c) < N ? QString::fromUtf8(texts[c]) : QString();
}

QString escapeLike(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // "!" is the escape character named by LikeEscape, so it is doubled too; e.g. 50%_off!
        // becomes 50!%!_off!!.
        if (c == u'%' || c == u'_' || c == u'!')
            out += u'!';
        out += c;
    }
    return out;
}

} // namespace

QString goodsKindTextSql(const QString &column)
{
    return caseOf(column, KindTexts);
}

QString goodsUseTextSql(const QString &column)
{
    return caseOf(column, UseTexts);
}

QString goodsKindText(const QVariant &code)
{
    return textOf(code, KindTexts);
}

QString goodsUseText(const QVariant &code)
{
    return textOf(code, UseTexts);
}

QString likeContains(const QString &text)
{
    return u'%' + escapeLike(text) + u'%';
}

QString likePrefix(const QString &text)
{
    return escapeLike(text) + u'%';
}

GoodsListing::GoodsListing(const QString &shopCode)
{
    // The shop is always the first condition and the first parameter.
    add(QStringLiteral("Goods.ShopCode = ?"), shopCode);
}

void GoodsListing::add(const QString &condition, const QVariant &param)
{
    // Each condition starts with AND because the WHERE clause in statement already holds the join
    // and the UseFlag test.
    m_conditions += QStringLiteral(" AND ") + condition;
    m_params.append(param);
}

GoodsListing &GoodsListing::finishedTeaOnly()
{
    // This condition is a constant, so no parameter is added.
    m_conditions += QStringLiteral(" AND Goods.IsProduct = 1");
    return *this;
}

GoodsListing &GoodsListing::scope(const GoodsScope &scope)
{
    if (scope.isProduct)
        add(QStringLiteral("Goods.IsProduct = ?"), *scope.isProduct);
    if (!scope.sortPrefix.isEmpty())
        add(QStringLiteral("Goods.SortId LIKE ?") + LikeEscape, likePrefix(scope.sortPrefix));
    return *this;
}

GoodsListing &GoodsListing::filter(const GoodsFilter &f)
{
    const auto text = [this, &f](const char *column, const std::optional<QString> &value) {
        if (!value)
            return;
        if (f.codeMatch == TextMatch::Contains)
            add(QString::fromLatin1(column) + QStringLiteral(" LIKE ?") + LikeEscape, likeContains(*value));
        else
            add(QString::fromLatin1(column) + QStringLiteral(" = ?"), *value);
    };
    text("Goods.BarCode", f.barCode);
    text("Goods.GoodsName", f.goodsName);
    // Goods.GoodsExpr uses contains whatever codeMatch says.
    if (f.goodsExpr)
        add(QStringLiteral("Goods.GoodsExpr LIKE ?") + LikeEscape, likeContains(*f.goodsExpr));
    text("Goods.SaleCode", f.saleCode);
    if (f.priceFrom)
        add(QStringLiteral("Goods.SalePrice >= ?"), QVariant::fromValue(*f.priceFrom));
    if (f.priceTo)
        add(QStringLiteral("Goods.SalePrice <= ?"), QVariant::fromValue(*f.priceTo));
    if (f.dateFrom)
        add(QStringLiteral("Goods.OperDate >= ?"), f.dateFrom->startOfDay());
    if (f.dateTo)
        add(QStringLiteral("Goods.OperDate < ?"), f.dateTo->addDays(1).startOfDay());
    return *this;
}

GoodsListing &GoodsListing::newestFirst(bool on)
{
    m_newestFirst = on;
    return *this;
}

SqlStatement GoodsListing::statement() const
{
    SqlStatement s;
    // Both placeholders are filled in one arg call, so neither inserted CASE text is scanned for
    // further markers.
    s.sql = QStringLiteral("SELECT %1 AS IsProductText, %2 AS UseFlagText, Goods.*, GoodsSort.SortName "
                           "FROM Goods, GoodsSort WHERE Goods.SortId = GoodsSort.SortID AND Goods.UseFlag < 255")
                .arg(goodsKindTextSql(QStringLiteral("Goods.IsProduct")), goodsUseTextSql(QStringLiteral("Goods.UseFlag")));
    s.sql += m_conditions;
    if (m_newestFirst)
        s.sql += QStringLiteral(" ORDER BY Goods.OperDate DESC");
    s.params = m_params;
    return s;
}

} // namespace leaf::common
