/*
 * Tests the login window, the saved server list, the main window and the start-up check of the
 * office shell against the shared demo server. Each login test builds a TLoginForm, fills the
 * address, name and password through fill, clicks btnLogin, then checks the scripted messages, the
 * dialog result, the global login state and the saved server list. Each test starts with an empty
 * config folder, so no server list exists until a test writes one. Forms created one after another
 * share the fixture's data module, so a later form sees the connection an earlier one left behind.
 */
#include "OfficeTestSupport.h"

#include "ServerList.h"
#include "TLoginForm.h"
#include "TMainForm.h"

#include "common/CheckCode.h"
#include "dataset/ClientDataSet.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenuBar>

using namespace leaf;
using namespace leaf::test;
using shell::ServerList;
using shell::TLoginForm;

namespace {

class ShellTest : public OfficeTest {
protected:
    void fill(TLoginForm &form, const QString &address, const QString &name, const QString &password)
    {
        child<QComboBox>(form, "cmbAppName")->setEditText(address);
        child<QLineEdit>(form, "edtLogName")->setText(name);
        child<QLineEdit>(form, "edtPassWord")->setText(password);
    }

    // The records of Config.cds: address and id.
    QList<QPair<QString, int>> savedServers()
    {
        // Loads the list file from the test's config folder; the id column is the mark, and 1
        // marks the current server.
        ClientDataSet list;
        list.loadFromFile(ServerList::defaultFileName());
        QList<QPair<QString, int>> result;
        for (list.first(); !list.eof(); list.next())
            result.append({ list.fieldValue(QStringLiteral("AppServerIP")).toString(),
                            int(list.fieldByName(QStringLiteral("id")).asInteger()) });
        return result;
    }

    // Reaches the same server under a different address string, so the list gains a second entry
    // instead of updating the first.
    QString localhostAddress() { return QStringLiteral("localhost:%1").arg(server().port()); }
};

TEST_F(ShellTest, LoginChecksTheFieldsInOrder)
{
    TLoginForm form;
    form.show();
    EXPECT_EQ(child<QComboBox>(form, "cmbAppName")->count(), 0);   // first start: no list
    EXPECT_TRUE(messages().texts().isEmpty());                   // and nothing to connect to yet

    struct Step { const char *address; const char *name; const char *password; const char *message; };
    // Fields are checked in order: address, then name, then password. Each row fills the earlier
    // fields validly, so only the field under test fails, and blanks alone count as empty.
    const Step steps[] = {
        { "", "Admin", "x", "请输入服务器地址！" },
        { "  ", "Admin", "x", "请输入服务器地址！" },
        { "127.0.0.1:1", "", "x", "请输入用户名！" },
        { "127.0.0.1:1", "Admin", " ", "请输入密码！" },
    };
    for (const Step &s : steps) {
        messages().clear();
        fill(form, QString::fromUtf8(s.address), QString::fromUtf8(s.name), QString::fromUtf8(s.password));
        click(form, "btnLogin");
        ASSERT_EQ(messages().messages().size(), 1) << s.message;
        EXPECT_EQ(messages().messages().at(0).caption, QStringLiteral("提示"));
        EXPECT_EQ(messages().texts().at(0), QString::fromUtf8(s.message));
        EXPECT_TRUE(form.isVisible());
    }
    // Failed field checks are not counted as login attempts.
    EXPECT_EQ(form.failedAttempts(), 0);
}

TEST_F(ShellTest, ThreeFailedAttemptsEndTheLogin)
{
    TLoginForm form;
    form.show();
    // Three different failures (unknown user, then two wrong passwords) all count; after the
    // third, the form closes as Rejected.
    const struct { const char *name; const char *password; const char *message; } attempts[] = {
        { "nosuchuser", "x", "此帐号不存在！" },
        { "Admin", "wrong", "密码不正确！" },
        { "shouyin", "wrong", "密码不正确！" },
    };
    for (int i = 0; i < 3; ++i) {
        messages().clear();
        fill(form, server().address(), QString::fromUtf8(attempts[i].name), QString::fromUtf8(attempts[i].password));
        click(form, "btnLogin");
        ASSERT_EQ(messages().messages().size(), 1);
        EXPECT_EQ(messages().messages().at(0).kind, ui::MessageKind::Error);
        EXPECT_EQ(messages().texts().at(0), QString::fromUtf8(attempts[i].message));
        // The form stays visible after attempts 0 and 1 and hides after attempt 2.
        EXPECT_EQ(form.isVisible(), i < 2) << i;
    }
    EXPECT_EQ(form.result(), QDialog::Rejected);
    // A failed login saves no server list and leaves the login state empty.
    EXPECT_FALSE(QFileInfo::exists(ServerList::defaultFileName()));
    EXPECT_TRUE(common::loginState().GlbUserCode.isEmpty());
}

TEST_F(ShellTest, OperatorWithoutRoleIsTurnedAwayAtOnce)
{
    // The database is shared by the whole program, so leftovers from earlier runs are removed
    // before the insert.
    admin().exec(QStringLiteral("DELETE FROM Operator WHERE OperCode = '99901'"));
    // The password is stored as its MakeCheckCode digest, the form in which operators are kept.
    // The test expects RightID 999 to give no usable role.
    admin().exec(QStringLiteral("INSERT INTO Operator (OperCode, OperName, OperPwd, RightID, RightEx, UseFlag, ShopCode, Superior) "
                                "VALUES ('99901', 'roleless', ?, 999, '', 1, '001', 0)"),
                 { common::MakeCheckCode(QStringLiteral("pw")) });
    TLoginForm form;
    form.show();
    fill(form, server().address(), QStringLiteral("roleless"), QStringLiteral("pw"));
    click(form, "btnLogin");
    EXPECT_EQ(messages().texts(), QStringList{ QStringLiteral("获取用户权限失效！") });
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
    // Removes the test operator again so later tests see the database as the server set it up.
    admin().exec(QStringLiteral("DELETE FROM Operator WHERE OperCode = '99901'"));
}

TEST_F(ShellTest, SuccessfulLoginsRememberTheServers)
{
    {
        TLoginForm form;
        form.show();
        // Blanks around the name and the password are not sent.
        fill(form, QStringLiteral(" ") + server().address(), QStringLiteral(" Admin "),
             QStringLiteral("  ") + adminPassword() + QStringLiteral(" "));
        click(form, "btnLogin");
        ASSERT_EQ(form.result(), QDialog::Accepted) << messages().texts().join(u'/').toStdString();
        const common::LoginState &s = common::loginState();
        EXPECT_EQ(s.GlbUserCode, QStringLiteral("00101"));
        EXPECT_EQ(s.GlbShopCode, QStringLiteral("001"));
        EXPECT_EQ(s.GlbShopName, QStringLiteral("总店"));
        EXPECT_EQ(s.GlbSuperior, 1);
        EXPECT_EQ(s.GlbLogName, QStringLiteral("Admin"));
        EXPECT_EQ(s.GlbLogPwd, adminPassword());
        EXPECT_EQ(s.GlbServerIP, server().address());
        // Admin's rights picture has all 50 positions set.
        EXPECT_EQ(s.GlbRightPic, QString(50, u'1'));
        // The first successful login writes one entry marked 1.
        EXPECT_EQ(savedServers(), (QList<QPair<QString, int>>{ { server().address(), 1 } }));
    }
    {
        // The next start offers that address; a login elsewhere moves the mark.
        TLoginForm form;
        auto *list = child<QComboBox>(form, "cmbAppName");
        EXPECT_EQ(list->currentText(), server().address());
        // The second form connects at construction to the marked address, before it is shown.
        EXPECT_TRUE(dm().skcTea().isConnected());
        form.show();
        fill(form, localhostAddress(), QStringLiteral("Admin"), adminPassword());
        click(form, "btnLogin");
        ASSERT_EQ(form.result(), QDialog::Accepted) << messages().texts().join(u'/').toStdString();
        EXPECT_EQ(dm().connectedAddress(), localhostAddress());
        // Logging in at the new address clears the old mark to 0 and marks the new entry 1.
        EXPECT_EQ(savedServers(), (QList<QPair<QString, int>>{ { server().address(), 0 }, { localhostAddress(), 1 } }));
    }
    {
        TLoginForm form;
        EXPECT_EQ(child<QComboBox>(form, "cmbAppName")->count(), 2);
        // The third form offers both entries and selects the one marked last.
        EXPECT_EQ(child<QComboBox>(form, "cmbAppName")->currentText(), localhostAddress());
    }
}

TEST_F(ShellTest, AddressGivenAtStartIsOfferedUntilAServerWasUsed)
{
    {
        // The start address is used while no list exists, and the form connects to it at once.
        TLoginForm form({}, server().address());
        EXPECT_EQ(child<QComboBox>(form, "cmbAppName")->currentText(), server().address());
        EXPECT_EQ(dm().connectedAddress(), server().address());   // connected at opening
        form.show();
        fill(form, localhostAddress(), QStringLiteral("Admin"), adminPassword());
        click(form, "btnLogin");
        ASSERT_EQ(form.result(), QDialog::Accepted);
    }
    TLoginForm form({}, server().address());
    // Once a login has saved a list, its marked address wins over the start address.
    EXPECT_EQ(child<QComboBox>(form, "cmbAppName")->currentText(), localhostAddress());
}

TEST_F(ShellTest, AListWithoutMarkSelectsItsFirstAddress)
{
    ClientDataSet list;
    list.defineField(QStringLiteral("AppServerIP"), FieldType::Text);
    list.defineField(QStringLiteral("id"), FieldType::Integer);
    list.createDataSet();
    // The first address has blanks that loading trims, and neither row is marked, so the first row
    // becomes current.
    for (const QString &a : { QStringLiteral(" 10.0.0.9 "), QStringLiteral("10.0.0.8") }) {
        list.append();
        list.setFieldValue(QStringLiteral("AppServerIP"), a);
        list.setFieldValue(QStringLiteral("id"), 0);
        list.post();
    }
    list.saveToFile(ServerList::defaultFileName());
    ServerList servers;
    ASSERT_TRUE(servers.load());
    EXPECT_EQ(servers.addresses(), (QStringList{ QStringLiteral("10.0.0.9"), QStringLiteral("10.0.0.8") }));
    EXPECT_EQ(servers.currentAddress(), QStringLiteral("10.0.0.9"));
}

TEST_F(ShellTest, RightsOfTheOperatorTrimTheMainMenu)
{
    TLoginForm form;
    form.show();
    // shouyin uses the same password as Admin in the demo data.
    fill(form, server().address(), QStringLiteral("shouyin"), adminPassword());
    click(form, "btnLogin");
    ASSERT_EQ(form.result(), QDialog::Accepted) << messages().texts().join(u'/').toStdString();
    // The cashier's role: 00011100100000000000000000000000000000000011100000.
    shell::TMainForm main;
    // The test expects the menu bar to keep 7 top-level actions for this role.
    EXPECT_EQ(main.menuBar()->actions().size(), 7);
    struct Case { const char *action; bool enabled; };
    const Case cases[] = {
        { "changePwd", true }, { "LockSystem", true }, { "ActionExit", true }, { "showCustomer", true },
        { "ActionHelp", true }, { "ActionService", true }, { "ActionAbout", true },
        { "StockGoods", false }, { "operator", false }, { "showEmployee", false }, { "UnitSet", false },
        { "TeaMoveTo", false }, { "start", true }, { "payment", true },
    };
    // The rights applied at login decide which actions the data module enables.
    for (const Case &c : cases)
        EXPECT_EQ(dm().action(QString::fromLatin1(c.action))->isEnabled(), c.enabled) << c.action;
}

TEST_F(ShellTest, ClosingTheMainWindowAsksAndLogsOut)
{
    logIn(QStringLiteral("Admin"));
    shell::TMainForm main;
    main.show();
    // The child window is registered with the data module; QPointer tracks whether it gets
    // deleted.
    auto *child = new QWidget;
    dm().addChildWindow(child);
    QPointer<QWidget> watch(child);

    // Answering No keeps the window open, the child alive and the program running.
    messages().queueAnswer(QMessageBox::No);
    main.close();
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(watch);
    EXPECT_EQ(quits(), 0);

    messages().queueAnswer(QMessageBox::Yes);
    main.close();
    EXPECT_FALSE(main.isVisible());
    EXPECT_EQ(quits(), 1);
    // Children are deleted through posted DeferredDelete events, so they must be sent before the
    // QPointer can turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(watch);
    EXPECT_EQ(messages().texts(), (QStringList{ QStringLiteral("确定退出系统？"), QStringLiteral("确定退出系统？") }));
}

// startExecute first asks for confirmation; No ends the check with false before anything else is
// tested.
TEST_F(ShellTest, StartUpCheckStopsAtTheFirstMissingPiece)
{
    logIn(QStringLiteral("Admin"));
    messages().queueAnswer(QMessageBox::No);
    EXPECT_FALSE(dm().startExecute());
    EXPECT_EQ(messages().texts(), QStringList{ QStringLiteral("确定初始化完毕？") });

    messages().clear();
    messages().queueAnswer(QMessageBox::Yes);
    EXPECT_TRUE(dm().startExecute());

    // A shop without accounts of its own, while other shops have some.
    messages().clear();
    // Switching the login state to shop 003 makes the account check fail after the confirmation.
    common::loginState().GlbShopCode = QStringLiteral("003");
    messages().queueAnswer(QMessageBox::Yes);
    EXPECT_FALSE(dm().startExecute());
    EXPECT_EQ(messages().texts(), (QStringList{ QStringLiteral("确定初始化完毕？"), QStringLiteral("请设置帐户信息！") }));
}

} // namespace
