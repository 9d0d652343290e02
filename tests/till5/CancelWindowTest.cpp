// Cancelling paid sales in the cancellation window, offscreen: refused for
// a wrong password, an operator without the right or of another shop;
// accepted for a supervisor, with stock and money given back and the
// movement and log rows turned to 14 and 7.
#include "Till5Support.h"

#include "cancel/TDelBillForm.h"
#include "members/FooterGrid.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace leaf;
using namespace leaf::test;
using namespace leaf::test::till5;
using leaf::till::TDelBillForm;

namespace {

// The helpers read the bill grid, pick a bill with a real mouse click, and script the confirmation
// and the authorisation dialog that a cancellation goes through.
class CancelWindowTest : public WindowTest<TDelBillForm> {
protected:
    QStringList listedBills()
    {
        QStringList out;
        // Column 0 of the bill grid holds the bill numbers, in the order shown.
        QAbstractItemModel *m = form().billGrid()->view()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, 0).data().toString();
        return out;
    }

    // Makes the bill current with a click, as the cashier does.
    void choose(const QString &billNo)
    {
        // indexOf gives -1 for a bill that is not listed. The ASSERT then ends only this helper,
        // not the test.
        const int row = int(listedBills().indexOf(billNo));
        ASSERT_GE(row, 0) << billNo.toStdString();
        QTableView *view = form().billGrid()->view();
        // Clicking the centre of the cell selects the bill through the view, as the cashier's
        // click does, and that loads the detail grid.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(row, 0)).center());
    }

    // "消  单" with Yes to the question and these answers in the
    // authorisation dialog.
    void cancelAs(const QString &name, const QString &password)
    {
        // The Yes answer is queued before the click because the confirmation question comes before
        // the dialog. The handler returns the dialog's result after OK, so a refusal that keeps
        // the dialog open returns 0.
        messages.queueAnswer(QMessageBox::Yes);
        dialogs.expect(QStringLiteral("TDelBillQueryForm"), [=](QDialog &d) {
            d.findChild<QLineEdit *>(QStringLiteral("edtOperName"))->setText(name);
            d.findChild<QLineEdit *>(QStringLiteral("edtPassword"))->setText(password);
            d.findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
            return d.result();
        });
        click("btnCancelBill");
    }
};

// The sale has 1001 × 2 at 360 and 2002 × 3 at 1 as a complimentary line. The detail footer of
// ￥723.00 is 720 + 3 and includes that line. Stock is given back for both lines, but only 720 is
// taken back out of the cash account.
TEST_F(CancelWindowTest, OnlyASupervisorOfTheShopCancelsAndTheSaleIsUndone)
{
    const QString billNo = sell(sale(BookingKind::Sale, { { "1001", "斤", "360", 2 }, { "2002", "个", "1", 3, true } }));
    ASSERT_FALSE(billNo.isEmpty());
    const double stock1001 = stockOf(admin(), QStringLiteral("1001"), QStringLiteral("斤"));
    const double stock2002 = stockOf(admin(), QStringLiteral("2002"), QStringLiteral("个"));
    const Money cash = balanceOf(admin(), cashAccount);

    open();
    // The default query range runs from yesterday to today.
    EXPECT_EQ(child<QDateEdit>("dtpBeginDate")->date(), QDate::currentDate().addDays(-1));
    EXPECT_EQ(child<QDateEdit>("dtpEndDate")->date(), QDate::currentDate());
    ASSERT_FALSE(listedBills().isEmpty());
    EXPECT_LE(listedBills().size(), 3);
    EXPECT_EQ(listedBills().first(), billNo);   // the newest first
    choose(billNo);
    QAbstractItemModel *details = form().detailGrid()->view()->model();
    ASSERT_EQ(details->rowCount(), 2);
    EXPECT_EQ(details->index(0, 0).data().toString(), QStringLiteral("1001"));
    // The quantity is expected to be shown with a trailing space.
    EXPECT_EQ(details->index(0, 3).data().toString(), QStringLiteral("2 "));
    EXPECT_EQ(details->index(0, 6).data().toString(), QStringLiteral("￥720.00"));
    EXPECT_EQ(form().detailGrid()->footerText(6), QStringLiteral("￥723.00"));

    // The three refusals are a wrong password, the cashier who lacks the cancel right, and Admin,
    // who is not an operator of this shop.
    const struct {
        QString name, password;
        const char *warning;
    } refused[] = {
        { QStringLiteral("dianzhang"), QStringLiteral("wrong"), "密码错误！" },
        { cashier, adminPassword(), "对不起，所输操作员不具备销单权限！" },
        { QStringLiteral("Admin"), adminPassword(), "本店无此操作员！" },
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.warning);
        messages.clear();
        cancelAs(c.name, c.password);
        EXPECT_EQ(messages.texts(), (QStringList{ QStringLiteral("确定对销售单：") + billNo + QStringLiteral("进行销单操作？"),
                                                  QString::fromUtf8(c.warning) }));
        // After each refusal the bill still has isclose 1, the same as after the sale.
        EXPECT_EQ(saleBillOf(admin(), billNo).value("isclose").toInt(), 1);
    }
    // The typed password reaches no log and no box.
    for (const QString &text : messages.texts())
        EXPECT_FALSE(text.contains(adminPassword()));

    messages.clear();
    cancelAs(QStringLiteral("dianzhang"), adminPassword());
    // Index 0 holds the confirmation question, so the result message is at index 1.
    EXPECT_EQ(messages.texts().value(1), QStringLiteral("销售单：") + billNo + QStringLiteral("销单成功！"));
    EXPECT_FALSE(listedBills().contains(billNo));
    // A cancelled bill leaves the list, and the detail grid is cleared.
    EXPECT_EQ(details->rowCount(), 0);

    const QVariantMap bill = saleBillOf(admin(), billNo);
    EXPECT_EQ(bill.value("isclose").toInt(), 4);
    EXPECT_EQ(bill.value("cancelman").toString(), QStringLiteral("dianzhang"));
    EXPECT_EQ(bill.value("canceldate").toDateTime().date(), QDate::currentDate());
    const QList<QVariantMap> moves = stockLogOf(admin(), billNo);
    // One movement row per sale line, including the complimentary line, each turned to bill type
    // 14.
    ASSERT_EQ(moves.size(), 2);
    for (const QVariantMap &m : moves)
        EXPECT_EQ(m.value("billtypeid").toInt(), 14);
    EXPECT_DOUBLE_EQ(stockOf(admin(), QStringLiteral("1001"), QStringLiteral("斤")), stock1001 + 2);
    EXPECT_DOUBLE_EQ(stockOf(admin(), QStringLiteral("2002"), QStringLiteral("个")), stock2002 + 3);
    const QList<QVariantMap> log = accountLogOf(admin(), billNo);
    // A single log row of type 7 for 720, matched by a 720 drop in the cash balance.
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].value("type").toInt(), 7);
    EXPECT_EQ(moneyOf(log[0].value("money")), money("720"));
    EXPECT_EQ(balanceOf(admin(), cashAccount), cash - money("720"));
}

TEST_F(CancelWindowTest, ASupervisorWhoseOwnRightsRepeatOrLeaveOutTheRoleCancels)
{
    open();
    // RightEx is set in turn to "1", to empty, and to a one followed by zeros. The supervisor must
    // be able to cancel in every case.
    for (const QString &extra : { QStringLiteral("1"), QString(), QStringLiteral("10000000000000000000000000000000000000000000000000") }) {
        SCOPED_TRACE(extra.toStdString());
        admin().exec(QStringLiteral("UPDATE Operator SET RightEx = ? WHERE OperName = 'dianzhang'"), { extra });
        const QString billNo = sell(sale(BookingKind::Sale, { { "2001", "个", "25", 1 } }));
        // The window's list was filled before this pass's sale, so it is listed again before the
        // bill is chosen.
        form().model().listRecent();
        choose(billNo);
        messages.clear();
        cancelAs(QStringLiteral("dianzhang"), adminPassword());
        EXPECT_EQ(messages.texts().value(1), QStringLiteral("销售单：") + billNo + QStringLiteral("销单成功！"));
        EXPECT_EQ(saleBillOf(admin(), billNo).value("isclose").toInt(), 4);
    }
    // The suite's database outlives this test, so RightEx is set back to fifty zeros.
    admin().exec(QStringLiteral("UPDATE Operator SET RightEx = ? WHERE OperName = 'dianzhang'"),
                 { QStringLiteral("00000000000000000000000000000000000000000000000000") });
}

TEST_F(CancelWindowTest, TheDialogAndTheWindowRefuseWhatTheyCannotUse)
{
    const QString returned = sell(sale(BookingKind::Sale, { { "2001", "个", "25", 1 } }));
    // A return row that points at the sale, together with a negative BackSum, marks the sale as
    // returned.
    admin().exec(QStringLiteral("INSERT INTO SaleBackBill (BillNo, SaleBillNo, ShopCode) VALUES ('TH002000000A001', ?, '002')"), { returned });
    admin().exec(QStringLiteral("UPDATE SaleBill SET BackSum = -23.75 WHERE BillNo = ?"), { returned });
    open();

    // Nothing chosen yet: an empty list after a query that finds nothing.
    child<QCheckBox>("chkBillNo")->setChecked(true);
    child<QLineEdit>("edtBillNo")->setText(QStringLiteral("no such bill"));
    click("btnQuery");
    EXPECT_TRUE(listedBills().isEmpty());
    // With an empty list, a cancellation asks for a query first and shows no question.
    click("btnCancelBill");
    EXPECT_EQ(messages.texts(), QStringList{ QStringLiteral("请先查询销售单据！") });

    // Dates the wrong way round.
    messages.clear();
    child<QCheckBox>("chkBillNo")->setChecked(false);
    child<QCheckBox>("chkBeginDate")->setChecked(true);
    child<QCheckBox>("chkEndDate")->setChecked(true);
    child<QDateEdit>("dtpBeginDate")->setDate(QDate::currentDate());
    child<QDateEdit>("dtpEndDate")->setDate(QDate::currentDate().addDays(-1));
    // A begin date after the end date is refused before any query runs.
    click("btnQuery");
    EXPECT_EQ(messages.texts(), QStringList{ QStringLiteral("开始日期不能大于结束日期！") });

    // Today only, by part of its number: the bill with a return is listed
    // but cannot be cancelled.
    messages.clear();
    child<QDateEdit>("dtpBeginDate")->setDate(QDate::currentDate());
    child<QDateEdit>("dtpEndDate")->setDate(QDate::currentDate());
    child<QCheckBox>("chkBillNo")->setChecked(true);
    // The last six characters are enough to find the bill, so part of a number matches.
    child<QLineEdit>("edtBillNo")->setText(returned.right(6));
    click("btnQuery");
    EXPECT_EQ(listedBills(), QStringList{ returned });
    choose(returned);
    cancelAs(QStringLiteral("dianzhang"), adminPassword());
    // The return is only detected after the question and the dialog. The bill keeps isclose 1.
    EXPECT_EQ(messages.texts().value(1), QStringLiteral("该销售单已办理退货，无法消单"));
    EXPECT_EQ(saleBillOf(admin(), returned).value("isclose").toInt(), 1);

    // The dialog: both boxes are needed; "取消" ends the cancellation.
    messages.clear();
    messages.queueAnswer(QMessageBox::Yes);
    // The first OK has both boxes empty, and the second has only the name. Each refusal leaves the
    // dialog open with result 0. Cancel then ends the cancellation, so the expected texts end with
    // the two prompts and contain no refusal or success message.
    dialogs.expect(QStringLiteral("TDelBillQueryForm"), [](QDialog &d) {
        d.findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
        d.findChild<QLineEdit *>(QStringLiteral("edtOperName"))->setText(QStringLiteral("dianzhang"));
        d.findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
        EXPECT_EQ(d.result(), 0);
        d.findChild<QPushButton *>(QStringLiteral("btnCancel"))->click();
        return d.result();
    });
    click("btnCancelBill");
    EXPECT_EQ(messages.texts(), (QStringList{ QStringLiteral("确定对销售单：") + returned + QStringLiteral("进行销单操作？"),
                                              QStringLiteral("请输入用户名！"), QStringLiteral("请输入密码！") }));
}

} // namespace
