// Paying at the checkout window: cash with change, a smaller amount, card,
// transfer, on account, gift; each booking read back from the database.
#include "CheckoutTestBase.h"

#include <QPushButton>

using namespace leaf;
using namespace leaf::test::till;

namespace {

using CheckoutPaymentTest = CheckoutTest;

TEST_F(CheckoutPaymentTest, CashWithChangeBooksTheAmountDueAndAsksForTheSalesperson)
{
    open();
    // A fresh window starts in cash mode, with the bank list disabled and nothing to settle.
    EXPECT_TRUE(w().cashButton()->isChecked());
    EXPECT_FALSE(w().bankBox()->isEnabled());
    EXPECT_FALSE(w().settleButton()->isEnabled());
    EXPECT_EQ(w().bankBox()->count(), 2);
    const double stock = stockOf(admin(), QStringLiteral("2001"), QStringLiteral("个"));
    const Money cash = balanceOf(admin(), cashAccount);

    typeMember(QStringLiteral("8000002"));
    EXPECT_EQ(w().memberNameBox()->text(), QStringLiteral("刘芳"));
    // This member's discount shows as 9, which takes 96.00 down to the 86.40 due below.
    EXPECT_EQ(w().discountBox()->text(), QStringLiteral("9"));
    EXPECT_FALSE(w().billNoBox()->text().isEmpty()) << "a member starts the bill";
    sell(QStringLiteral("2001"), QStringLiteral("4"), QStringLiteral("24"));
    EXPECT_EQ(gridRows(), 1);
    // 4 × 24 = 96.00 at full price in the footer, and 96.00 × 0.9 = 86.40 is due.
    EXPECT_EQ(w().amountDueBox()->text(), QStringLiteral("￥86.40"));
    EXPECT_EQ(w().footer()->text(), QStringLiteral("金额总计：￥96.00"));
    // A + on its own moves focus to the received amount.
    enter(QStringLiteral("+"));
    EXPECT_EQ(w().focusWidget(), w().receivedBox());
    pay(QStringLiteral("100"));
    EXPECT_EQ(w().receivedBox()->text(), QStringLiteral("100.00"));
    // 100.00 − 86.40 = 13.60.
    EXPECT_EQ(w().changeBox()->text(), QStringLiteral("￥13.60"));
    EXPECT_TRUE(w().settleButton()->isEnabled());
    EXPECT_TRUE(w().receiptButton()->isEnabled());

    const QString billNo = w().billNoBox()->text();
    messages.queueAnswer(QMessageBox::Yes);
    // Set up before the click because the settle step asks for the salesperson.
    answerSaleMan(QStringLiteral("李娜"), QStringLiteral("老客户"));
    w().settleButton()->click();

    EXPECT_EQ(messages.texts(), QStringList{ QStringLiteral("确定要结帐？") });
    const QVariantMap header = saleBillOf(admin(), billNo);
    EXPECT_EQ(moneyOf(header.value("salesum")), money("86.40"));
    // Both the sale sum and the paid amount equal the amount due, not the 100.00 handed over.
    EXPECT_EQ(moneyOf(header.value("havepay")), money("86.40"));
    EXPECT_EQ(header.value("customerid").toString(), QStringLiteral("8000002"));
    EXPECT_EQ(header.value("saleman").toString(), QStringLiteral("002001"));
    EXPECT_EQ(header.value("remark").toString(), QStringLiteral("老客户"));
    // The line keeps its price of 24; the discount shows only in the header.
    EXPECT_EQ(moneyOf(stockLogOf(admin(), billNo).value(0).value("pricenum")), money("24"));
    EXPECT_DOUBLE_EQ(stockOf(admin(), QStringLiteral("2001"), QStringLiteral("个")), stock - 4);
    // The cash account rises by 86.40, not by the 100 received.
    EXPECT_EQ(balanceOf(admin(), cashAccount), cash + money("86.40"));
    EXPECT_EQ(moneyOf(accountLogOf(admin(), billNo).value(0).value("money")), money("86.40"));

    // After settling, the window returns to an empty bill in cash mode.
    EXPECT_FALSE(w().settleButton()->isEnabled());
    EXPECT_TRUE(w().memberNoBox()->text().isEmpty());
    EXPECT_TRUE(w().receivedBox()->text().isEmpty());
    EXPECT_EQ(gridRows(), 0);
    EXPECT_TRUE(w().cashButton()->isChecked());
}

TEST_F(CheckoutPaymentTest, PayingLessThanDueBooksWhatWasPaidInTheLinePrices)
{
    open();
    sell(QStringLiteral("2001"), QStringLiteral("4"), QStringLiteral("24"));
    pay(QStringLiteral("80"));
    // Paying 80 against 96 due gives no change and no refusal.
    EXPECT_EQ(w().changeBox()->text(), QStringLiteral("￥0.00"));
    const QString billNo = settle();
    EXPECT_EQ(moneyOf(saleBillOf(admin(), billNo).value("salesum")), money("80"));
    // The shortfall is spread into the line price: 80 / 4 = 20.
    EXPECT_EQ(moneyOf(stockLogOf(admin(), billNo).value(0).value("pricenum")), money("20"));
}

TEST_F(CheckoutPaymentTest, CardAndTransferFillTheAmountAndBookIntoTheChosenBank)
{
    open();
    // Card books a 1 % fee (0.96 of 96.00) as outlay in the card account; transfer has no fee.
    const struct { const char *name; bool card; int bankIndex; QString account; const char *fee; } cases[] = {
        { "card", true, 0, cardAccount, "0.96" },             // 1 % of 96.00
        { "transfer", false, 1, transferAccount, "0" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Money before = balanceOf(admin(), c.account);
        sell(QStringLiteral("2001"), QStringLiteral("4"), QStringLiteral("24"));
        QRadioButton *button = c.card ? w().cardButton() : w().transferButton();
        button->click();
        EXPECT_TRUE(button->isChecked());
        EXPECT_TRUE(w().bankBox()->isEnabled());
        // Choosing card or transfer fills in the full 96.00 and enables settling without an amount
        // being typed.
        EXPECT_EQ(w().receivedBox()->text(), QStringLiteral("96.00"));
        EXPECT_TRUE(w().settleButton()->isEnabled()) << "the amount is entered at once";
        w().bankBox()->setCurrentIndex(c.bankIndex);
        const QString billNo = settle();

        const Money fee = money(c.fee);
        const QVariantMap header = saleBillOf(admin(), billNo);
        EXPECT_EQ(header.value("accountid").toString(), c.account);
        EXPECT_EQ(moneyOf(header.value("outlay")), fee);
        // The chosen account grows by 96 less the fee.
        EXPECT_EQ(balanceOf(admin(), c.account), before + money("96") - fee);
        // Card writes two account log lines, transfer writes one.
        EXPECT_EQ(accountLogOf(admin(), billNo).size(), c.card ? 2 : 1);
        EXPECT_TRUE(w().cashButton()->isChecked());
        EXPECT_FALSE(w().bankBox()->isEnabled());
    }
}

TEST_F(CheckoutPaymentTest, SaleOnAccountNeedsAMemberAndRaisesTheReceivable)
{
    // Deleting this member's receivable row for the shop makes the later OweMoney total come only
    // from the two sales below.
    admin().exec(QStringLiteral("DELETE FROM tCustomerShop WHERE CustomerID = '8000001' AND ShopCode = ?"), { shop });
    open();
    enter(QStringLiteral("3."));
    // On an empty bill, 3. only asks for goods first.
    EXPECT_EQ(messages.texts(), QStringList{ QStringLiteral("请先添加产品信息！") });

    QStringList bills;
    // Bills of 2 and 1 at 50 come to 100 and 50; at this member's 9.5 that is 95 + 47.5 = 142.5.
    for (const char *quantity : { "2", "1" }) {
        messages.clear();
        typeMember(QStringLiteral("8000001"));
        sell(QStringLiteral("1005"), QString::fromLatin1(quantity), QStringLiteral("50"));
        bills << w().billNoBox()->text();
        messages.queueAnswer(QMessageBox::Yes);
        answerSaleMan();
        // After the Yes answer, 3. books the bill on account and leaves an empty grid.
        enter(QStringLiteral("3."));
        EXPECT_EQ(messages.texts(), QStringList{ QStringLiteral("是否记帐？") });
        EXPECT_EQ(messages.messages().value(0).caption, QStringLiteral("系统提示"));
        EXPECT_EQ(gridRows(), 0);
    }
    // 100 and 50 at 9.5.
    EXPECT_EQ(moneyOf(scalarOf(admin(), QStringLiteral("SELECT OweMoney FROM tCustomerShop WHERE CustomerID = '8000001' AND ShopCode = ?"), { shop })),
              money("142.5"));
    // The on-account bill stays at isclose 0 and writes no account log line.
    EXPECT_EQ(saleBillOf(admin(), bills[1]).value("isclose").toInt(), 0);
    EXPECT_TRUE(accountLogOf(admin(), bills[1]).isEmpty());
}

TEST_F(CheckoutPaymentTest, AGiftNeedsAMemberFirst)
{
    open();
    const double stock = stockOf(admin(), QStringLiteral("1004"), QStringLiteral("罐"));
    sell(QStringLiteral("1004"), QStringLiteral("1"), QStringLiteral("128"));
    const QString billNo = w().billNoBox()->text();
    // The first "8." only brings up the member picker; the member chosen
    // there goes into the member box.
    dialogs.expect(QStringLiteral("TGuestForm"), [](QDialog &d) {
        d.findChild<QLineEdit *>(QStringLiteral("edtFind"))->setText(QStringLiteral("陈杰"));
        d.findChild<QPushButton *>(QStringLiteral("btnFind"))->click();
        d.findChild<QPushButton *>(QStringLiteral("btnChoose"))->click();
        return d.result();
    });
    enter(QStringLiteral("8."));
    // Without a member, the first 8. only shows this message and the picker; nothing is booked
    // yet.
    EXPECT_EQ(messages.texts(), QStringList{ QStringLiteral("请先选择茶友！") });
    EXPECT_EQ(gridRows(), 1);
    EXPECT_TRUE(saleBillOf(admin(), billNo).isEmpty());
    // The member chosen in the picker is now on the bill, which is what the second 8. needs.
    EXPECT_EQ(w().memberNameBox()->text(), QStringLiteral("陈杰"));

    messages.queueAnswer(QMessageBox::Yes);
    answerSaleMan();
    enter(QStringLiteral("8."));
    EXPECT_EQ(messages.texts().last(), QStringLiteral("确定要送出此商品？"));
    // The gift is booked with isclose 3 and the picked member, and stock falls by the one unit
    // given.
    EXPECT_EQ(saleBillOf(admin(), billNo).value("isclose").toInt(), 3);
    EXPECT_EQ(saleBillOf(admin(), billNo).value("customerid").toString(), QStringLiteral("8000003"));
    EXPECT_DOUBLE_EQ(stockOf(admin(), QStringLiteral("1004"), QStringLiteral("罐")), stock - 1);
}

TEST_F(CheckoutPaymentTest, NothingDueCannotBeSettled)
{
    open();
    // The bill has only a complimentary line, so nothing is due.
    sell(QStringLiteral("2002"), QStringLiteral("3"), QStringLiteral("1"), true);
    EXPECT_EQ(w().amountDueBox()->text(), QStringLiteral("￥0.00"));
    pay(QStringLiteral("5"));
    // Even with money entered, a bill with 0 due is refused and settling stays disabled.
    EXPECT_EQ(messages.texts(), QStringList{ QStringLiteral("0元不能结算！") });
    EXPECT_FALSE(w().settleButton()->isEnabled());
}

} // namespace
