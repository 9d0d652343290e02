/*
 * GUI tests of the employee list window from the Leafbase plug-in, driven as a user would drive
 * it. Data-module actions open the list inside an MDI area, buttons are clicked by object name,
 * and each dialog is handled by a callback registered with dialogs().expect before the click that
 * opens it. Edits stay in the window until Save writes them. The tests read the Employees table
 * through scalar to tell pending changes from stored ones, and use admin() to prepare rows
 * directly. A stored id is the shop code 001 followed by the three digits typed.
 */
#include "OfficeTestSupport.h"

#include "money/Money.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTextBrowser>
#include <QToolButton>

using namespace leaf;
using namespace leaf::test;

namespace {

// The values the edit dialog takes. Sex and duty are chosen by their combo text.
struct NewEmployee {
    QString code;
    QString name;
    QString sex;
    QString duty;
    double salary = 0;
};

// Defaults to a male employee with no duty and a salary of zero.
NewEmployee person(const QString &code, const QString &name, const QString &sex = QStringLiteral("男"),
                   const QString &duty = {}, double salary = 0)
{
    return { code, name, sex, duty, salary };
}

// The employee list of Leafbase, opened through the plug-in as the menu
// does, in an MDI area standing for the main window.
class EmployeeTest : public OfficeTest {
protected:
    void SetUp() override
    {
        OfficeTest::SetUp();
        // A fatal failure in the base fixture stops setup before logging in.
        if (HasFatalFailure())
            return;
        logIn(QStringLiteral("Admin"));
        dm().CreateBaseData();
        mdiArea();
    }

    QWidget *openList()
    {
        dm().showEmployeeExecute();
        return listWindow();
    }
    // Finds the list by object name among the area's children; returns nullptr once the window has
    // been deleted.
    QWidget *listWindow() { return mdiArea().findChild<QWidget *>(QStringLiteral("TEmployeeForm")); }

    static QTableView &grid(QWidget &form) { return *form.findChild<QTableView *>(QStringLiteral("grdList")); }
    static QStringList column(QWidget &form, int col)
    {
        QStringList values;
        QAbstractItemModel *m = grid(form).model();
        for (int r = 0; r < m->rowCount(); ++r)
            values.append(m->index(r, col).data().toString());
        return values;
    }
    static bool selectRow(QWidget &form, const QString &id)
    {
        // Finds the row of the id in column 0, or -1. The current index moves only when the id is
        // found.
        const int r = int(column(form, 0).indexOf(id));
        if (r >= 0)
            grid(form).setCurrentIndex(grid(form).model()->index(r, 0));
        return r >= 0;
    }
    static bool enabled(QWidget &form, const char *button)
    {
        return form.findChild<QToolButton *>(QString::fromLatin1(button))->isEnabled();
    }

    // Every field is overwritten. An empty text clears the line edit, and an unmatched combo text
    // gives index -1, which clears the selection.
    static void fill(QDialog &d, const NewEmployee &e)
    {
        d.findChild<QLineEdit *>(QStringLiteral("edtCode"))->setText(e.code);
        d.findChild<QLineEdit *>(QStringLiteral("edtName"))->setText(e.name);
        auto *sex = d.findChild<QComboBox *>(QStringLiteral("cmbSex"));
        sex->setCurrentIndex(sex->findText(e.sex));
        auto *duty = d.findChild<QComboBox *>(QStringLiteral("cmbDuty"));
        duty->setCurrentIndex(duty->findText(e.duty));
        d.findChild<QDoubleSpinBox *>(QStringLiteral("spnSalary"))->setValue(e.salary);
    }

    // Adds an employee through the dialog; the dialog's messages stay recorded.
    void add(QWidget &form, const NewEmployee &e)
    {
        // The callback fills the dialog, confirms it and returns its result. If validation fails,
        // the dialog stays open and its message stays in messages().
        dialogs().expect(QStringLiteral("TEmployeeOperForm"), [e](QDialog &d) {
            fill(d, e);
            click(d, "btnOK");
            return d.result();
        });
        click(form, "btnAdd");
    }

    void query(QWidget &form, const char *field, const QString &text)
    {
        dialogs().expect(QStringLiteral("TEmployeeQueryForm"), [field, text](QDialog &d) {
            // Control names are built from the field; "EmployeeName" gives chkEmployeeName and
            // edtEmployeeName.
            d.findChild<QCheckBox *>(QStringLiteral("chk") + QString::fromLatin1(field))->setChecked(true);
            d.findChild<QLineEdit *>(QStringLiteral("edt") + QString::fromLatin1(field))->setText(text);
            click(d, "btnOK");
            return d.result();
        });
        click(form, "btnQuery");
    }

    QVariant stored(const char *field, const QString &id)
    {
        // The id is bound as a parameter. A missing row yields an invalid QVariant, which the
        // tests read as "not stored".
        return scalar(QStringLiteral("select %1 from Employees where EmployeeId = ?").arg(QString::fromLatin1(field)), { id });
    }
};

TEST_F(EmployeeTest, TheEditDialogChecksItsFieldsInOrder)
{
    // Employee 001900 is inserted with UseFlag 0, so its code is taken even though the employee is
    // deleted.
    admin().exec(QStringLiteral("DELETE FROM Employees WHERE EmployeeId = '001900'"));
    admin().exec(QStringLiteral("INSERT INTO Employees (EmployeeId, EmployeeName, Sex, ShopCode, UseFlag) "
                                "VALUES ('001900', '离职者', '女', '001', 0)"));
    QWidget *form = openList();
    ASSERT_NE(form, nullptr);
    const int rowsBefore = grid(*form).model()->rowCount();
    dialogs().expect(QStringLiteral("TEmployeeOperForm"), [&](QDialog &d) {
        auto *shop = d.findChild<QLineEdit *>(QStringLiteral("edtShop"));
        auto *code = d.findChild<QLineEdit *>(QStringLiteral("edtCode"));
        EXPECT_EQ(shop->text(), QStringLiteral("001"));
        EXPECT_TRUE(shop->isReadOnly());
        EXPECT_EQ(code->toolTip(), QStringLiteral("在此输入3位员工编号"));
        // Typing "7a-" leaves only "7", since only digits are accepted.
        QTest::keyClicks(code, QStringLiteral("7a-"));   // only digits get in
        EXPECT_EQ(code->text(), QStringLiteral("7"));
        struct Step { NewEmployee employee; QString message; };
        // Each step must raise exactly one message and keep the dialog open. The checks run in
        // this order: three-digit code, then a name that is not blank ("  " counts as blank), then
        // sex, then a code not yet used. For example, code "002" is reported as 001002, so the
        // shop prefix is added before the lookup.
        const Step steps[] = {
            { person(QStringLiteral("7"), QStringLiteral("张三")), QStringLiteral("请输入3位员工编号！") },
            { person(QString(), QStringLiteral("张三")), QStringLiteral("请输入3位员工编号！") },
            { person(QStringLiteral("1234"), QStringLiteral("张三")), QStringLiteral("请输入3位员工编号！") },
            { person(QStringLiteral("901"), QStringLiteral("  ")), QStringLiteral("请输入姓名！") },
            { person(QStringLiteral("901"), QStringLiteral("张三"), QString()), QStringLiteral("请选择性别！") },
            // A code once used stays used, also by a deleted employee.
            { person(QStringLiteral("900"), QStringLiteral("张三")), QStringLiteral("代码001900已存在！") },
            { person(QStringLiteral("002"), QStringLiteral("张三")), QStringLiteral("代码001002已存在！") },
        };
        for (const Step &s : steps) {
            messages().clear();
            fill(d, s.employee);
            click(d, "btnOK");
            EXPECT_EQ(messages().texts(), QStringList{ s.message }) << s.employee.code.toStdString();
            EXPECT_TRUE(d.isVisible());
        }
        click(d, "btnClose");
        return d.result();
    });
    click(*form, "btnAdd");
    // Closing the dialog adds no row and leaves Save off.
    EXPECT_EQ(grid(*form).model()->rowCount(), rowsBefore);
    EXPECT_FALSE(enabled(*form, "btnSave"));
}

TEST_F(EmployeeTest, AddedRowsReachTheServerOnSaveOnly)
{
    QWidget *form = openList();
    ASSERT_NE(form, nullptr);
    add(*form, person(QStringLiteral("801"), QStringLiteral("测试甲"), QStringLiteral("男"), QStringLiteral("收银员"), 3000));
    EXPECT_TRUE(messages().texts().isEmpty());
    // Column 0 shows the full id and column 3 the duty text, yet the table has no such row before
    // Save.
    EXPECT_TRUE(column(*form, 0).contains(QStringLiteral("001801")));
    EXPECT_TRUE(column(*form, 3).contains(QStringLiteral("收银员")));
    EXPECT_TRUE(enabled(*form, "btnSave"));
    EXPECT_FALSE(stored("EmployeeId", QStringLiteral("001801")).isValid());

    // The code is taken before it is saved.
    add(*form, person(QStringLiteral("801"), QStringLiteral("测试乙")));
    EXPECT_EQ(messages().texts(), QStringList{ QStringLiteral("代码001801已存在！") });
    EXPECT_EQ(column(*form, 0).count(QStringLiteral("001801")), 1);

    messages().clear();
    click(*form, "btnSave");
    EXPECT_EQ(messages().texts(), QStringList{ QStringLiteral("保存记录成功！") });
    EXPECT_FALSE(enabled(*form, "btnSave"));
    EXPECT_EQ(stored("EmployeeName", QStringLiteral("001801")).toString(), QStringLiteral("测试甲"));
    // The duty picked in the dialog is stored as its DutyID, 00102 here, and the one picked on
    // modify becomes 00101 below. OperCode is the logged-in operator's code.
    EXPECT_EQ(stored("DutyID", QStringLiteral("001801")).toString(), QStringLiteral("00102"));
    EXPECT_EQ(stored("ShopCode", QStringLiteral("001801")).toString(), QStringLiteral("001"));
    EXPECT_EQ(stored("OperCode", QStringLiteral("001801")).toString(), QStringLiteral("00101"));
    EXPECT_EQ(stored("UseFlag", QStringLiteral("001801")).toInt(), 1);
    EXPECT_EQ(stored("BasicSalary", QStringLiteral("001801")).value<Money>(), Money::fromInt(3000));
    // OutDate is stored as today plus 50000 days.
    EXPECT_EQ(stored("OutDate", QStringLiteral("001801")).toDateTime().date(), QDate::currentDate().addDays(50000));

    // Modify: the code is locked; the change waits for Save.
    ASSERT_TRUE(selectRow(*form, QStringLiteral("001801")));
    dialogs().expect(QStringLiteral("TEmployeeOperForm"), [](QDialog &d) {
        EXPECT_FALSE(d.findChild<QLineEdit *>(QStringLiteral("edtCode"))->isEnabled());
        EXPECT_EQ(d.findChild<QLineEdit *>(QStringLiteral("edtCode"))->text(), QStringLiteral("801"));
        EXPECT_EQ(d.findChild<QComboBox *>(QStringLiteral("cmbDuty"))->currentText(), QStringLiteral("收银员"));
        d.findChild<QLineEdit *>(QStringLiteral("edtName"))->setText(QStringLiteral("测试丙"));
        auto *duty = d.findChild<QComboBox *>(QStringLiteral("cmbDuty"));
        duty->setCurrentIndex(duty->findText(QStringLiteral("店长")));
        click(d, "btnOK");
        return d.result();
    });
    // Emitting doubleClicked opens the modify dialog for the current row. The new name reaches the
    // table only after Save.
    grid(*form).doubleClicked(grid(*form).currentIndex());
    EXPECT_TRUE(enabled(*form, "btnSave"));
    EXPECT_EQ(stored("EmployeeName", QStringLiteral("001801")).toString(), QStringLiteral("测试甲"));
    click(*form, "btnSave");
    EXPECT_EQ(stored("EmployeeName", QStringLiteral("001801")).toString(), QStringLiteral("测试丙"));
    EXPECT_EQ(stored("DutyID", QStringLiteral("001801")).toString(), QStringLiteral("00101"));
}

TEST_F(EmployeeTest, DeleteIsSoftAndWaitsForSave)
{
    admin().exec(QStringLiteral("DELETE FROM Employees WHERE EmployeeId = '001810'"));
    admin().exec(QStringLiteral("INSERT INTO Employees (EmployeeId, EmployeeName, Sex, ShopCode, UseFlag, OutDate) "
                                "VALUES ('001810', '待删', '男', '001', 1, ?)"),
                 { QDateTime(QDate(2100, 1, 1), QTime(0, 0)) });
    QWidget *form = openList();
    ASSERT_NE(form, nullptr);
    query(*form, "EmployeeId", QStringLiteral("001810"));
    ASSERT_EQ(column(*form, 0), QStringList{ QStringLiteral("001810") });

    // Answering No to the delete question keeps the row and leaves Save off.
    messages().queueAnswer(QMessageBox::No);
    click(*form, "btnDel");
    EXPECT_EQ(grid(*form).model()->rowCount(), 1);
    EXPECT_FALSE(enabled(*form, "btnSave"));

    messages().clear();
    messages().queueAnswer(QMessageBox::Yes);
    click(*form, "btnDel");
    EXPECT_EQ(messages().texts(), QStringList{ QStringLiteral("确定删除此记录？") });
    EXPECT_EQ(grid(*form).model()->rowCount(), 0);
    // The only row gone: nothing left to change or delete.
    EXPECT_FALSE(enabled(*form, "btnMod"));
    EXPECT_FALSE(enabled(*form, "btnDel"));
    EXPECT_FALSE(form->findChild<QAction *>(QStringLiteral("actDel"))->isEnabled());
    EXPECT_TRUE(enabled(*form, "btnSave"));
    // The row leaves the grid while the table keeps UseFlag 1. Save then sets UseFlag to 0 and
    // keeps the row and its name, so deleting changes a flag rather than removing the row.
    EXPECT_EQ(stored("UseFlag", QStringLiteral("001810")).toInt(), 1);

    click(*form, "btnSave");
    EXPECT_EQ(stored("UseFlag", QStringLiteral("001810")).toInt(), 0);
    EXPECT_EQ(stored("EmployeeName", QStringLiteral("001810")).toString(), QStringLiteral("待删"));
}

TEST_F(EmployeeTest, QueryTakesTypedTextLiterally)
{
    admin().exec(QStringLiteral("DELETE FROM Employees WHERE EmployeeId = '001820'"));
    admin().exec(QStringLiteral("INSERT INTO Employees (EmployeeId, EmployeeName, Sex, ShopCode, UseFlag, OutDate) "
                                "VALUES ('001820', 'O''Brien', '男', '001', 1, ?)"),
                 { QDateTime(QDate(2100, 1, 1), QTime(0, 0)) });
    QWidget *form = openList();
    ASSERT_NE(form, nullptr);
    // A name containing an apostrophe must match literally. The second text, with quotes and "or",
    // matches no row and shows the not-found message instead of widening the search.
    query(*form, "EmployeeName", QStringLiteral("O'Brien"));
    EXPECT_EQ(column(*form, 0), QStringList{ QStringLiteral("001820") });
    EXPECT_TRUE(messages().texts().isEmpty());

    query(*form, "EmployeeName", QStringLiteral("x' or '1'='1"));
    EXPECT_EQ(grid(*form).model()->rowCount(), 0);
    EXPECT_EQ(messages().texts(), QStringList{ QStringLiteral("没有你要查找的信息！") });
}

TEST_F(EmployeeTest, ClosingWithPendingChangesAsks)
{
    // Each case adds an unsaved employee and closes the window. Cancel keeps the window open with
    // Save still on, No closes without writing, and Yes writes and then closes.
    struct Case { QMessageBox::StandardButton answer; const char *code; bool stillOpen; bool saved; };
    const Case cases[] = {
        { QMessageBox::Cancel, "830", true, false },
        { QMessageBox::No, "831", false, false },
        { QMessageBox::Yes, "832", false, true },
    };
    for (const Case &c : cases) {
        const QString id = QStringLiteral("001") + QString::fromLatin1(c.code);
        QWidget *form = openList();
        ASSERT_NE(form, nullptr);
        add(*form, person(QString::fromLatin1(c.code), QStringLiteral("关窗")));
        messages().clear();
        messages().queueAnswer(c.answer);
        click(*form, "btnClose");
        // The closed window goes away through a deferred delete, so posted DeferredDelete events
        // are delivered before listWindow() is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(messages().texts(), QStringList{ QStringLiteral("是否保存对记录的更改？") }) << c.code;
        EXPECT_EQ(listWindow() != nullptr, c.stillOpen) << c.code;
        EXPECT_EQ(stored("EmployeeId", id).isValid(), c.saved) << c.code;
        if (c.stillOpen) {
            EXPECT_TRUE(enabled(*form, "btnSave"));
            messages().queueAnswer(QMessageBox::No);
            click(*form, "btnClose");
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_EQ(listWindow(), nullptr);
        }
    }
    // The cancelled case's employee 001830 is never stored either, because its second close
    // answered No.
    EXPECT_FALSE(stored("EmployeeId", QStringLiteral("001830")).isValid());
}

TEST_F(EmployeeTest, ChangesDiscardedBeforeAQueryStayDiscarded)
{
    QWidget *form = openList();
    ASSERT_NE(form, nullptr);
    add(*form, person(QStringLiteral("840"), QStringLiteral("不要的")));
    // The queued No answers the save question raised when a query starts with a change pending.
    // The discarded change clears Save, and the grid shows only the rows the query matched.
    messages().queueAnswer(QMessageBox::No);
    query(*form, "EmployeeName", QStringLiteral("赵敏"));
    EXPECT_FALSE(enabled(*form, "btnSave"));
    EXPECT_EQ(column(*form, 1), QStringList{ QStringLiteral("赵敏") });

    add(*form, person(QStringLiteral("841"), QStringLiteral("要的")));
    click(*form, "btnSave");
    EXPECT_TRUE(stored("EmployeeId", QStringLiteral("001841")).isValid());
    // 001840 stays unstored, because the later Save writes only the change made after the query.
    EXPECT_FALSE(stored("EmployeeId", QStringLiteral("001840")).isValid());
}

TEST_F(EmployeeTest, TitleClicksSortUpAndDownInTurn)
{
    QWidget *form = openList();
    ASSERT_NE(form, nullptr);
    ASSERT_GE(grid(*form).model()->rowCount(), 2);
    QHeaderView *header = grid(*form).horizontalHeader();
    auto ids = [&] { return column(*form, 0); };
    // The expected order is a plain string sort of the current ids, reversed for descending.
    auto sorted = [](QStringList l, bool up) {
        std::sort(l.begin(), l.end());
        if (!up)
            std::reverse(l.begin(), l.end());
        return l;
    };
    // Clicks on the first header alternate: ascending, then descending, then ascending again.
    emit header->sectionClicked(0);
    EXPECT_EQ(ids(), sorted(ids(), true));
    emit header->sectionClicked(0);
    EXPECT_EQ(ids(), sorted(ids(), false));
    emit header->sectionClicked(0);
    EXPECT_EQ(ids(), sorted(ids(), true));
}

TEST_F(EmployeeTest, OneListWindowAndItsPrint)
{
    QWidget *first = openList();
    ASSERT_NE(first, nullptr);
    // Opening the list again reuses the first window, so only one subwindow exists.
    dm().showEmployeeExecute();
    EXPECT_EQ(mdiArea().subWindowList().size(), 1);
    EXPECT_EQ(listWindow(), first);

    QString printed;
    // The preview is matched by its class name. The callback reads its text and returns Rejected,
    // closing it without printing. The text must contain a listed employee name and the author
    // label followed by GlbUserName.
    dialogs().expect(QStringLiteral("leaf::report::ReportPreviewDialog"), [&](QDialog &d) {
        printed = d.findChild<QTextBrowser *>()->toPlainText();
        return int(QDialog::Rejected);
    });
    click(*first, "btnPrint");
    EXPECT_TRUE(printed.contains(QStringLiteral("赵敏"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("制表人：") + common::loginState().GlbUserName)) << printed.toStdString();
}

} // namespace
