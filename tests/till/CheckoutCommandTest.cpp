// The quick box of the checkout window: line commands, complimentary
// lines, the Config.ini switches, the same-sale-code list and the current
// unit, clearing, shift change and leaving.
#include "CheckoutTestBase.h"

#include "dialogs/TGoodsListForm.h"

#include <QDateEdit>

using namespace leaf;
using namespace leaf::test::till;

namespace {

using CheckoutCommandTest = CheckoutTest;

TEST_F(CheckoutCommandTest, LineCommandsMoveChangeAndDeleteWhileCodesNeedTheEndOfTheList)
{
    open();
    enter(QStringLiteral("-"));   // an empty bill reads "-" as a code
    EXPECT_EQ(messages.texts(), QStringList{ QStringLiteral("没有此种商品！") });
    EXPECT_EQ(messages.messages().value(0).caption, QStringLiteral("管理员提示"));
    messages.clear();

    // Stock is read before the sale so the final checks compare against it rather than against
    // fixed numbers.
    const double stock1001 = stockOf(admin(), QStringLiteral("1001"), QStringLiteral("斤"));
    const double stock2002 = stockOf(admin(), QStringLiteral("2002"), QStringLiteral("个"));
    sell(QStringLiteral("1001"), QStringLiteral("2"), QStringLiteral("360"));
    EXPECT_FALSE(w().billNoBox()->text().isEmpty()) << "the first line shows the header";
    EXPECT_EQ(w().operatorBox()->text(), bill().context().operName);
    sell(QStringLiteral("2002"), QStringLiteral("5"), QStringLiteral("1"), true);   // complimentary
    sell(QStringLiteral("1003"), QStringLiteral("10"), QStringLiteral("168"));
    // 2 × 360 + 10 × 168 = 720 + 1680 = 2400; the complimentary line adds nothing.
    EXPECT_EQ(w().amountDueBox()->text(), QStringLiteral("￥2400.00"));

    enter(QStringLiteral("0"));    // to the complimentary line
    enter(QStringLiteral("+2"));   // more of it, nothing more to pay
    EXPECT_EQ(w().amountDueBox()->text(), QStringLiteral("￥2400.00"));
    enter(QStringLiteral("0"));
    enter(QStringLiteral("-5"));   // 2 - 5 = -3
    EXPECT_EQ(bill().BillListQuery().fieldByName(QStringLiteral("GoodsNum")).asString(), QStringLiteral("-3"));
    // The second 0 lands on the first line. Its quantity goes from 2 to -3, and the amount due
    // drops by 5 × 360 = 1800, from 2400 to 600.
    EXPECT_EQ(w().amountDueBox()->text(), QStringLiteral("￥600.00"));
    enter(QStringLiteral("+x"));
    // A sign followed by something that is not a number is refused with a message rather than read
    // as a code.
    EXPECT_EQ(messages.texts(), QStringList{ QStringLiteral("请输入正确的数量！") });
    messages.clear();

    enter(QStringLiteral("1"));    // the complimentary line again
    messages.queueAnswer(QMessageBox::Yes);
    enter(QStringLiteral("-"));
    EXPECT_EQ(messages.texts(), QStringList{ QStringLiteral("真的要删除这条记录吗？") });
    // Answered Yes, the delete leaves the 1001 and 1003 lines and empties the quick box.
    EXPECT_EQ(gridRows(), 2);
    EXPECT_EQ(w().quickBox()->text(), QString());
    messages.clear();

    enter(QStringLiteral("3"));    // last line: what follows is a code again
    enter(QStringLiteral("-"));
    enter(QStringLiteral("0"));
    // Once the cursor is on the last line, both - and 0 are looked up as goods codes. Each yields
    // the same not-found message, and no line changes.
    EXPECT_EQ(messages.texts(), QStringList(2, QStringLiteral("没有此种商品！")));
    EXPECT_EQ(gridRows(), 2);

    // Money is taken for a bill whose cursor is on a line: a click on one.
    pay(QStringLiteral("600"));
    // The first payment does not enable settling because no line is current. The click on row 0
    // makes one current, and the repeated payment then enables settling.
    EXPECT_FALSE(w().settleButton()->isEnabled());
    QTest::mouseClick(w().grid()->viewport(), Qt::LeftButton, {}, w().grid()->visualRect(w().grid()->model()->index(0, 0)).center());
    pay(QStringLiteral("600"));
    const QString billNo = settle();
    const QList<QVariantMap> moves = stockLogOf(admin(), billNo);
    ASSERT_EQ(moves.size(), 2);
    // Only two moves remain because the complimentary line was deleted. The -3 line is booked as
    // +3, which returns stock.
    EXPECT_DOUBLE_EQ(moves[0].value("stocknum").toDouble(), 3) << "a negative line brings stock back";
    EXPECT_DOUBLE_EQ(stockOf(admin(), QStringLiteral("1001"), QStringLiteral("斤")), stock1001 + 3);
    // Unchanged, because the 2002 line was deleted before settling.
    EXPECT_DOUBLE_EQ(stockOf(admin(), QStringLiteral("2002"), QStringLiteral("个")), stock2002);
}

TEST_F(CheckoutCommandTest, ComplimentaryLinesAddNothingAndAreBookedAsSuch)
{
    open();
    sell(QStringLiteral("1001"), QStringLiteral("1"), QStringLiteral("360"));
    sell(QStringLiteral("2002"), QStringLiteral("2"), QStringLiteral("1"), true);
    // The footer and the amount due count only the 360 line; the complimentary price of 1 is
    // ignored.
    EXPECT_EQ(w().footer()->text(), QStringLiteral("金额总计：￥360.00"));
    EXPECT_EQ(w().amountDueBox()->text(), QStringLiteral("￥360.00"));
    pay(QStringLiteral("360"));
    const QString billNo = settle();
    const QList<QVariantMap> moves = stockLogOf(admin(), billNo);
    ASSERT_EQ(moves.size(), 2);
    // The complimentary line is booked with issubjoin 1 and its entered price of 1, and like any
    // sale it moves stock by -2.
    EXPECT_EQ(moves[1].value("issubjoin").toInt(), 1);
    EXPECT_EQ(moneyOf(moves[1].value("pricenum")), money("1"));
    EXPECT_DOUBLE_EQ(moves[1].value("stocknum").toDouble(), -2);
}

TEST_F(CheckoutCommandTest, IfStockZeroRefusesQuantitiesAboveStock)
{
    // With IfStock=0 in the config, a quantity above stock is refused.
    open("IfStock=0\n");
    const QString stock = QString::number(stockOf(admin(), QStringLiteral("3001"), QStringLiteral("斤")));
    // Appending the digit 1 to the stock text raises the number (for example, stock 12 becomes
    // quantity 121), so the quantity exceeds stock.
    sell(QStringLiteral("3001"), stock + QStringLiteral("1"), QStringLiteral("20"));
    EXPECT_EQ(messages.texts(), QStringList{ QStringLiteral("库存不足！") });
    // No line is added for the refused quantity.
    EXPECT_EQ(gridRows(), 0);
    sell(QStringLiteral("3001"), stock, QStringLiteral("20"));
    EXPECT_EQ(gridRows(), 1);
    enter(QStringLiteral("+1"));
    // Raising an at-stock line by 1 brings a second refusal, and the quantity stays at the stock
    // figure.
    EXPECT_EQ(messages.texts().size(), 2);
    EXPECT_EQ(bill().BillListQuery().fieldByName(QStringLiteral("GoodsNum")).asString(), stock);
}

TEST_F(CheckoutCommandTest, IfPriceOneProposesTheSalePrice)
{
    const struct { QByteArray config; QString offered; } cases[] = {
        { "IfPrice=1\n", QStringLiteral("168.00") },
        { "", QStringLiteral("0.00") },
    };
    // Each case opens a fresh window with its own config.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.offered.toStdString());
        open(c.config);
        QStringList seen;
        // seen collects the values offered by the line dialog; its first entry is the proposed
        // price.
        answerLine(QStringLiteral("1"), QStringLiteral("168"), false, {}, &seen);
        enter(QStringLiteral("1003"));
        EXPECT_EQ(seen.value(0), c.offered);
        // The window is dropped so that the next case's open starts with that case's config.
        m_window.reset();
    }
}

TEST_F(CheckoutCommandTest, ASharedSaleCodeOpensTheListAndItsUnitStaysInForce)
{
    open();
    // One goods behind the sale code: straight to the dialog.
    answerLine(QStringLiteral("1"), QStringLiteral("360"), false, QStringLiteral("斤"));
    // A sale code with a single goods behind it skips the list and goes straight to the line
    // dialog.
    enter(QStringLiteral("12"));
    EXPECT_EQ(dialogs.opened(), QStringList{ QStringLiteral("TRecordNPForm") });
    EXPECT_EQ(gridRows(), 1);

    // Two goods behind "88": the list, rows of both shops.
    int listed = 0;
    // The handler counts the listed goods, picks 1004 of this shop and confirms with OK.
    dialogs.expect(QStringLiteral("TGoodsListForm"), [&](QDialog &d) {
        ClientDataSet &goods = static_cast<leaf::till::TGoodsListForm &>(d).goods();
        listed = goods.recordCount();
        EXPECT_TRUE(goods.locate(QStringLiteral("BarCode;ShopCode"), QVariantList{ QStringLiteral("1004"), shop }));
        d.findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
        return d.result();
    });
    QStringList seen;
    answerLine(QStringLiteral("1"), QStringLiteral("128"), false, {}, &seen);
    enter(QStringLiteral("88"));
    EXPECT_EQ(listed, 4);
    // The second value the line dialog showed is the code of the picked goods.
    EXPECT_EQ(seen.value(1), QStringLiteral("1004"));
    // The picked goods' unit stays on the unit label after the line is added.
    EXPECT_EQ(w().unitLabel()->text(), QStringLiteral("罐"));
    EXPECT_EQ(gridRows(), 2);

    // Later codes are looked for in that unit.
    enter(QStringLiteral("1002"));
    // 1002 is not found in the current unit, while 1004, which exists in it, sells normally on the
    // next line.
    EXPECT_EQ(messages.texts(), QStringList{ QStringLiteral("没有此种商品！") });
    sell(QStringLiteral("1004"), QStringLiteral("2"), QStringLiteral("128"));
    EXPECT_EQ(gridRows(), 3);
}

TEST_F(CheckoutCommandTest, ClearingCancellingAndTheSaleDateGuard)
{
    open();
    sell(QStringLiteral("1001"), QStringLiteral("1"), QStringLiteral("360"));
    const QDate today = w().saleDateBox()->date();
    w().saleDateBox()->setDate(today.addDays(-1));
    // With a line on the bill, the date change is refused and the date is set back to today.
    EXPECT_EQ(messages.texts(), QStringList{ QStringLiteral("请在添加销售单之前更改时间") });
    EXPECT_EQ(w().saleDateBox()->date(), today);

    messages.clear();
    enter(QStringLiteral("0."));   // answered No
    EXPECT_EQ(messages.texts(), QStringList{ QStringLiteral("真的要清空这张单吗？") });
    EXPECT_EQ(gridRows(), 1);
    messages.queueAnswer(QMessageBox::Yes);
    // With Yes queued, the same command empties the bill and makes it a new bill again.
    enter(QStringLiteral("0."));
    EXPECT_EQ(gridRows(), 0);
    EXPECT_TRUE(bill().isNewBill());

    sell(QStringLiteral("1001"), QStringLiteral("1"), QStringLiteral("360"));
    typeMember(QStringLiteral("8000001"));
    messages.queueAnswer(QMessageBox::Yes);
    // Cancel, answered Yes, clears the lines, the bill number, the member and the amount due
    // together.
    w().cancelButton()->click();
    EXPECT_EQ(gridRows(), 0);
    EXPECT_TRUE(w().billNoBox()->text().isEmpty());
    EXPECT_TRUE(w().memberNameBox()->text().isEmpty());
    EXPECT_EQ(w().amountDueBox()->text(), QStringLiteral("￥0.00"));

    // With no lines the date may change.
    w().saleDateBox()->setDate(today.addDays(-1));
    EXPECT_EQ(w().saleDateBox()->date(), today.addDays(-1));

    // An unknown member number gives a message and leaves the member box empty.
    typeMember(QStringLiteral("nosuch"));
    EXPECT_EQ(messages.texts().last(), QStringLiteral("没有此茶友的信息，请先添加！"));
    EXPECT_TRUE(w().memberNoBox()->text().isEmpty());
}

TEST_F(CheckoutCommandTest, AShiftChangeReplacesTheEngineWithoutDoublingTheBankList)
{
    open();
    sell(QStringLiteral("1001"), QStringLiteral("1"), QStringLiteral("360"));
    // The bill object's address identifies the engine, so a shift change is detected by comparing
    // pointers.
    const leaf::till::TBill *before = &bill();
    // A refused login, then cancelled: the running login goes on.
    dialogs.expect(QStringLiteral("TLoginForm"), [](QDialog &d) {
        d.findChild<QComboBox *>(QStringLiteral("cmbAppName"))->setEditText(s_server->address());
        d.findChild<QLineEdit *>(QStringLiteral("edtLogName"))->setText(QStringLiteral("dianzhang"));
        d.findChild<QLineEdit *>(QStringLiteral("edtPassWord"))->setText(QStringLiteral("wrong"));
        d.findChild<QPushButton *>(QStringLiteral("btnLogin"))->click();
        // The dialog reports Rejected even though Login was clicked, as when the cashier cancels
        // after the error.
        return int(QDialog::Rejected);
    });
    enter(QStringLiteral("//"));
    EXPECT_EQ(messages.texts(), QStringList{ QStringLiteral("密码不正确！") });
    EXPECT_EQ(&bill(), before) << "a cancelled shift change changes nothing";
    sell(QStringLiteral("1003"), QStringLiteral("1"), QStringLiteral("168"));
    // After the cancelled change, selling still adds to the same bill.
    EXPECT_EQ(gridRows(), 2);

    dialogs.expect(QStringLiteral("TLoginForm"), [](QDialog &d) {
        d.findChild<QComboBox *>(QStringLiteral("cmbAppName"))->setEditText(s_server->address());
        d.findChild<QLineEdit *>(QStringLiteral("edtLogName"))->setText(QStringLiteral("dianzhang"));
        d.findChild<QLineEdit *>(QStringLiteral("edtPassWord"))->setText(leaf::test::adminPassword());
        d.findChild<QPushButton *>(QStringLiteral("btnLogin"))->click();
        // Returning the dialog's own result lets a successful login close it as accepted.
        return d.result();
    });
    enter(QStringLiteral("//"));
    // A successful change gives a new bill object with an empty grid and the new operator's code.
    EXPECT_NE(&bill(), before);
    EXPECT_EQ(bill().context().operCode, QStringLiteral("00202"));
    EXPECT_EQ(gridRows(), 0);
    EXPECT_TRUE(w().billNoBox()->text().isEmpty());
    // Still two banks, not four: the new engine does not append its list to the old one.
    EXPECT_EQ(w().bankBox()->count(), 2);
    EXPECT_TRUE(w().statusOperator()->text().startsWith(QStringLiteral("操作员：")));
    sell(QStringLiteral("1001"), QStringLiteral("1"), QStringLiteral("360"));
    EXPECT_EQ(gridRows(), 1);
}

TEST_F(CheckoutCommandTest, SettingsAndLeaving)
{
    open();
    dialogs.expect(QStringLiteral("TSetForm"), [](QDialog &d) {
        d.findChild<QLineEdit *>(QStringLiteral("edtShopName"))->setText(QStringLiteral("叶府城东店"));
        // The first push button in the dialog confirms the settings.
        d.findChildren<QPushButton *>().value(0)->click();
        return d.result();
    });
    enter(QStringLiteral("/."));
    // The edited shop name reaches the data module's receipt header.
    EXPECT_EQ(m_dm->receiptHeader().shopName, QStringLiteral("叶府城东店"));

    // 1. toggles the help panel, so the second call makes it visible again.
    enter(QStringLiteral("1."));
    EXPECT_FALSE(w().helpPanel()->isVisible());
    enter(QStringLiteral("1."));
    EXPECT_TRUE(w().helpPanel()->isVisible());

    enter(QStringLiteral("/"));   // answered No
    EXPECT_EQ(messages.texts(), QStringList{ QStringLiteral("真的要退出吗？") });
    EXPECT_TRUE(w().isVisible());
    messages.queueAnswer(QMessageBox::Yes);
    enter(QStringLiteral("/"));
    // Leaving hides the window and releases the bill.
    EXPECT_FALSE(w().isVisible());
    EXPECT_EQ(m_dm->bill(), nullptr);
}

} // namespace

TEST_F(CheckoutCommandTest, WindowCommandsOpenTheirWindows)
{
    open();
    const std::pair<const char *, const char *> commands[] = {
        { "9.", "TSailBackForm" }, { "7.", "TWastForm" }, { "4.", "TPayAForm" }, { "5.", "TDelBillForm" }, { "2.", "TGuestForm" },
    };
    for (const auto &[command, window] : commands) {
        // Each window is rejected at once; only the fact that it opened is checked.
        dialogs.expect(QString::fromLatin1(window), [](QDialog &) { return int(QDialog::Rejected); });
        enter(QString::fromLatin1(command));
        EXPECT_EQ(dialogs.opened().last(), QString::fromLatin1(window)) << command;
    }
}
