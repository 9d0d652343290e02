// The member window offscreen: adding, changing, deleting and picking
// members, read back from Customers.
#include "Till5Support.h"

#include "members/TGuestForm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace leaf;
using namespace leaf::test;
using namespace leaf::test::till5;
using leaf::till::MemberModel;
using leaf::till::TGuestForm;

namespace {

class MemberWindowTest : public WindowTest<TGuestForm> {
protected:
    // Fills the detail group; an empty card type or sex leaves it unchosen.
    void fill(const QString &id, const QString &cardName, const QString &name, const QString &sex)
    {
        // findText returns -1 for a name the combo lacks, including the empty string, and
        // setCurrentIndex(-1) clears the selection; this is how a blank card type or sex reaches
        // the save checks.
        box("edtCustomerId")->setText(id);
        child<QComboBox>("cmbCardType")->setCurrentIndex(child<QComboBox>("cmbCardType")->findText(cardName));
        box("edtCustomerName")->setText(name);
        child<QComboBox>("cmbSex")->setCurrentIndex(child<QComboBox>("cmbSex")->findText(sex));
    }

    // Reads the row straight from the database through the admin connection, not through the
    // window's model. The map is empty when no member has that number, which the tests use to show
    // that nothing was written.
    QVariantMap customer(const QString &id)
    {
        return rowOf(admin(), QStringLiteral("SELECT * FROM Customers WHERE CustomerId = ?"), { id });
    }
};

TEST_F(MemberWindowTest, AddingChecksEachRequiredBoxThenSavesWithTenYearsOfValidity)
{
    open();
    // The detail group stays locked until "btnAdd" (or "btnEdit") puts the window into editing.
    EXPECT_FALSE(child<QGroupBox>("gbGuest")->isEnabled());
    click("btnAdd");
    EXPECT_TRUE(child<QGroupBox>("gbGuest")->isEnabled());
    // While a record is being edited, every navigation and picking button is locked, and so is the
    // grid, so the current row cannot move under the unsaved form. Only "btnSave" stays usable.
    for (const char *name : { "btnAdd", "btnEdit", "btnDelete", "btnChoose", "btnFind" })
        EXPECT_FALSE(child<QPushButton>(name)->isEnabled()) << name;
    EXPECT_FALSE(child<QTableView>("dbgGuest")->isEnabled());
    EXPECT_TRUE(child<QPushButton>("btnSave")->isEnabled());

    // Each row blanks exactly one required field and keeps the other three valid, so each warning
    // can be tied to the field it names. The rows follow the order in which the checks must fire:
    // number, card type, name, sex.
    const struct {
        const char *id, *card, *name, *sex, *message;
    } refused[] = {
        { "", "金卡", "王五", "男", "请输入会员卡号！" },
        { "8100001", "", "王五", "男", "请选择卡类型！" },
        { "8100001", "金卡", "", "男", "请输入会员名称！" },
        { "8100001", "金卡", "王五", "", "请选择会员性别！" },
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.message);
        // The messages are cleared for each case, so the comparison sees only the single warning
        // that this save raised.
        messages.clear();
        fill(QString::fromUtf8(c.id), QString::fromUtf8(c.card), QString::fromUtf8(c.name), QString::fromUtf8(c.sex));
        click("btnSave");
        EXPECT_EQ(messages.texts(), QStringList{ QString::fromUtf8(c.message) });
        // A refused save leaves the window in editing, so the user can correct the field and save
        // again.
        EXPECT_TRUE(child<QGroupBox>("gbGuest")->isEnabled());
    }
    // No refused attempt has reached the Customers table.
    EXPECT_TRUE(customer(QStringLiteral("8100001")).isEmpty());

    messages.clear();
    fill(QStringLiteral("8100001"), QStringLiteral("金卡"), QStringLiteral("王五"), QStringLiteral("男"));
    box("edtTel")->setText(QStringLiteral("0571-5555"));
    child<QDateEdit>("dtpBirthday")->setDate(QDate(1980, 5, 6));
    click("btnSave");
    EXPECT_EQ(messages.texts(), QStringList{ QStringLiteral("记录保存成功！") });
    EXPECT_FALSE(child<QGroupBox>("gbGuest")->isEnabled());

    const QVariantMap row = customer(QStringLiteral("8100001"));
    EXPECT_EQ(row.value("customername").toString(), QStringLiteral("王五"));
    // The row stores the card type's code, not the name chosen in the combo, so the combo carries
    // a code for each card name.
    EXPECT_EQ(row.value("cardtype").toString(), QStringLiteral("00102"));
    EXPECT_EQ(row.value("sex").toString(), QStringLiteral("男"));
    EXPECT_EQ(row.value("tel").toString(), QStringLiteral("0571-5555"));
    EXPECT_EQ(row.value("birthday").toDateTime().date(), QDate(1980, 5, 6));
    EXPECT_EQ(row.value("useflag").toInt(), 1);
    EXPECT_EQ(row.value("shopcode").toString(), shop);
    // Validity begins at midnight today and ends 3650 days later, counted as days with no
    // allowance for leap years.
    EXPECT_EQ(row.value("begindate").toDateTime(), QDate::currentDate().startOfDay());
    EXPECT_EQ(row.value("enddate").toDateTime(), QDate::currentDate().addDays(3650).startOfDay());
    EXPECT_EQ(row.value("createdate").toDateTime().date(), QDate::currentDate());
    // The new member is the window's current one.
    EXPECT_EQ(form().model().currentId(), QStringLiteral("8100001"));
}

// The old member is written directly with UseFlag 0, the state a soft delete leaves. Its number
// must still block a new member.
TEST_F(MemberWindowTest, ANumberUsedBeforeIsRefusedEvenWhenThatMemberWasDeleted)
{
    admin().exec(QStringLiteral("INSERT INTO Customers (CustomerId, CustomerName, UseFlag) VALUES ('8100002', '旧会员', 0)"));
    open();
    click("btnAdd");
    fill(QStringLiteral("8100002"), QStringLiteral("普通卡"), QStringLiteral("新会员"), QStringLiteral("女"));
    click("btnSave");
    EXPECT_EQ(messages.texts(), QStringList{ QStringLiteral("此编号已经有人使用过了！") });
    EXPECT_TRUE(child<QGroupBox>("gbGuest")->isEnabled());
    // The refused save left the old row as it was, including its name.
    EXPECT_EQ(customer(QStringLiteral("8100002")).value("customername").toString(), QStringLiteral("旧会员"));

    // Undo leaves editing without saving and gives the navigation buttons back.
    click("btnUndo");
    EXPECT_FALSE(child<QGroupBox>("gbGuest")->isEnabled());
    EXPECT_TRUE(child<QPushButton>("btnAdd")->isEnabled());
}

// The two members start with the same validity dates. The only difference between them is
// DateLimit: 1 for the limited one and 0 for the plain one.
TEST_F(MemberWindowTest, ChangingResetsTheValidityUnlessTheCardHasItsOwnLimit)
{
    const QString plain = newMember(admin(), QStringLiteral("普通茶友"));
    const QString limited = newMember(admin(), QStringLiteral("限期茶友"));
    for (const QString &id : { plain, limited })
        admin().exec(QStringLiteral("UPDATE Customers SET BeginDate = ?, EndDate = ?, DateLimit = ? WHERE CustomerId = ?"),
                     { QDate(2024, 1, 1).startOfDay(), QDate(2025, 1, 1).startOfDay(), id == limited ? 1 : 0, id });
    open();

    const struct {
        QString id;
        QDate begin;
    } cases[] = {
        { plain, QDate::currentDate() },
        { limited, QDate(2024, 1, 1) },   // DateLimit set
    };
    // The plain member's BeginDate is reset to today when it is saved. The limited member keeps
    // 2024-01-01 because its card carries its own limit.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        messages.clear();
        // find makes the member current before "btnEdit" loads it into the form. The ASSERT ends
        // only this test, because a failed lookup would make the rest of the case meaningless.
        ASSERT_TRUE(form().model().find(MemberModel::FindBy::Number, c.id));
        click("btnEdit");
        EXPECT_EQ(box("edtCustomerId")->text(), c.id);
        // "edtHT" is saved to the ht column, as the read-back below checks. Changing it gives the
        // save a real edit to write.
        box("edtHT")->setText(QStringLiteral("13911112222"));
        click("btnSave");
        EXPECT_EQ(messages.texts(), QStringList{ QStringLiteral("记录保存成功！") });
        const QVariantMap row = customer(c.id);
        EXPECT_EQ(row.value("ht").toString(), QStringLiteral("13911112222"));
        EXPECT_EQ(row.value("begindate").toDateTime().date(), c.begin);
    }
}

TEST_F(MemberWindowTest, DeletingKeepsAMemberWithSalesAndRemovesOneWithout)
{
    const QString withSales = newMember(admin(), QStringLiteral("老顾客"));
    const QString without = newMember(admin(), QStringLiteral("新顾客"));
    // A single booked sale gives this member history, so deleting it must keep the row and only
    // clear UseFlag.
    sell(sale(BookingKind::Sale, { { "2001", "个", "25", 1 } }, withSales));
    open();

    for (const QString &id : { withSales, without }) {
        SCOPED_TRACE(id.toStdString());
        messages.clear();
        ASSERT_TRUE(form().model().find(MemberModel::FindBy::Number, id));
        // The Yes answers the delete confirmation and is queued before the click, so it is ready
        // when the question is asked.
        messages.queueAnswer(QMessageBox::Yes);
        click("btnDelete");
        EXPECT_EQ(messages.texts(), (QStringList{ QStringLiteral("您确定要删除此记录吗？"), QStringLiteral("记录已成功删除！") }));
        // In both cases the member disappears from the window's list, even though only one of them
        // is removed from the database.
        EXPECT_FALSE(form().model().members().locate(QStringLiteral("CustomerId"), id));
    }
    // The member with sales is kept with UseFlag 0, and the member without sales is gone from the
    // table.
    EXPECT_EQ(customer(withSales).value("useflag").toInt(), 0);
    EXPECT_TRUE(customer(without).isEmpty());

    // No: nothing happens.
    messages.clear();
    // Member 8000001 comes from the test data. No answer is queued this time, so the confirmation
    // is not accepted and the row keeps UseFlag 1.
    ASSERT_TRUE(form().model().find(MemberModel::FindBy::Number, QStringLiteral("8000001")));
    click("btnDelete");
    EXPECT_EQ(customer(QStringLiteral("8000001")).value("useflag").toInt(), 1);
}

TEST_F(MemberWindowTest, PickingReturnsTheMemberFoundOnlyWhenChosen)
{
    // "查找" by name and by phone, without regard to case, then "选取客户".
    dialogs.expect(QStringLiteral("TGuestForm"), [](QDialog &d) {
        d.show();
        auto *field = d.findChild<QComboBox *>(QStringLiteral("cmbFindField"));
        EXPECT_EQ(field->currentText(), QStringLiteral("姓名"));
        // The spaces around the name check that the search text is trimmed before it is matched.
        // The match is member 8000002.
        d.findChild<QLineEdit *>(QStringLiteral("edtFind"))->setText(QStringLiteral(" 刘 "));
        d.findChild<QPushButton *>(QStringLiteral("btnFind"))->click();
        EXPECT_EQ(static_cast<TGuestForm &>(d).model().currentId(), QStringLiteral("8000002"));
        // Switching the search field to the phone makes the next "查找" match on phone numbers,
        // which moves the current member to 8000001.
        field->setCurrentText(QStringLiteral("电话"));
        d.findChild<QLineEdit *>(QStringLiteral("edtFind"))->setText(QStringLiteral("0571-8666"));
        d.findChild<QPushButton *>(QStringLiteral("btnFind"))->click();
        EXPECT_EQ(static_cast<TGuestForm &>(d).model().currentId(), QStringLiteral("8000001"));
        d.findChild<QPushButton *>(QStringLiteral("btnChoose"))->click();
        // The lambda returns the result that the button set. pick turns an accepted result into
        // the current member's number.
        return d.result();
    });
    EXPECT_EQ(TGuestForm::pick(conn(), cashierLogin()), std::optional<QString>(QStringLiteral("8000001")));

    // Closed with "关闭": no member.
    dialogs.expect(QStringLiteral("TGuestForm"), [](QDialog &d) {
        d.show();
        // "btnClose" leaves the dialog unaccepted, so pick returns std::nullopt whichever member
        // is current.
        d.findChild<QPushButton *>(QStringLiteral("btnClose"))->click();
        return d.result();
    });
    EXPECT_EQ(TGuestForm::pick(conn(), cashierLogin()), std::nullopt);
}

} // namespace
