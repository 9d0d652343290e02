// Sales on account, payments (cash, and card with its repayment fee) and
// the settling of bills in the charge repayment window, offscreen.
#include "Till5Support.h"

#include "members/FooterGrid.h"
#include "members/TPayAForm.h"
#include "members/TPayMonForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace leaf;
using namespace leaf::test;
using namespace leaf::test::till5;
using leaf::till::ChargeAccountModel;
using leaf::till::ChargePayment;
using leaf::till::TPayAForm;

namespace {

// The helpers query one member, open that member's bills with a click, read the member row, and
// script the payment dialog.
class ChargeAccountTest : public WindowTest<TPayAForm> {
protected:
    // "查  询" for one member number.
    void queryMember(const QString &member)
    {
        // click() is used instead of setChecked so the box's click handling runs. It is only
        // clicked when unchecked, since a second click would clear it.
        if (!child<QCheckBox>("chkCustomerId")->isChecked())
            child<QCheckBox>("chkCustomerId")->click();
        child<QLineEdit>("edtCustomerId")->setText(member);
        click("btnQuery");
    }

    void clickMember()
    {
        QTableView *view = form().memberGrid()->view();
        // A click on the first member row loads that member's bills into the bill grid.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 0)).center());
    }

    // The member grid's first row as shown.
    QStringList memberRow()
    {
        QStringList out;
        QAbstractItemModel *m = form().memberGrid()->view()->model();
        for (int c = 0; c < m->columnCount(); ++c)
            out << m->index(0, c).data().toString();
        return out;
    }

    // The next payment dialog: account name, amount, voucher; `refusals`
    // are tried first, each as (account name or "", amount).
    void answerPayment(const QString &accountName, double amount, const QString &voucher,
                       QList<QPair<QString, double>> refusals = {})
    {
        dialogs.expect(QStringLiteral("TPayMonForm"), [=](QDialog &d) {
            auto *account = d.findChild<QComboBox *>(QStringLiteral("cmbAccount"));
            auto *money = d.findChild<QDoubleSpinBox *>(QStringLiteral("edtMoney"));
            for (const auto &[name, value] : refusals) {
                account->setCurrentIndex(account->findText(name));
                money->setValue(value);
                d.findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
                EXPECT_EQ(d.result(), 0);
            }
            account->setCurrentIndex(account->findText(accountName));
            money->setValue(amount);
            d.findChild<QLineEdit *>(QStringLiteral("edtTickeSn"))->setText(voucher);
            d.findChild<QLineEdit *>(QStringLiteral("edtReMark"))->setText(QStringLiteral("还款"));
            d.findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
            return d.result();
        });
    }

    QList<QVariantMap> repayments(const QString &member)
    {
        // All log rows of the member, ordered by balance.
        return rowsOf(admin(), QStringLiteral("SELECT * FROM AccTranLog WHERE ObjectID = ? ORDER BY AccBlance"), { member });
    }
};

TEST_F(ChargeAccountTest, PaymentsInCashAndByCardThenTheBillIsSettled)
{
    const QString member = newMember(admin(), QStringLiteral("记帐客户"));
    // 400.00 at the member's 9.5 discount: 380.00 on account.
    const QString billNo = sell(sale(BookingKind::Charge, { { "1001", "斤", "400", 1 } }, member));
    ASSERT_FALSE(billNo.isEmpty());
    EXPECT_EQ(moneyOf(chargeAccountOf(admin(), member).value("owemoney")), money("380"));

    open();
    // With no member queried, paying and settling each give their own refusal.
    click("btnPay");
    click("btnSettle");
    EXPECT_EQ(messages.texts(), (QStringList{ QStringLiteral("请先查询客户！"), QStringLiteral("未选中欠款单！") }));

    messages.clear();
    queryMember(member);
    // The member row shows the number, the name, three money columns and the shop.
    EXPECT_EQ(memberRow(), (QStringList{ member, QStringLiteral("记帐客户"), QStringLiteral("￥380.00"), QStringLiteral("￥0.00"),
                                         QStringLiteral("￥380.00"), QStringLiteral("城东分店") }));
    EXPECT_EQ(form().memberGrid()->footerText(1), QStringLiteral("合计："));
    EXPECT_EQ(form().memberGrid()->footerText(2), QStringLiteral("￥380.00"));
    clickMember();
    ASSERT_EQ(form().billGrid()->view()->model()->rowCount(), 1);
    EXPECT_EQ(form().billGrid()->view()->model()->index(0, 0).data().toString(), billNo);
    EXPECT_EQ(form().billGrid()->footerText(2), QStringLiteral("￥380.00"));

    // Nothing paid yet: the bill cannot be settled.
    click("btnSettle");
    EXPECT_EQ(messages.texts(), QStringList{ QStringLiteral("对不起！还款金额不足，不能结算此单！") });

    // 180.00 in cash, after the dialog's refusals.
    messages.clear();
    const Money cashBefore = balanceOf(admin(), cashAccount);
    answerPayment(QStringLiteral("城东分店现金"), 180, QStringLiteral("P-001"),
                  { { QString(), 180 }, { QStringLiteral("城东分店现金"), 0 }, { QStringLiteral("城东分店现金"), 380.01 } });
    click("btnPay");
    EXPECT_EQ(messages.texts(), (QStringList{ QStringLiteral("请选择收款帐号！"), QStringLiteral("请输入收款金额！"),
                                              QStringLiteral("请输入正确的收款金额！"), QStringLiteral("入账成功！") }));
    QVariantMap account = chargeAccountOf(admin(), member);
    // After the payment, owemoney is 380 − 180 = 200 and returnmoney is 180.
    EXPECT_EQ(moneyOf(account.value("owemoney")), money("200"));
    EXPECT_EQ(moneyOf(account.value("returnmoney")), money("180"));
    EXPECT_EQ(balanceOf(admin(), cashAccount), cashBefore + money("180"));
    EXPECT_EQ(memberRow().mid(2, 3), (QStringList{ QStringLiteral("￥380.00"), QStringLiteral("￥180.00"), QStringLiteral("￥200.00") }));

    // 200.00 by card: the account's 1 % fee of 2.00 (at most 20.00) goes off again.
    messages.clear();
    const Money cardBefore = balanceOf(admin(), cardAccount);
    answerPayment(QStringLiteral("城东分店刷卡"), 200, QStringLiteral("P-002"));
    click("btnPay");
    EXPECT_EQ(messages.texts(), QStringList{ QStringLiteral("入账成功！") });
    account = chargeAccountOf(admin(), member);
    EXPECT_EQ(moneyOf(account.value("owemoney")), money("0"));
    EXPECT_EQ(moneyOf(account.value("returnmoney")), money("380"));
    EXPECT_EQ(balanceOf(admin(), cardAccount), cardBefore + money("198"));

    // The query picks the member's payment rows of type 8 and the fee rows of type 10. The fee
    // remark must match exactly, trailing space included. Ordering by account and then type gives
    // the cash payment, the card payment, and then the card fee.
    const QList<QVariantMap> log = rowsOf(
        admin(), QStringLiteral("SELECT * FROM AccTranLog WHERE (ObjectID = ? AND Type = 8) OR (Type = 10 AND ReMark = ?) ORDER BY Account, Type"),
        { member, QStringLiteral("还款刷卡手续费 ") });
    ASSERT_EQ(log.size(), 3);
    const struct {
        const char *account;
        int type;
        const char *money, *voucher;
        // accblance is the running account balance after each row: + 200 for the card payment,
        // then + 198 after the fee.
        Money balance;
    } expected[] = {
        { "00201", 8, "180", "P-001", cashBefore + money("180") },
        { "00202", 8, "200", "P-002", cardBefore + money("200") },
        { "00202", 10, "-2", "", cardBefore + money("198") },
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(log[i].value("account").toString(), QString::fromLatin1(expected[i].account));
        EXPECT_EQ(log[i].value("type").toInt(), expected[i].type);
        EXPECT_EQ(moneyOf(log[i].value("money")), money(expected[i].money));
        EXPECT_EQ(moneyOf(log[i].value("accblance")), expected[i].balance);
        EXPECT_EQ(log[i].value("tickesn").toString(), QString::fromLatin1(expected[i].voucher));
        // Both operator columns hold the cashier's code. billdate is expected at midnight of
        // today.
        EXPECT_EQ(log[i].value("handleman").toString(), QStringLiteral("00201"));
        EXPECT_EQ(log[i].value("opercode").toString(), QStringLiteral("00201"));
        EXPECT_EQ(log[i].value("billdate").toDateTime(), QDate::currentDate().startOfDay());
    }
    EXPECT_EQ(log[0].value("objectname").toString(), QStringLiteral("记帐客户"));
    EXPECT_EQ(log[0].value("remark").toString(), QStringLiteral("还款"));

    // Settling uses the payments up.
    messages.clear();
    // Yes answers the question that asks whether to settle the bill.
    messages.queueAnswer(QMessageBox::Yes);
    click("btnSettle");
    EXPECT_EQ(messages.texts(), (QStringList{ QStringLiteral("确定结算记帐单：") + billNo + QStringLiteral("？"),
                                              QStringLiteral("结算成功！") }));
    const QVariantMap bill = saleBillOf(admin(), billNo);
    // Settling sets isclose to 2 and havepay to 380, and uses up the 380 repaid, which sets
    // returnmoney back to 0.
    EXPECT_EQ(bill.value("isclose").toInt(), 2);
    EXPECT_EQ(moneyOf(bill.value("havepay")), money("380"));
    EXPECT_EQ(moneyOf(chargeAccountOf(admin(), member).value("returnmoney")), money("0"));
    EXPECT_EQ(form().billGrid()->view()->model()->rowCount(), 0);
    EXPECT_EQ(memberRow().mid(2, 3), (QStringList{ QStringLiteral("￥0.00"), QStringLiteral("￥0.00"), QStringLiteral("￥0.00") }));
}

// Runs at the model level with no window. 00299 exists in shop 002 with UseFlag 0, and it is
// refused with NoAccount just like the other two ids.
TEST_F(ChargeAccountTest, PaymentIntoAnAccountNotInUseAtTheShopWritesNothing)
{
    const QString member = newMember(admin());
    sell(sale(BookingKind::Charge, { { "2001", "个", "100", 1 } }, member));
    admin().exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, Money, AccountType, ShopCode, UseFlag, Poundage) "
                                "VALUES ('00299', '停用帐户', 0, 1, '002', 0, 0)"));
    ChargeAccountModel model(conn(), cashierLogin());
    model.queryMembers(std::nullopt, member);
    for (const char *account : { "00299", "00101", "00998" }) {
        SCOPED_TRACE(account);
        ChargePayment pay{ member, QStringLiteral("测试茶友"), money("50"), {}, QString::fromLatin1(account), {} };
        EXPECT_EQ(model.bookPayment(pay), ChargeAccountModel::PaymentResult::NoAccount);
    }
    // More than is owed is refused by the database as well.
    ChargePayment tooMuch{ member, QStringLiteral("测试茶友"), money("95.01"), {}, cashAccount, {} };
    EXPECT_EQ(model.bookPayment(tooMuch), ChargeAccountModel::PaymentResult::Failed);

    const QVariantMap account = chargeAccountOf(admin(), member);
    // Nothing was written by any attempt: the debt is unchanged, there are no repayment rows, and
    // 00299 still holds 0.
    EXPECT_EQ(moneyOf(account.value("owemoney")), money("95"));
    EXPECT_EQ(moneyOf(account.value("returnmoney")), money("0"));
    EXPECT_TRUE(repayments(member).isEmpty());
    EXPECT_EQ(balanceOf(admin(), QStringLiteral("00299")), money("0"));
}

TEST_F(ChargeAccountTest, ABillSettledElsewhereMeanwhileIsNotSettledTwice)
{
    const QString member = newMember(admin());
    const QString billNo = sell(sale(BookingKind::Charge, { { "2001", "个", "100", 1 } }, member));
    ChargeAccountModel model(conn(), cashierLogin());
    model.queryMembers(std::nullopt, member);
    // The full 95 is paid first, so the bill could be settled.
    ASSERT_EQ(model.bookPayment({ member, {}, money("95"), {}, cashAccount, {} }), ChargeAccountModel::PaymentResult::Booked);
    model.queryBills();
    ASSERT_TRUE(model.hasBills());
    // Another till settles the bill after this one listed it.
    admin().exec(QStringLiteral("UPDATE SaleBill SET IsClose = 2 WHERE BillNo = ?"), { billNo });
    // The model still holds the bill as listed, and settling must fail. returnmoney stays at 95,
    // so nothing was used up.
    EXPECT_FALSE(model.settleCurrentBill());
    EXPECT_EQ(moneyOf(chargeAccountOf(admin(), member).value("returnmoney")), money("95"));
    // And a bill whose amount the member's payments no longer cover.
    admin().exec(QStringLiteral("UPDATE SaleBill SET IsClose = 0 WHERE BillNo = ?"), { billNo });
    // The bill is open again, but the payments are now one cent short of 95. The same current bill
    // is retried without a new query, and settling must still fail and leave isclose at 0.
    admin().exec(QStringLiteral("UPDATE tCustomerShop SET ReturnMoney = 94.99 WHERE CustomerID = ?"), { member });
    EXPECT_FALSE(model.settleCurrentBill());
    EXPECT_EQ(saleBillOf(admin(), billNo).value("isclose").toInt(), 0);
}

} // namespace
