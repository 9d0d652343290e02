/*
 * Holds the office client's fixed function catalog and the main menu layout as static tables that
 * are built on the first call and kept until exit. Each catalog entry binds an action name to its
 * right tag, its group, its caption and the module whose window it opens. The menu layout names
 * entries only by their action name, so the two lists are tied together solely through those
 * names. Callers get references or pointers into the static lists, which stay valid for the
 * program's life.
 */
#include "ActionCatalog.h"

namespace leaf::core {

namespace {

// Group names stored as each entry's category. They are separate from the menu titles below, which
// use other wording and carry mnemonics.
const QString sysSetup = QStringLiteral("系统设置");
const QString baseInfo = QStringLiteral("基本信息");
const QString stock = QStringLiteral("进货管理");
const QString depot = QStringLiteral("库存管理");
const QString finance = QStringLiteral("财务管理");
const QString reports = QStringLiteral("报表中心");
const QString help = QStringLiteral("帮助");

// Builds an entry that gets a triggered handler. The tag is stored as given, so 0 or 255 leaves
// the function outside right control (rights::isControlled).
CatalogAction entry(const char *name, int tag, const QString &category, const QString &caption, ModuleId module)
{
    return CatalogAction{ QString::fromLatin1(name), tag, category, caption, module, true };
}

// Entries made here have tag 0, no category, no module and hasHandler false. They still become
// actions in TdmTea, but nothing is connected to their triggered signal.
CatalogAction unused(const char *name, const QString &caption)
{
    return CatalogAction{ QString::fromLatin1(name), 0, QString(), caption, ModuleId::None, false };
}

} // namespace

const QList<CatalogAction> &actionCatalog()
{
    using M = ModuleId;
    // A function-local static, so the list is built once, on first use, and its addresses never
    // change afterwards. catalogAction hands out pointers into it, and the list order, not the
    // tag, is the catalog order.
    static const QList<CatalogAction> catalog{
        entry("SysSetup", 1, sysSetup, QStringLiteral("公司信息设置"), M::UserMrg),
        entry("operator", 2, sysSetup, QStringLiteral("操作员设置"), M::UserMrg),
        entry("power", 3, sysSetup, QStringLiteral("权限组设置"), M::UserMrg),
        entry("changePwd", 4, sysSetup, QStringLiteral("修改密码"), M::UserMrg),
        entry("LockSystem", 5, sysSetup, QStringLiteral("临时锁定"), M::UserMrg),
        entry("ActionExit", 6, sysSetup, QStringLiteral("退出系统"), M::None),
        entry("showGoods", 7, baseInfo, QStringLiteral("商品信息"), M::BaseData),
        entry("showProvider", 8, baseInfo, QStringLiteral("供应商信息"), M::BaseData),
        entry("showCustomer", 9, baseInfo, QStringLiteral("会员信息"), M::BaseData),
        entry("showEmployee", 10, baseInfo, QStringLiteral("员工信息"), M::BaseData),
        entry("GoodsKind", 11, baseInfo, QStringLiteral("商品类别"), M::BaseData),
        entry("store", 12, baseInfo, QStringLiteral("分店设置"), M::BaseData),
        entry("card", 13, baseInfo, QStringLiteral("卡类型设置"), M::BaseData),
        entry("account", 14, baseInfo, QStringLiteral("帐户设置"), M::BaseData),
        entry("duty", 15, baseInfo, QStringLiteral("职务设置"), M::BaseData),
        entry("StockGoods", 16, stock, QStringLiteral("进货登记"), M::StockMrg),
        entry("RecedeGoods", 17, stock, QStringLiteral("进货退货"), M::StockMrg),
        entry("MoveGoods", 18, stock, QStringLiteral("分店调拨"), M::StockMrg),
        entry("TeaProcess", 19, depot, QStringLiteral("毛茶加工"), M::DepotMrg),
        entry("TeaPacking", 20, depot, QStringLiteral("茶叶包装"), M::DepotMrg),
        entry("TeaMix", 21, depot, QStringLiteral("茶叶混合"), M::DepotMrg),
        entry("CheckStore", 22, depot, QStringLiteral("库存盘点"), M::DepotMrg),
        entry("Bank", 23, finance, QStringLiteral("银行存取款"), M::AccMrg),
        entry("Cost", 24, finance, QStringLiteral("费用开支"), M::AccMrg),
        entry("Income", 25, finance, QStringLiteral("其他收入"), M::AccMrg),
        entry("GatherPay", 26, finance, QStringLiteral("应收应付单"), M::AccMrg),
        entry("AccList", 27, reports, QStringLiteral("帐户明细信息"), M::Report),
        entry("WastTam", 28, reports, QStringLiteral("转化、耗损率查询"), M::Report),
        entry("GoodsBack", 29, reports, QStringLiteral("进货退货查询"), M::Report),
        entry("GoodsIn", 30, reports, QStringLiteral("进货报表查询"), M::Report),
        entry("HSGoods", 31, reports, QStringLiteral("茶叶试泡查询"), M::Report),
        entry("TeaPack", 32, reports, QStringLiteral("茶叶包装报表"), M::Report),
        entry("SailBack", 33, reports, QStringLiteral("销售退货查询"), M::Report),
        entry("SailCost", 34, reports, QStringLiteral("销售明细利润"), M::Report),
        entry("SailReport", 35, reports, QStringLiteral("销售明细"), M::Report),
        entry("Songli", 36, reports, QStringLiteral("送礼查询"), M::Report),
        entry("TeaFixReport", 37, reports, QStringLiteral("茶叶加工报表"), M::Report),
        entry("TeaMixReport", 38, reports, QStringLiteral("茶叶混合报表"), M::Report),
        entry("PayA", 39, reports, QStringLiteral("记帐查询"), M::Report),
        entry("SailToTal", 40, reports, QStringLiteral("营业情况统计"), M::Report),
        entry("StockTotal", 41, reports, QStringLiteral("库存情况统计"), M::Report),
        entry("TeaMove", 42, reports, QStringLiteral("茶叶动向报表"), M::Report),
        entry("ActionHelp", 43, help, QStringLiteral("帮助主题"), M::None),
        entry("ActionService", 44, help, QStringLiteral("技术支持"), M::None),
        entry("ActionAbout", 45, help, QStringLiteral("关于.."), M::UserMrg),
        entry("TeaMoveTo", 46, reports, QStringLiteral("分店调拨查询"), M::Report),
        entry("UnitSet", 46, baseInfo, QStringLiteral("单位设置"), M::BaseData),
        entry("payment", 255, baseInfo, QStringLiteral("付款方式设置"), M::BaseData),
        entry("start", 255, sysSetup, QStringLiteral("启用初始化"), M::None),
        entry("CustomerReport", 0, reports, QStringLiteral("客户消费统计"), M::Report),
        entry("AccountReport", 0, reports, QStringLiteral("AccountReport"), M::Report),
        unused("backup", QStringLiteral("数据备份")),
        unused("revert", QStringLiteral("数据还原")),
        unused("query", QStringLiteral("查询")),
        unused("queryTea", QStringLiteral("查询茶叶")),
    };
    return catalog;
}

// Linear search by exact, case-sensitive name, where the first match wins. The returned pointer
// points into the static list and so stays valid until exit.
const CatalogAction *catalogAction(const QString &name)
{
    for (const CatalogAction &a : actionCatalog())
        if (a.name == name)
            return &a;
    return nullptr;
}

const QList<MenuLayout> &mainMenuLayout()
{
    // Splits on single blanks only, so doubled or leading blanks in a list would produce empty
    // names.
    const auto items = [](const char *list) { return QString::fromLatin1(list).split(QLatin1Char(' ')); };
    // Names here must match catalog names exactly, because createMenus silently drops any name it
    // cannot find. Some catalog actions, such as WastTam, StockTotal, payment and start, appear in
    // no menu.
    static const QList<MenuLayout> layout{
        { QStringLiteral("系统设置"), items("SysSetup operator power - changePwd - LockSystem ActionExit") },
        { QStringLiteral("基础资料(&B)"),
          items("showGoods showProvider showCustomer showEmployee - GoodsKind UnitSet store duty card - account") },
        { QStringLiteral("进货管理(&J)"), items("StockGoods MoveGoods RecedeGoods") },
        { QStringLiteral("库存管理(&K)"), items("TeaProcess TeaPacking TeaMix CheckStore") },
        { QStringLiteral("帐务管理(&C)"), items("Bank Cost Income GatherPay") },
        { QStringLiteral("统计报表(&P)"),
          items("SailReport SailCost PayA Songli HSGoods SailBack CustomerReport - GoodsIn GoodsBack TeaMoveTo - "
                "TeaFixReport TeaPack TeaMixReport TeaMove - SailToTal AccList") },
        { QStringLiteral("帮助(&H)"), items("ActionHelp ActionService ActionAbout") },
    };
    return layout;
}

} // namespace leaf::core
