#include "TCommonQryForm.h"

namespace leaf::till {

TCommonQryForm::TCommonQryForm(RemoteData &remote, const QString &shopCode, QWidget *parent)
    : GoodsPicker(remote, shopCode, tillConfig(), parent)
{
}

common::GoodsPickerConfig TCommonQryForm::tillConfig()
{
    common::GoodsPickerConfig c;
    c.columns = {
        { QStringLiteral("BarCode"), QStringLiteral("商品编号"), {} },
        { QStringLiteral("GoodsName"), QStringLiteral("商品名称"), {} },
        { QStringLiteral("Stocks"), QStringLiteral("库存"), QStringLiteral("0.000") },
        { QStringLiteral("UnitName"), QStringLiteral("单位"), {} },
        { QStringLiteral("SalePrice"), QStringLiteral("销售价"), QStringLiteral("￥0.00") },
        { QStringLiteral("SaleCode"), QStringLiteral("销售编号"), {} },
        { QStringLiteral("IsProductText"), QStringLiteral("是否净茶"), {} },
        { QStringLiteral("SortName"), QStringLiteral("商品类别"), {} },
        { QStringLiteral("UseFlagText"), QStringLiteral("使用标志"), {} },
        { QStringLiteral("GoodsExpr"), QStringLiteral("商品特征"), {} },
        { QStringLiteral("OperDate"), QStringLiteral("进货日期"), QStringLiteral("yyyy-MM-dd") },
    };
    c.listFinishedTeaOnShow = true;
    c.rootListsAll = false;
    c.newestFirst = false;
    c.sortByTitleClick = false;
    c.codeMatch = common::TextMatch::Contains;
    return c;
}

std::optional<common::GoodsPick> TCommonQryForm::ask(RemoteData &remote, const QString &shopCode, QWidget *parent)
{
    return GoodsPicker::pick(remote, shopCode, tillConfig(), parent);
}

} // namespace leaf::till
