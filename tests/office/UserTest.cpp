/*
 * Drives the role window (TRoleForm) and the operator window (TOperatorForm) of the user plug-in
 * as Admin, checking both the widgets and the rows written to OperRight and Operator. SetUp logs
 * in and calls CreateUserMrg before any window opens. withWindow registers a scripted handler for
 * the window's dialog class, calls the data module's open method and runs the test body inside
 * that handler while the window is shown, returning Rejected as its result. Pop-ups opened from
 * the window are answered the same way, by handlers queued with dialogs().expect before the click
 * that opens them. The grid shows rights as rows of functions or groups with a check box in column
 * 2; they are stored as 50-character strings of '0' and '1'.
 */
#include "OfficeTestSupport.h"

#include "common/CheckCode.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>

using namespace leaf;
using namespace leaf::test;

namespace {

// Drives the role and operator windows of Leafuser through the plug-in,
// as the menu opens them.
class UserTest : public OfficeTest {
protected:
    void SetUp() override
    {
        OfficeTest::SetUp();
        // A fatal failure in the base SetUp means no server or data module exists, so logging in
        // would dereference null.
        if (HasFatalFailure())
            return;
        logIn(QStringLiteral("Admin"));
        dm().CreateUserMrg();
    }

    // Opens the window of the action and runs `body` while it is shown.
    void withWindow(const char *dialogClass, void (core::TdmTea::*open)(QObject *), const std::function<void(QDialog &)> &body)
    {
        // Records that the handler ran, which proves the window was opened through the dialog
        // service.
        bool ran = false;
        dialogs().expect(QString::fromLatin1(dialogClass), [&](QDialog &form) {
            ran = true;
            body(form);
            return int(QDialog::Rejected);
        });
        (dm().*open)(nullptr);
        EXPECT_TRUE(ran) << dialogClass;
        // unexpected() lists dialogs opened with no handler queued; it must stay empty.
        EXPECT_TRUE(dialogs().unexpected().isEmpty()) << dialogs().unexpected().join(u',').toStdString();
    }
    void withRoleWindow(const std::function<void(QDialog &)> &body) { withWindow("TRoleForm", &core::TdmTea::powerExecute, body); }
    void withOperatorWindow(const std::function<void(QDialog &)> &body)
    {
        withWindow("TOperatorForm", &core::TdmTea::operatorExecute, body);
    }

    static QTreeWidget &tree(QDialog &form) { return *form.findChild<QTreeWidget *>(QStringLiteral("tvUsers")); }
    static QAbstractItemModel &grid(QDialog &form) { return *form.findChild<QTableView *>(QStringLiteral("grdRights"))->model(); }

    static QTreeWidgetItem *node(QDialog &form, const QString &label)
    {
        // Searches every level of the tree for an exact label and takes the first match, or null
        // when none exists.
        const auto found = tree(form).findItems(label, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    static bool select(QDialog &form, const QString &label)
    {
        QTreeWidgetItem *item = node(form, label);
        if (item)
            tree(form).setCurrentItem(item);
        // The item pointer converts to bool: true only when the label was found and selected.
        return item;
    }

    // The grid row of a function (its name) or of a group (its name, no function).
    static int row(QDialog &form, const QString &name)
    {
        QAbstractItemModel &m = grid(form);
        for (int r = 0; r < m.rowCount(); ++r) {
            const QString function = m.index(r, 1).data().toString();
            if (function == name || (function.isEmpty() && m.index(r, 0).data().toString() == name))
                return r;
        }
        return -1;
    }
    static bool checked(QDialog &form, const QString &name)
    {
        const int r = row(form, name);
        EXPECT_GE(r, 0) << name.toStdString();
        // With r of -1 the index is invalid, its data converts to 0, and the result is false
        // rather than a crash.
        return grid(form).index(r, 2).data(Qt::CheckStateRole).toInt() == Qt::Checked;
    }
    static bool toggle(QDialog &form, const QString &name)
    {
        const int r = row(form, name);
        EXPECT_GE(r, 0) << name.toStdString();
        const bool now = checked(form, name);
        // Returns whether the model accepted the change; outside edit mode it refuses, which the
        // group test checks.
        return grid(form).setData(grid(form).index(r, 2), now ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }

    static void trigger(QDialog &form, const char *action)
    {
        // Fires a context-menu action, which the tests use as an alternative to the buttons.
        form.findChild<QAction *>(QString::fromLatin1(action))->trigger();
    }

    // Answers the role dialog with a name and a description.
    void answerRoleDialog(const QString &name, const QString &description)
    {
        // The handler runs later, when the role dialog opens, so it captures name and description
        // by value.
        dialogs().expect(QStringLiteral("TRoleOperForm"), [name, description](QDialog &d) {
            d.findChild<QLineEdit *>(QStringLiteral("edtName"))->setText(name);
            d.findChild<QLineEdit *>(QStringLiteral("edtDesc"))->setText(description);
            click(d, "btnOK");
            // The dialog's result after btnOK becomes the value returned from its exec.
            return d.result();
        });
    }

    void addRole(QDialog &form, const QString &name)
    {
        // New roles are added only under the root node 用户组.
        ASSERT_TRUE(select(form, QStringLiteral("用户组")));
        answerRoleDialog(name, QStringLiteral("测试用"));
        click(form, "btnAdd");
    }

    QString storedRights(const QString &roleName)
    {
        return scalar(QStringLiteral("select RightPic from OperRight where RightName = ?"), { roleName }).toString();
    }
};

TEST_F(UserTest, NewRoleIsInsertedOnceAndThenUpdated)
{
    const QString name = QStringLiteral("测试组-保存");
    withRoleWindow([&](QDialog &form) {
        // Adding needs the root; on a role it does nothing.
        ASSERT_TRUE(select(form, QStringLiteral("系统管理员")));
        click(form, "btnAdd");
        // Only the role window itself has opened: btnAdd on a role opened no TRoleOperForm.
        EXPECT_TRUE(dialogs().opened().size() == 1);

        addRole(form, name);
        ASSERT_EQ(tree(form).currentItem()->text(0), name);
        EXPECT_FALSE(tree(form).isEnabled());   // edit mode
        EXPECT_TRUE(child<QPushButton>(form, "btnSave")->isEnabled());
        EXPECT_FALSE(child<QPushButton>(form, "btnAdd")->isEnabled());
        EXPECT_FALSE(checked(form, QStringLiteral("员工信息")));
        ASSERT_TRUE(toggle(form, QStringLiteral("员工信息")));
        ASSERT_TRUE(toggle(form, QStringLiteral("进货登记")));
        click(form, "btnSave");
        EXPECT_EQ(messages().texts(), QStringList{ QStringLiteral("保存成功！") });
        EXPECT_TRUE(tree(form).isEnabled());

        // The demo roles hold ids 1 to 3 (operators added under 收银员 and 店长 below get 2 and 3), so
        // a new role must come after them.
        const QVariant id = scalar(QStringLiteral("select RightID from OperRight where RightName = ?"), { name });
        ASSERT_TRUE(id.isValid());
        EXPECT_GT(id.toInt(), 3);
        // Toggling 员工信息 sets position 9 and 进货登记 sets position 15, so only those two positions are
        // '1'.
        QString expected(50, u'0');
        expected[9] = u'1';
        expected[15] = u'1';
        EXPECT_EQ(storedRights(name), expected);

        // The second save updates the same row.
        click(form, "btnMod");
        ASSERT_TRUE(toggle(form, QStringLiteral("进货登记")));
        click(form, "btnSave");
        expected[15] = u'0';
        // One row with an unchanged id shows that the second save updated the role instead of
        // inserting it.
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from OperRight where RightName = ?"), { name }).toInt(), 1);
        EXPECT_EQ(scalar(QStringLiteral("select RightID from OperRight where RightName = ?"), { name }), id);
        EXPECT_EQ(storedRights(name), expected);

        // The pop-up's change renames the role and saves with the rights.
        answerRoleDialog(name + QStringLiteral("2"), QStringLiteral("新描述"));
        trigger(form, "actModify");
        click(form, "btnSave");
        EXPECT_EQ(scalar(QStringLiteral("select ReMark from OperRight where RightID = ?"), { id }).toString(),
                  QStringLiteral("新描述"));
        EXPECT_EQ(scalar(QStringLiteral("select RightName from OperRight where RightID = ?"), { id }).toString(),
                  name + QStringLiteral("2"));
    });
}

TEST_F(UserTest, RoleDialogNeedsAName)
{
    withRoleWindow([&](QDialog &form) {
        ASSERT_TRUE(select(form, QStringLiteral("用户组")));
        // Captures by reference, which holds because the handler runs inside this lambda during
        // the click below.
        dialogs().expect(QStringLiteral("TRoleOperForm"), [&](QDialog &d) {
            d.findChild<QLineEdit *>(QStringLiteral("edtName"))->setText(QStringLiteral("  "));
            click(d, "btnOK");
            // A name of only blanks is refused with a message, and the dialog stays open until
            // Cancel.
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(messages().texts(), QStringList{ QStringLiteral("请输入用户组名！") });
            click(d, "btnCancel");
            return d.result();
        });
        const int before = tree(form).topLevelItem(0)->childCount();
        click(form, "btnAdd");
        // Cancelling adds no child under the root and does not enter edit mode.
        EXPECT_EQ(tree(form).topLevelItem(0)->childCount(), before);
        EXPECT_TRUE(tree(form).isEnabled());
    });
}

TEST_F(UserTest, GroupBoxFollowsItsFunctionsAndFlipsThem)
{
    const QString name = QStringLiteral("测试组-分组");
    withRoleWindow([&](QDialog &form) {
        // The manager's role: all but "系统设置" positions 2 and 3.
        ASSERT_TRUE(select(form, QStringLiteral("店长")));
        EXPECT_FALSE(checked(form, QStringLiteral("系统设置")));
        EXPECT_TRUE(checked(form, QStringLiteral("公司信息设置")));
        EXPECT_FALSE(checked(form, QStringLiteral("操作员设置")));
        EXPECT_TRUE(checked(form, QStringLiteral("基本信息")));
        EXPECT_TRUE(checked(form, QStringLiteral("单位设置")));   // tag 46
        // Boxes do not change while browsing.
        EXPECT_FALSE(toggle(form, QStringLiteral("操作员设置")));

        addRole(form, name);
        // The new role starts empty, so flipping the group checks all four of its functions.
        ASSERT_TRUE(toggle(form, QStringLiteral("基本信息")));   // the group flips all its functions
        for (const char *f : { "商品信息", "员工信息", "职务设置", "单位设置" })
            EXPECT_TRUE(checked(form, QString::fromUtf8(f))) << f;
        EXPECT_FALSE(checked(form, QStringLiteral("进货登记")));
        // 员工信息 is now off and the other three are on; flipping the group inverts each one, leaving
        // only 员工信息 on.
        ASSERT_TRUE(toggle(form, QStringLiteral("员工信息")));
        ASSERT_TRUE(toggle(form, QStringLiteral("基本信息")));   // flips, not sets
        EXPECT_TRUE(checked(form, QStringLiteral("员工信息")));
        EXPECT_FALSE(checked(form, QStringLiteral("商品信息")));
        // The group flip turns 员工信息 off and the other three on; the next toggle turns 员工信息 back
        // on, so all four are saved checked.
        ASSERT_TRUE(toggle(form, QStringLiteral("基本信息")));
        ASSERT_TRUE(toggle(form, QStringLiteral("员工信息")));
        click(form, "btnSave");

        // Selecting another role and then this one reloads the boxes from the store.
        ASSERT_TRUE(select(form, QStringLiteral("店长")));
        ASSERT_TRUE(select(form, name));
        // A group box shows checked when all of its functions are checked.
        EXPECT_TRUE(checked(form, QStringLiteral("基本信息")));
        EXPECT_FALSE(checked(form, QStringLiteral("帮助")));

        click(form, "btnMod");
        // Clearing one function clears the group box, while the others stay checked.
        ASSERT_TRUE(toggle(form, QStringLiteral("商品信息")));
        click(form, "btnSave");
        ASSERT_TRUE(select(form, QStringLiteral("店长")));
        ASSERT_TRUE(select(form, name));
        EXPECT_FALSE(checked(form, QStringLiteral("基本信息")));
        EXPECT_TRUE(checked(form, QStringLiteral("员工信息")));

        // Undo leaves edit mode without touching the store.
        click(form, "btnMod");
        ASSERT_TRUE(toggle(form, QStringLiteral("员工信息")));
        click(form, "btnUndo");
        EXPECT_TRUE(tree(form).isEnabled());
        // Position 9 (员工信息) is still '1' because undo saved nothing.
        EXPECT_EQ(storedRights(name).at(9), u'1');
    });
}

TEST_F(UserTest, RolesThatMayNotBeDeleted)
{
    // Role 950 is used only by an operator with UseFlag 0, and role 951 by no one.
    admin().exec(QStringLiteral("DELETE FROM Operator WHERE OperCode = '99950'"));
    admin().exec(QStringLiteral("DELETE FROM OperRight WHERE RightID IN (950, 951)"));
    admin().exec(QStringLiteral("INSERT INTO OperRight (RightID, RightName, RightPic) VALUES (950, '旧角色', ?)"), { QString(50, u'0') });
    admin().exec(QStringLiteral("INSERT INTO OperRight (RightID, RightName, RightPic) VALUES (951, '空角色', ?)"), { QString(50, u'0') });
    admin().exec(QStringLiteral("INSERT INTO Operator (OperCode, OperName, RightID, UseFlag, ShopCode, Superior) "
                                "VALUES ('99950', 'gone950', 950, 0, '001', 0)"));
    withRoleWindow([&](QDialog &form) {
        struct Case { const char *role; const char *message; };
        const Case cases[] = {
            { "系统管理员", "该权限组是系统默认的无法删除！" },
            { "旧角色", "该权限组中还有操作员，请先将其删除！" },   // only a deleted operator left
        };
        for (const Case &c : cases) {
            messages().clear();
            ASSERT_TRUE(select(form, QString::fromUtf8(c.role)));
            click(form, "btnDel");
            EXPECT_EQ(messages().texts(), QStringList{ QString::fromUtf8(c.message) }) << c.role;
            EXPECT_NE(node(form, QString::fromUtf8(c.role)), nullptr);
        }
        // The row with RightID 1 is still there after the refused deletions.
        EXPECT_TRUE(scalar(QStringLiteral("select RightID from OperRight where RightID = 1")).isValid());

        // A free role goes after the question, not before.
        messages().clear();
        ASSERT_TRUE(select(form, QStringLiteral("空角色")));
        // Cancel at the question keeps the role; btnDel and actDelete both ask before deleting.
        messages().queueAnswer(QMessageBox::Cancel);
        click(form, "btnDel");
        EXPECT_NE(node(form, QStringLiteral("空角色")), nullptr);
        messages().queueAnswer(QMessageBox::Ok);
        trigger(form, "actDelete");
        EXPECT_EQ(node(form, QStringLiteral("空角色")), nullptr);
        EXPECT_EQ(messages().texts(), (QStringList{ QStringLiteral("你确定删除此角色吗？"), QStringLiteral("你确定删除此角色吗？"),
                                                    QStringLiteral("你已成功删除此角色！") }));
        // A confirmed deletion removes the OperRight row itself.
        EXPECT_FALSE(scalar(QStringLiteral("select RightID from OperRight where RightID = 951")).isValid());
    });
}

TEST_F(UserTest, OperatorDialogChecksInOrderAndSupervisorAddsSupervisor)
{
    // Removes rows left by earlier runs so the user names are free again.
    admin().exec(QStringLiteral("DELETE FROM Operator WHERE OperName IN ('newop1', 'newop2')"));
    withOperatorWindow([&](QDialog &form) {
        auto *shops = child<QComboBox>(form, "cmbShop");
        // For a supervisor the shop box is shown, with 总仓用户 as its first entry.
        EXPECT_FALSE(shops->isHidden());   // Admin is a supervisor
        EXPECT_EQ(shops->itemText(0), QStringLiteral("总仓用户"));
        EXPECT_NE(node(form, QStringLiteral("Admin")), nullptr);

        ASSERT_TRUE(select(form, QStringLiteral("收银员")));
        dialogs().expect(QStringLiteral("TOperatorOperForm"), [&](QDialog &d) {
            auto *name = d.findChild<QLineEdit *>(QStringLiteral("edtName"));
            auto *employee = d.findChild<QComboBox *>(QStringLiteral("cmbEmployee"));
            auto *pwd = d.findChild<QLineEdit *>(QStringLiteral("edtPwd"));
            auto *pwd2 = d.findChild<QLineEdit *>(QStringLiteral("edtPwd2"));
            EXPECT_TRUE(d.findChild<QCheckBox *>(QStringLiteral("chkUse"))->isChecked());
            // Each step fixes the previous error, so the seven messages come in the order of the
            // checks. The sixth step reaches the final confirmation, and Cancel keeps the dialog
            // open.
            const std::function<void()> steps[] = {
                [] {},
                [&] { name->setText(QStringLiteral("shouyin")); },
                [&] { name->setText(QStringLiteral(" newop1 ")); },
                [&] { employee->setEditText(QStringLiteral("不存在的人")); },
                [&] { employee->setEditText(QStringLiteral("李娜")); },
                [&] { pwd->setText(QStringLiteral(" secret ")); pwd2->setText(QStringLiteral("other")); },
                [&] { pwd2->setText(QStringLiteral("secret")); messages().queueAnswer(QMessageBox::Cancel); },
            };
            for (const auto &step : steps) {
                step();
                click(d, "btnOK");
                EXPECT_TRUE(d.isVisible());
            }
            EXPECT_EQ(messages().texts(),
                      (QStringList{ QStringLiteral("请输入用户名！"), QStringLiteral("此用户名已被使用，请重新输入！"),
                                    QStringLiteral("请输入员工姓名！"), QStringLiteral("员工姓名不存在，请重新输入！"),
                                    QStringLiteral("注意：密码不能空！"), QStringLiteral("两次密码不一致，请重新输入！"),
                                    QStringLiteral("确定为员工“李娜”创建用户吗？") }));
            // Answering Ok at the confirmation lets the dialog close as accepted.
            messages().queueAnswer(QMessageBox::Ok);
            click(d, "btnOK");
            return d.result();
        });
        // The new operator is placed under the selected role, 收银员.
        click(form, "btnAdd");
        ASSERT_NE(tree(form).currentItem(), nullptr);
        EXPECT_EQ(tree(form).currentItem()->text(0), QStringLiteral("newop1"));
        EXPECT_EQ(tree(form).currentItem()->parent()->text(0), QStringLiteral("收银员"));
        // Fields left empty do not stop later changes of the new row.
        messages().clear();
        click(form, "btnMod");
        ASSERT_TRUE(toggle(form, QStringLiteral("员工信息")));
        click(form, "btnSave");
        EXPECT_EQ(messages().texts(), QStringList{ QStringLiteral("保存成功！") });

        // With a shop chosen: an ordinary operator of that shop, the
        // employee taken from the list.
        shops->setCurrentIndex(shops->findData(QStringLiteral("002")));
        ASSERT_TRUE(select(form, QStringLiteral("店长")));
        dialogs().expect(QStringLiteral("TOperatorOperForm"), [&](QDialog &d) {
            d.findChild<QLineEdit *>(QStringLiteral("edtName"))->setText(QStringLiteral("newop2"));
            auto *employee = d.findChild<QComboBox *>(QStringLiteral("cmbEmployee"));
            // Choosing a list entry, instead of typing, stores the employee number with the
            // operator.
            employee->setCurrentIndex(employee->findText(QStringLiteral("002003 陈静")));
            d.findChild<QLineEdit *>(QStringLiteral("edtPwd"))->setText(QStringLiteral("pw2"));
            d.findChild<QLineEdit *>(QStringLiteral("edtPwd2"))->setText(QStringLiteral("pw2"));
            d.findChild<QCheckBox *>(QStringLiteral("chkUse"))->setChecked(false);
            messages().queueAnswer(QMessageBox::Ok);
            click(d, "btnOK");
            return d.result();
        });
        click(form, "btnAdd");
    });
    const DataPacket rows = admin().query(
        QStringLiteral("select OperName, OperPwd, RightID, RightEx, UseFlag, EmployeeNo, ShopCode, Superior "
                       "from Operator where OperName in ('newop1', 'newop2') order by OperName"));
    ASSERT_EQ(rows.rows.size(), 2);
    const QVariantList &first = rows.rows.at(0);
    // The stored password is the digest of the trimmed "secret".
    EXPECT_EQ(first.at(1).toString(), common::MakeCheckCode(QStringLiteral("secret")));
    // RightID 2 comes from the role 收银员 it was added under.
    EXPECT_EQ(first.at(2).toInt(), 2);
    QString employeeRight(50, u'0');
    employeeRight[9] = u'1';
    EXPECT_EQ(first.at(3).toString(), employeeRight);   // saved after it was added
    EXPECT_EQ(first.at(4).toInt(), 1);
    EXPECT_EQ(first.at(5).toString(), QString());   // the name was typed
    // Shop 001 is stored although 总仓用户 was chosen, and Superior 1 makes newop1 a supervisor.
    EXPECT_EQ(first.at(6).toString(), QStringLiteral("001"));
    EXPECT_EQ(first.at(7).toInt(), 1);
    const QVariantList &second = rows.rows.at(1);
    // newop2 has RightID 3 from 店长, is unused, belongs to shop 002 and is not a supervisor.
    EXPECT_EQ(second.at(2).toInt(), 3);
    EXPECT_EQ(second.at(4).toInt(), 0);
    EXPECT_EQ(second.at(5).toString(), QStringLiteral("002003"));
    EXPECT_EQ(second.at(6).toString(), QStringLiteral("002"));
    EXPECT_EQ(second.at(7).toInt(), 0);
}

TEST_F(UserTest, ExtraRightsNeverRepeatTheRole)
{
    // RightEx is reset before and after the test because the database is shared.
    admin().exec(QStringLiteral("UPDATE Operator SET RightEx = ? WHERE OperName = 'shouyin'"), { QString(50, u'0') });
    withOperatorWindow([&](QDialog &form) {
        auto *shops = child<QComboBox>(form, "cmbShop");
        shops->setCurrentIndex(shops->findData(QStringLiteral("002")));
        ASSERT_TRUE(select(form, QStringLiteral("shouyin")));
        EXPECT_TRUE(checked(form, QStringLiteral("修改密码")));   // from the role
        click(form, "btnMod");
        // The toggle is accepted, but after the reload below the right still shows as granted by
        // the role.
        ASSERT_TRUE(toggle(form, QStringLiteral("修改密码")));   // cannot be withdrawn here
        ASSERT_TRUE(toggle(form, QStringLiteral("员工信息")));
        ASSERT_TRUE(toggle(form, QStringLiteral("帮助")));       // group: flips 43-45, all granted by the role
        click(form, "btnSave");
        EXPECT_EQ(messages().texts(), QStringList{ QStringLiteral("保存成功！") });
        ASSERT_TRUE(select(form, QStringLiteral("dianzhang")));
        ASSERT_TRUE(select(form, QStringLiteral("shouyin")));
        EXPECT_TRUE(checked(form, QStringLiteral("修改密码")));
        EXPECT_TRUE(checked(form, QStringLiteral("员工信息")));
    });
    // Only position 9 is stored: rights the role already grants are left out of RightEx.
    QString expected(50, u'0');
    expected[9] = u'1';
    EXPECT_EQ(scalar(QStringLiteral("select RightEx from Operator where OperName = 'shouyin'")).toString(), expected);
    admin().exec(QStringLiteral("UPDATE Operator SET RightEx = ? WHERE OperName = 'shouyin'"), { QString(50, u'0') });
}

TEST_F(UserTest, ChangingAndDeletingOperators)
{
    admin().exec(QStringLiteral("DELETE FROM Operator WHERE OperCode = '99960'"));
    const QString oldDigest = common::MakeCheckCode(QStringLiteral("old"));
    // temp60 starts with the digest of "old", employee 002001 and shop 001.
    admin().exec(QStringLiteral("INSERT INTO Operator (OperCode, OperName, OperPwd, OperDesc, RightID, RightEx, UseFlag, "
                                "EmployeeNo, ShopCode, Superior) VALUES ('99960', 'temp60', ?, 'd', 2, ?, 1, '002001', '001', 0)"),
                 { oldDigest, QString(50, u'0') });
    withOperatorWindow([&](QDialog &form) {
        auto *shops = child<QComboBox>(form, "cmbShop");
        shops->setCurrentIndex(shops->findData(QStringLiteral("001")));

        // The password kept as "********" stays; a new one is stored as its digest.
        for (const char *password : { "********", "new" }) {
            ASSERT_TRUE(select(form, QStringLiteral("temp60")));
            dialogs().expect(QStringLiteral("TOperatorOperForm"), [&](QDialog &d) {
                auto *name = d.findChild<QLineEdit *>(QStringLiteral("edtName"));
                // The name cannot be changed when an existing operator is modified.
                EXPECT_FALSE(name->isEnabled());
                EXPECT_EQ(d.findChild<QLineEdit *>(QStringLiteral("edtPwd"))->text(), QStringLiteral("********"));
                EXPECT_EQ(d.findChild<QComboBox *>(QStringLiteral("cmbEmployee"))->currentText(), QStringLiteral("002001 李娜"));
                d.findChild<QLineEdit *>(QStringLiteral("edtDesc"))->setText(QStringLiteral("改过"));
                d.findChild<QLineEdit *>(QStringLiteral("edtPwd"))->setText(QString::fromLatin1(password));
                d.findChild<QLineEdit *>(QStringLiteral("edtPwd2"))->setText(QString::fromLatin1(password));
                click(d, "btnOK");
                return d.result();
            });
            messages().clear();
            trigger(form, "actModify");
            EXPECT_EQ(messages().texts(), QStringList{ QStringLiteral("修改完毕！") });
            click(form, "btnUndo");
            if (QLatin1String(password) == QLatin1String("********")) {
                EXPECT_EQ(scalar(QStringLiteral("select OperPwd from Operator where OperCode = '99960'")).toString(), oldDigest);
            }
        }
        EXPECT_EQ(scalar(QStringLiteral("select OperPwd from Operator where OperCode = '99960'")).toString(),
                  common::MakeCheckCode(QStringLiteral("new")));
        EXPECT_EQ(scalar(QStringLiteral("select OperDesc from Operator where OperCode = '99960'")).toString(), QStringLiteral("改过"));

        // Admin is protected; others go after the question.
        shops->setCurrentIndex(0);
        ASSERT_TRUE(select(form, QStringLiteral("Admin")));
        messages().clear();
        click(form, "btnDel");
        EXPECT_EQ(messages().texts(), QStringList{ QStringLiteral("该用户是超级管理员，你无法删除！") });
        // The refused deletion leaves Admin's UseFlag at 1.
        EXPECT_EQ(scalar(QStringLiteral("select UseFlag from Operator where OperName = 'Admin'")).toInt(), 1);

        shops->setCurrentIndex(shops->findData(QStringLiteral("001")));
        ASSERT_TRUE(select(form, QStringLiteral("temp60")));
        messages().clear();
        messages().queueAnswer(QMessageBox::Ok);
        click(form, "btnDel");
        EXPECT_EQ(messages().texts(), (QStringList{ QStringLiteral("你确定删除此用户吗？"), QStringLiteral("成功删除此用户！") }));
        EXPECT_EQ(node(form, QStringLiteral("temp60")), nullptr);
    });
    // Deleting an operator clears UseFlag instead of removing the row.
    EXPECT_EQ(scalar(QStringLiteral("select UseFlag from Operator where OperCode = '99960'")).toInt(), 0);
}

TEST_F(UserTest, ShopOperatorSeesOnlyHisShop)
{
    // Turns the Admin session into a non-supervisor of shop 002 before the window opens.
    common::loginState().GlbSuperior = 0;
    common::loginState().GlbShopCode = QStringLiteral("002");
    withOperatorWindow([&](QDialog &form) {
        EXPECT_TRUE(child<QComboBox>(form, "cmbShop")->isHidden());
        EXPECT_NE(node(form, QStringLiteral("shouyin")), nullptr);
        EXPECT_EQ(node(form, QStringLiteral("Admin")), nullptr);
    });
}

} // namespace
