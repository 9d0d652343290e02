/*
 * Checks that the client's action catalog, its main-menu layout and the TdmTea data module agree
 * with the seeded Sys_Func rows and with how right strings enable actions. A right string holds
 * one character per tag, and a '1' at position tag - 1 grants that tag. rightsWith builds such
 * strings, and seedFunctionRows reads the seed JSON from under LEAF_SOURCE_DIR.
 */
#include "leafcore/ActionCatalog.h"
#include "leafcore/TdmTea.h"

#include "ui/MessageService.h"

#include <QAction>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace leaf;
using namespace leaf::core;

namespace {

QString rightsWith(std::initializer_list<int> granted)
{
    // Fifty '0' characters; rightsWith({ 2, 43 }) sets indexes 1 and 42 to '1'.
    QString s(50, QLatin1Char('0'));
    for (int tag : granted)
        s[tag - 1] = QLatin1Char('1');
    return s;
}

// The function catalog rows every database starts with.
QJsonArray seedFunctionRows()
{
    // If base.json cannot be opened, EXPECT records it and the parse of the empty data yields an
    // empty array. The caller's ASSERT then stops the test.
    QFile file(qEnvironmentVariable("LEAF_SOURCE_DIR") + QStringLiteral("/database/seed/base.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QJsonArray blocks = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("blocks")).toArray();
    for (const QJsonValue &b : blocks)
        if (b.toObject().value(QStringLiteral("table")).toString() == QLatin1String("Sys_Func"))
            return b.toObject().value(QStringLiteral("rows")).toArray();
    return {};
}

} // namespace

// The client's tags and captions must be the database's: the right strings
// the role window writes are read by the menu.
TEST(Catalog, AgreesWithTheDatabaseFunctionCatalog)
{
    const QJsonArray rows = seedFunctionRows();
    ASSERT_FALSE(rows.isEmpty());
    int functions = 0;
    for (const QJsonValue &v : rows) {
        // Column 4 (MenuText) is the action's name in the client catalog, column 2 its caption and
        // column 3 its category. Group rows, with tag 0, are skipped.
        const QJsonArray row = v.toArray();   // FuncID, FuncTag, FuncName, FuncDesc, MenuText, UseFlag
        const int tag = row.at(1).toInt();
        if (tag == 0)
            continue;
        ++functions;
        const QString name = row.at(4).toString();
        const CatalogAction *a = catalogAction(name);
        ASSERT_NE(a, nullptr) << name.toStdString();
        EXPECT_EQ(a->tag, tag) << name.toStdString();
        EXPECT_EQ(a->caption, row.at(2).toString()) << name.toStdString();
        EXPECT_EQ(a->category, row.at(3).toString()) << name.toStdString();
    }
    // Every action a right controls has its row in the database catalog.
    int controlled = 0;
    // Counts the client actions whose tag is a right (1 to 50). Every function row already matched
    // an action above, so an equal count leaves no right-controlled action without a row.
    for (const CatalogAction &a : actionCatalog())
        if (a.tag >= 1 && a.tag <= 50)
            ++controlled;
    EXPECT_EQ(controlled, functions);
}

TEST(Catalog, MenuShowsEveryHandledActionButTheHiddenOnes)
{
    QSet<QString> inMenu;
    // "-" entries are separators. Every other item must name an action that has a handler and must
    // appear only once across all menus.
    for (const MenuLayout &menu : mainMenuLayout())
        for (const QString &item : menu.items)
            if (item != QLatin1String("-")) {
                const CatalogAction *a = catalogAction(item);
                ASSERT_NE(a, nullptr) << item.toStdString();
                EXPECT_TRUE(a->hasHandler) << item.toStdString();
                EXPECT_FALSE(inMenu.contains(item)) << item.toStdString();
                inMenu.insert(item);
            }
    // These handled actions must be absent from the menu. Every other handled action must appear,
    // and no action without a handler may appear.
    const QSet<QString> hidden{ QStringLiteral("payment"), QStringLiteral("start"), QStringLiteral("WastTam"),
                                QStringLiteral("StockTotal"), QStringLiteral("AccountReport") };
    for (const CatalogAction &a : actionCatalog()) {
        const bool shown = a.hasHandler && !hidden.contains(a.name);
        EXPECT_EQ(inMenu.contains(a.name), shown) << a.name.toStdString();
    }
}

TEST(Catalog, DataModuleBuildsActionsAndMenus)
{
    TdmTea dm;
    // The module holds one QAction per catalog entry.
    ASSERT_EQ(dm.ActionList1().size(), actionCatalog().size());
    QAction *goods = dm.action(QStringLiteral("StockGoods"));
    ASSERT_NE(goods, nullptr);
    EXPECT_EQ(goods->text(), QStringLiteral("进货登记"));
    EXPECT_EQ(TdmTea::actionTag(goods), 16);
    EXPECT_EQ(goods->property("category").toString(), QStringLiteral("进货管理"));

    const QList<QMenu *> menus = dm.MainMenu1();
    ASSERT_EQ(menus.size(), 7);
    EXPECT_EQ(menus.at(1)->title(), QStringLiteral("基础资料(&B)"));
    QStringList items;
    for (QAction *a : menus.at(0)->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    // The first menu's actions, in order, with separators written as "-".
    EXPECT_EQ(items.join(u'|'), QStringLiteral("公司信息设置|操作员设置|权限组设置|-|修改密码|-|临时锁定|退出系统"));
}

TEST(Catalog, RightStringTrimsTheMenu)
{
    TdmTea dm;
    // Grants tags 2, 3, 10 and 43 only.
    dm.applyRights(rightsWith({ 2, 3, 10, 43 }));
    struct Case { const char *action; bool enabled; };
    const Case cases[] = {
        { "operator", true }, { "power", true }, { "showEmployee", true }, { "ActionHelp", true },
        { "SysSetup", false }, { "StockGoods", false }, { "ActionExit", false }, { "ActionAbout", false },
        // Tags 0 and 255 are never disabled by rights.
        { "payment", true }, { "start", true }, { "CustomerReport", true }, { "AccountReport", true },
        // Tag 46 is shared.
        { "TeaMoveTo", false }, { "UnitSet", false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(dm.action(QString::fromLatin1(c.action))->isEnabled(), c.enabled) << c.action;

    dm.applyRights(rightsWith({ 46 }));
    EXPECT_TRUE(dm.action(QStringLiteral("TeaMoveTo"))->isEnabled());
    EXPECT_TRUE(dm.action(QStringLiteral("UnitSet"))->isEnabled());
    EXPECT_FALSE(dm.action(QStringLiteral("operator"))->isEnabled());

    // A short string grants nothing beyond its end.
    dm.applyRights(QStringLiteral("1"));
    EXPECT_TRUE(dm.action(QStringLiteral("SysSetup"))->isEnabled());
    EXPECT_FALSE(dm.action(QStringLiteral("operator"))->isEnabled());
}

TEST(Catalog, ConnectingToNoServerShowsTheAddressAsTyped)
{
    ui::ScriptedMessageService messages;
    ui::MessageServiceScope scope(messages);
    TdmTea dm;
    // An empty host and an unreachable port each give exactly one message. The host is inserted as
    // typed, even when it is empty.
    for (const QString &host : { QString(), QStringLiteral("127.0.0.1:1") }) {
        messages.clear();
        EXPECT_FALSE(dm.ConnectAppServer(host));
        EXPECT_EQ(messages.texts(),
                  QStringList{ QStringLiteral("无法与主机：") + host + QStringLiteral(" 建立连接，主机可能未启动或网络故障！") });
    }
}
