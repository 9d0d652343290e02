// The till's login window offscreen against a real server: the server list
// file, the failure rule, the shop check, and the settings window.
#include "TillTestSupport.h"

#include "bill/TBill.h"
#include "common/CheckCode.h"
#include "common/Settings.h"
#include "connection/DmCon.h"
#include "login/LoginForm.h"
#include "login/ServerList.h"
#include "settings/SetForm.h"
#include "ui/MessageService.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace leaf;
using namespace leaf::test;
using namespace leaf::test::till;
using leaf::till::TdmCon;
using leaf::till::TLoginForm;

namespace {

// The fixture uses the suite's shared server and adds two operators to it. Each test gets a fresh
// temporary config directory, so the server list file and Config.ini start absent. Every message
// box goes to the scripted service, which records its texts instead of showing it.
class LoginTest : public TillServerTest {
protected:
    static void SetUpTestSuite()
    {
        TillServerTest::SetUpTestSuite();
        // An ASSERT that fails in the base SetUpTestSuite only returns from that function and
        // leaves s_admin null, so the inserts are skipped.
        if (!s_admin)
            return;
        // An operator of a shop that does not exist, one of a shop not in use.
        s_admin->exec(QStringLiteral("INSERT INTO ShopInfo (ShopId, ShopName, UseFlag) VALUES ('003', '城西分店', 0)"));
        // Both operators use the admin password and fifty zeros as RightEx. "nowhere" belongs to
        // shop 009, which has no ShopInfo row. "closed" belongs to the 003 row inserted just above
        // with UseFlag 0. TheOperatorsShopMustExistAndBeInUse depends on both.
        for (const auto &[code, name, shopCode] : { std::tuple{ "00901", "nowhere", "009" }, std::tuple{ "00301", "closed", "003" } })
            s_admin->exec(QStringLiteral("INSERT INTO Operator (OperCode, OperName, OperPwd, RightID, RightEx, UseFlag, ShopCode, Superior) "
                                         "VALUES (?, ?, ?, 2, ?, 1, ?, 0)"),
                          { QString::fromLatin1(code), QString::fromLatin1(name), common::MakeCheckCode(adminPassword()),
                            QString(50, u'0'), QString::fromLatin1(shopCode) });
    }
    // The config directory is set before any window or TdmCon reads settings. TearDown sets it
    // back before m_dir is destroyed along with the fixture.
    void SetUp() override { common::setConfigDir(m_dir.path()); }
    void TearDown() override { common::setConfigDir(QString()); }

    static QString address() { return s_server->address(); }

    // Types into the window and presses "登录".
    static void login(TLoginForm &form, const QString &address, const QString &user, const QString &password)
    {
        // setEditText is used so that an address not yet in the list can be entered.
        form.addressBox()->setEditText(address);
        form.userNameBox()->setText(user);
        form.passwordBox()->setText(password);
        // The test reads result(), focus and messages right after click(), so the login runs to
        // completion inside the click.
        form.loginButton()->click();
    }

    // Reads the saved list back through ServerList itself, as pairs of address and an int column.
    // The last address used holds 1 and every other address holds 0. A failed load is only a
    // non-fatal expectation, so the test continues with whatever rows the dataset has.
    QList<std::pair<QString, int>> savedList()
    {
        leaf::till::ServerList list(m_dir.path());
        EXPECT_TRUE(list.load());
        QList<std::pair<QString, int>> rows;
        ClientDataSet &ds = list.dataSet();
        for (int r = 0; r < ds.recordCount(); ++r)
            rows.append({ ds.valueAt(r, 0).toString(), ds.valueAt(r, 1).toInt() });
        return rows;
    }

    QTemporaryDir m_dir;
    // This member must stay declared before `scope`. Members are built in order of declaration, so
    // the scope is built after the service it refers to and destroyed before it.
    ui::ScriptedMessageService messages;
    ui::MessageServiceScope scope{ messages };
};

// The same TdmCon serves all three windows, so the bill and login data it holds after the first
// login are checked between windows.
TEST_F(LoginTest, FirstStartSavesTheServerAndASecondAddressBecomesTheLastUsed)
{
    TdmCon dm;
    {
        TLoginForm form(dm);
        EXPECT_EQ(form.addressBox()->count(), 0);
        login(form, address(), cashier, adminPassword());
        // If the login is refused, the streamed message texts show why.
        EXPECT_EQ(form.result(), QDialog::Accepted) << messages.texts().join(u',').toStdString();
    }
    EXPECT_EQ(savedList(), (QList<std::pair<QString, int>>{ { address(), 1 } }));
    ASSERT_NE(dm.bill(), nullptr);
    EXPECT_EQ(dm.bill()->context().shopCode, shop);
    EXPECT_EQ(dm.login().shopName, QStringLiteral("城东分店"));
    EXPECT_EQ(dm.login().operCode, QStringLiteral("00201"));
    EXPECT_EQ(dm.login().serverAddress, address());

    // Reaches the same server under another spelling of the address, so it becomes a second list
    // entry without needing a second server.
    const QString second = QStringLiteral("localhost:%1").arg(s_server->port());
    {
        TLoginForm form(dm);
        EXPECT_EQ(form.addressBox()->currentText(), address());
        login(form, second, cashier, adminPassword());
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    EXPECT_EQ(savedList(), (QList<std::pair<QString, int>>{ { address(), 0 }, { second, 1 } }));
    TLoginForm next(dm);
    EXPECT_EQ(next.addressBox()->count(), 2);
    EXPECT_EQ(next.addressBox()->currentText(), second);
}

// The failure count is kept in TdmCon and not in the window. Two failures in one window keep the
// window open and move focus to the box at fault. A third failure, in a new window on the same
// TdmCon, closes that window as Rejected.
TEST_F(LoginTest, ThreeFailedLoginsEndTheWindowAndTheCountOutlivesIt)
{
    TdmCon dm;
    TLoginForm form(dm);
    // The window is shown so that focusWidget() and isVisible() give real answers.
    form.show();
    login(form, address(), QStringLiteral("nobody"), adminPassword());
    EXPECT_EQ(form.focusWidget(), form.userNameBox());
    login(form, address(), cashier, QStringLiteral("wrong"));
    EXPECT_EQ(form.focusWidget(), form.passwordBox());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(messages.texts(), (QStringList{ QStringLiteral("此帐号不存在！"), QStringLiteral("密码不正确！") }));
    EXPECT_EQ(messages.messages().value(0).caption, QStringLiteral("提示"));

    // A shift change's login window counts on from there.
    TLoginForm shiftChange(dm);
    shiftChange.show();
    login(shiftChange, address(), cashier, QStringLiteral("wrong again"));
    EXPECT_FALSE(shiftChange.isVisible());
    EXPECT_EQ(shiftChange.result(), QDialog::Rejected);
    EXPECT_EQ(dm.bill(), nullptr);
}

// The cases are listed in the order the window checks its boxes. An address or user name of one
// space counts as missing, and so does an empty password. Port 1 on the loopback address stands
// for a server that does not answer, and that case puts focus back on the address box.
TEST_F(LoginTest, BoxesAreCheckedInOrderAndAnUnreachableServerKeepsTheWindow)
{
    TdmCon dm;
    TLoginForm form(dm);
    form.show();
    const struct { QString address, user, password, text; QWidget *focus; } cases[] = {
        { QStringLiteral(" "), cashier, adminPassword(), QStringLiteral("请输入服务器地址！"), form.addressBox() },
        { address(), QStringLiteral(" "), adminPassword(), QStringLiteral("请输入用户名！"), form.userNameBox() },
        { address(), cashier, QString(), QStringLiteral("请输入密码！"), form.passwordBox() },
        { QStringLiteral("127.0.0.1:1"), cashier, adminPassword(), QStringLiteral("请检查网络是否连接或者远程服务器是否启动!"),
          form.addressBox() },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        messages.clear();
        // Each case starts with focus on the same box, so the focus expectation depends only on
        // the case.
        form.userNameBox()->setFocus();
        login(form, c.address, c.user, c.password);
        EXPECT_EQ(messages.texts(), QStringList{ c.text });
        EXPECT_EQ(form.focusWidget(), c.focus);
        EXPECT_TRUE(form.isVisible());
    }
    // None of these refused attempts creates the server list file.
    EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("Config.cds"))));
}

TEST_F(LoginTest, TheOperatorsShopMustExistAndBeInUse)
{
    TdmCon dm;
    TLoginForm form(dm);
    form.show();
    login(form, address(), QStringLiteral("nowhere"), adminPassword());
    login(form, address(), QStringLiteral("closed"), adminPassword());
    EXPECT_EQ(messages.texts(), (QStringList{ QStringLiteral("管理员所属分店不存在！"), QStringLiteral("管理员所属分店未启用！") }));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.focusWidget(), form.userNameBox());
    EXPECT_EQ(dm.bill(), nullptr);
    // Problems with the shop are reported, but they do not count toward the three-failure limit.
    EXPECT_EQ(dm.loginFailures(), 0) << "the shop check is not a failed login";
}

// Keys are given in mixed case: ifstock=0 must make refusesShortStock() true, and IFPRICE=1 must
// make proposesPrice() true. The receipt header adds labels in front of the stored address and
// phone. The phone line shows its label even when no phone is set.
TEST_F(LoginTest, SettingsComeFromConfigIniAndTheSettingsWindowWritesTheReceiptHeader)
{
    QFile ini(m_dir.filePath(QStringLiteral("Config.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[config]\nifstock=0\nIFPRICE=1\nShopName=Tea\nAddParam=Lake Road 1\nOther=x\n");
    ini.close();

    TdmCon dm;
    EXPECT_TRUE(dm.settings().refusesShortStock());
    EXPECT_TRUE(dm.settings().proposesPrice());
    EXPECT_EQ(dm.receiptHeader().shopName, QStringLiteral("Tea"));
    EXPECT_EQ(dm.receiptHeader().addressLine, QStringLiteral("地址：Lake Road 1"));
    EXPECT_EQ(dm.receiptHeader().phoneLine, QStringLiteral("电话："));

    // The settings window starts from the loaded values. OK updates the receipt header in TdmCon
    // and writes the phone under AddParam2.
    leaf::till::TSetForm form(dm);
    form.show();
    EXPECT_EQ(form.addressBox()->text(), QStringLiteral("Lake Road 1"));
    form.shopNameBox()->setText(QStringLiteral("城东分店"));
    form.phoneBox()->setText(QStringLiteral("0571-88880002"));
    form.okButton()->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(dm.receiptHeader().shopName, QStringLiteral("城东分店"));
    EXPECT_EQ(dm.receiptHeader().phoneLine, QStringLiteral("电话：0571-88880002"));
    EXPECT_EQ(common::ReadString(QStringLiteral("Config"), QStringLiteral("AddParam2"), {}), QStringLiteral("0571-88880002"));
    EXPECT_EQ(common::ReadString(QStringLiteral("Config"), QStringLiteral("Other"), {}), QStringLiteral("x"));
}

} // namespace
