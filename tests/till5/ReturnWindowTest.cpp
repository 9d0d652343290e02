// Sale returns in the return window, offscreen: what a booked return
// writes (return bill, the sale's BackSum, the member's receivable, the
// movements and stock) and what is refused.
#include "Till5Support.h"

#include "members/FooterGrid.h"
#include "returns/TSailBackForm.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace leaf;
using namespace leaf::test;
using namespace leaf::test::till5;
using leaf::till::TSailBackForm;

namespace {

class ReturnWindowTest : public WindowTest<TSailBackForm> {
protected:
    void find(const QString &billNo)
    {
        // A refusal from the lookup shows up in messages, and a match fills the header and the
        // grid.
        box("edtSaleBillNo")->setText(billNo);
        click("btnFind");
    }

    // The grid's rows as shown: bar code, quantity, unit, price, refund,
    // bill state.
    QList<QStringList> gridRows()
    {
        QList<QStringList> rows;
        // The rows are read through the view's model, so prices come out formatted as displayed,
        // for example "￥360.00".
        QAbstractItemModel *m = form().grid()->view()->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList row;
            // Column 1 is left out of the comparison.
            for (int c : { 0, 2, 3, 4, 5, 6 })
                row << m->index(r, c).data().toString();
            rows << row;
        }
        return rows;
    }

    // Deletes the line of this bar code (the grid's popup "删除").
    void dropLine(const QString &barCode)
    {
        // locate moves the lines cursor onto this bar code, because deleteLine removes the current
        // line. A failed ASSERT here returns only from this helper, and the test itself keeps
        // running.
        ASSERT_TRUE(form().model().lines().locate(QStringLiteral("BarCode"), barCode));
        form().deleteLine();
    }

    // "保存" with Yes; the number shown afterwards.
    QString save()
    {
        // The save asks for confirmation first, so the Yes has to be queued before the click.
        messages.queueAnswer(QMessageBox::Yes);
        click("btnSave");
        return box("edtReturnNo")->text();
    }

    QVariantMap returnOf(const QString &saleNo)
    {
        // Looks up the return by the number of the sale it reverses. The map is empty when no
        // return was booked.
        return rowOf(admin(), QStringLiteral("SELECT * FROM SaleBackBill WHERE SaleBillNo = ?"), { saleNo });
    }
};

TEST_F(ReturnWindowTest, FullReturnOfAPaidSaleRefundsItsBookedTotalAndRestocks)
{
    const QString member = newMember(admin());
    // 745.00 at 9.5: 707.75 paid; the gift line refunds nothing.
    const QString saleNo = sell(sale(BookingKind::Sale,
                                  { { "1001", "斤", "360", 2 }, { "2001", "个", "25", 1 }, { "2002", "个", "1", 10, true } },
                                  member));
    ASSERT_FALSE(saleNo.isEmpty());
    // Stock and the cash balance are taken before the window opens, so that afterwards only the
    // return's own effect is compared.
    const double stock1001 = stockOf(admin(), QStringLiteral("1001"), QStringLiteral("斤"));
    const double stock2001 = stockOf(admin(), QStringLiteral("2001"), QStringLiteral("个"));
    const double stock2002 = stockOf(admin(), QStringLiteral("2002"), QStringLiteral("个"));
    const Money cash = balanceOf(admin(), cashAccount);

    open();
    EXPECT_FALSE(child<QGroupBox>("gbFind")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("btnSave")->isEnabled());
    // "btnNew" opens a return: it unlocks the find group, locks "btnNew" and fills in the
    // operator.
    click("btnNew");
    EXPECT_TRUE(form().returnOpen());
    EXPECT_TRUE(child<QGroupBox>("gbFind")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("btnNew")->isEnabled());
    EXPECT_EQ(box("edtOperator")->text(), cashier);

    find(saleNo);
    // No message may appear for a valid sale. If one does, the failure prints its texts.
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u',').toStdString();
    EXPECT_EQ(box("edtCustomerId")->text(), member);
    EXPECT_EQ(box("edtCustomerName")->text(), QStringLiteral("测试茶友"));
    EXPECT_EQ(box("edtSaleMan")->text(), cashier);
    EXPECT_EQ(box("edtDiscount")->text(), QStringLiteral("9.5"));
    // Quantities show negated, and each refund is the line total at 9.5: 2 × 360 × 0.95 = 684.00
    // and 25 × 0.95 = 23.75. The gift line refunds 0.00.
    EXPECT_EQ(gridRows(), (QList<QStringList>{
                              { "1001", "-2", "斤", "￥360.00", "￥684.00", "销售单" },
                              { "2001", "-1", "个", "￥25.00", "￥23.75", "销售单" },
                              { "2002", "-10", "个", "￥1.00", "￥0.00", "销售单" },
                          }));
    EXPECT_EQ(form().grid()->footerText(1), QStringLiteral("金额总计："));
    // The footer is 684.00 + 23.75 = 707.75, the amount booked on the sale.
    EXPECT_EQ(form().grid()->footerText(5), QStringLiteral("￥707.75"));

    box("edtReMark")->setText(QStringLiteral("整单退货"));
    const QString returnNo = save();
    EXPECT_EQ(messages.texts(), (QStringList{ QStringLiteral("是否要退货？"), QStringLiteral("退货成功！") }));
    // The success message uses the same caption as the refusals.
    EXPECT_EQ(messages.messages().last().caption, QStringLiteral("管理员提示"));
    EXPECT_FALSE(form().returnOpen());
    EXPECT_TRUE(child<QPushButton>("btnNew")->isEnabled());
    EXPECT_FALSE(child<QGroupBox>("gbLines")->isEnabled());

    const QVariantMap back = returnOf(saleNo);
    EXPECT_EQ(back.value("billno").toString(), returnNo);
    // The number is the prefix followed by today's yyMMdd. That makes 11 characters, so the
    // 15-character length leaves 4 more.
    EXPECT_TRUE(returnNo.startsWith(QStringLiteral("TH002") + QDate::currentDate().toString(QStringLiteral("yyMMdd"))))
        << returnNo.toStdString();
    EXPECT_EQ(returnNo.size(), 15);
    // The return is stored as a negative sale with nothing paid, and the sale's BackSum is given
    // the same -707.75.
    EXPECT_EQ(moneyOf(back.value("salesum")), money("-707.75"));
    EXPECT_EQ(moneyOf(back.value("havepay")), money("0"));
    EXPECT_EQ(back.value("isclose").toInt(), 0);
    EXPECT_DOUBLE_EQ(back.value("discount").toDouble(), 9.5);
    EXPECT_EQ(back.value("opercode").toString(), QStringLiteral("00201"));
    EXPECT_EQ(back.value("shopcode").toString(), shop);
    EXPECT_EQ(back.value("remark").toString(), QStringLiteral("整单退货"));
    EXPECT_EQ(moneyOf(saleBillOf(admin(), saleNo).value("backsum")), money("-707.75"));

    // There is one movement per line, in line order. Each has type 3 and a positive quantity, so
    // the goods are restocked, and only the gift line has issubjoin set.
    const QList<QVariantMap> moves = stockLogOf(admin(), returnNo);
    ASSERT_EQ(moves.size(), 3);
    const struct { const char *barCode; double quantity; int complimentary; } expected[] = {
        { "1001", 2, 0 }, { "2001", 1, 0 }, { "2002", 10, 1 },
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].barCode);
        EXPECT_EQ(moves[i].value("barcode").toString(), QString::fromLatin1(expected[i].barCode));
        EXPECT_DOUBLE_EQ(moves[i].value("stocknum").toDouble(), expected[i].quantity);
        EXPECT_EQ(moves[i].value("billtypeid").toInt(), 3);
        EXPECT_EQ(moves[i].value("issubjoin").toInt(), expected[i].complimentary);
    }
    EXPECT_DOUBLE_EQ(stockOf(admin(), QStringLiteral("1001"), QStringLiteral("斤")), stock1001 + 2);
    EXPECT_DOUBLE_EQ(stockOf(admin(), QStringLiteral("2001"), QStringLiteral("个")), stock2001 + 1);
    EXPECT_DOUBLE_EQ(stockOf(admin(), QStringLiteral("2002"), QStringLiteral("个")), stock2002 + 10);
    // A return moves no money: the takings stay on the account.
    EXPECT_EQ(balanceOf(admin(), cashAccount), cash);
    // No account movement and no receivable is written for a paid sale's return.
    EXPECT_TRUE(accountLogOf(admin(), returnNo).isEmpty());
    EXPECT_TRUE(chargeAccountOf(admin(), member).isEmpty());

    // A second return against the bill is refused.
    messages.clear();
    // Once one return has been booked against a sale, looking that sale up again is refused and
    // the grid stays empty.
    click("btnNew");
    find(saleNo);
    EXPECT_EQ(messages.texts(), QStringList{ QStringLiteral("该销售单已做过退货处理!") });
    EXPECT_EQ(form().grid()->view()->model()->rowCount(), 0);
}

TEST_F(ReturnWindowTest, PartialReturnOfAnOpenSaleOnAccountLowersTheReceivable)
{
    const QString member = newMember(admin());
    // 410.00 at 9.5: 389.50 on account.
    const QString saleNo = sell(sale(BookingKind::Charge, { { "1001", "斤", "360", 1 }, { "2001", "个", "25", 2 } }, member));
    // (360 + 2 × 25) × 0.95 = 389.50 is owed after the charge sale.
    ASSERT_EQ(moneyOf(chargeAccountOf(admin(), member).value("owemoney")), money("389.5"));
    const double stock1001 = stockOf(admin(), QStringLiteral("1001"), QStringLiteral("斤"));
    const double stock2001 = stockOf(admin(), QStringLiteral("2001"), QStringLiteral("个"));

    open();
    click("btnNew");
    find(saleNo);
    // Row 1 refunds 2 × 25 × 0.95 = 47.50 and shows the state of an open bill on account.
    EXPECT_EQ(gridRows().value(1), (QStringList{ "2001", "-2", "个", "￥25.00", "￥47.50", "未结算记帐单" }));
    // Dropping 1001 leaves only the 2001 line, so the footer falls to 47.50.
    dropLine(QStringLiteral("1001"));
    EXPECT_EQ(form().grid()->footerText(5), QStringLiteral("￥47.50"));
    const QString returnNo = save();
    EXPECT_EQ(lastMessage(), QStringLiteral("退货成功！"));

    // The receivable falls by the refund: 389.50 - 47.50 = 342.
    EXPECT_EQ(moneyOf(chargeAccountOf(admin(), member).value("owemoney")), money("342"));
    EXPECT_EQ(moneyOf(saleBillOf(admin(), saleNo).value("backsum")), money("-47.5"));
    EXPECT_EQ(moneyOf(returnOf(saleNo).value("salesum")), money("-47.5"));
    const QList<QVariantMap> moves = stockLogOf(admin(), returnNo);
    ASSERT_EQ(moves.size(), 1);
    EXPECT_DOUBLE_EQ(moves[0].value("stocknum").toDouble(), 2);
    // Stock for 1001 is unchanged because its line was dropped. Only 2001 comes back, by 2.
    EXPECT_DOUBLE_EQ(stockOf(admin(), QStringLiteral("1001"), QStringLiteral("斤")), stock1001);
    EXPECT_DOUBLE_EQ(stockOf(admin(), QStringLiteral("2001"), QStringLiteral("个")), stock2001 + 2);
}

TEST_F(ReturnWindowTest, ReturnsOfAPaidSaleOrASettledOneLeaveTheReceivableAlone)
{
    const QString member = newMember(admin());
    // 460.00 at 9.5: 437.00 on account.
    const QString onAccount = sell(sale(BookingKind::Charge, { { "2001", "个", "100", 1 }, { "1001", "斤", "360", 1 } }, member));
    // Settled meanwhile: paid, so a return no longer lowers what is owed.
    admin().exec(QStringLiteral("UPDATE SaleBill SET IsClose = 2 WHERE BillNo = ?"), { onAccount });
    const QString partlyReturned = sell(sale(BookingKind::Sale, { { "2001", "个", "30", 1 }, { "1001", "斤", "360", 1 } }, member));

    open();
    // Both returns drop the 1001 line and give back the single remaining 2001 line.
    for (const QString &saleNo : { onAccount, partlyReturned }) {
        SCOPED_TRACE(saleNo.toStdString());
        click("btnNew");
        find(saleNo);
        dropLine(QStringLiteral("1001"));
        save();
        EXPECT_EQ(lastMessage(), QStringLiteral("退货成功！"));
        // Neither return lowers the receivable. The settled bill is no longer open, and the paid
        // sale never added to what is owed.
        EXPECT_EQ(moneyOf(chargeAccountOf(admin(), member).value("owemoney")), money("437"));
    }
    // The shares: 95.00 for the 100.00 line of the settled bill, 28.50 for
    // the 30.00 line of a 390.00 sale paid at 9.5.
    EXPECT_EQ(moneyOf(saleBillOf(admin(), onAccount).value("backsum")), money("-95"));
    EXPECT_EQ(moneyOf(saleBillOf(admin(), partlyReturned).value("backsum")), money("-28.5"));
}

TEST_F(ReturnWindowTest, RefusalsWriteNothing)
{
    const QString saleNo = sell(sale(BookingKind::Sale, { { "2001", "个", "25", 2 } }));
    const QString cancelled = sell(sale(BookingKind::Sale, { { "2001", "个", "25", 1 } }));
    // IsClose 4 makes this sale unfindable, as the refusal below shows.
    admin().exec(QStringLiteral("UPDATE SaleBill SET IsClose = 4 WHERE BillNo = ?"), { cancelled });
    // The tail after the first five characters is kept under another prefix, and the bill is
    // inserted with ShopCode '001', so the number exists but belongs to another shop.
    const QString otherShop = QStringLiteral("XS001") + saleNo.mid(5);
    admin().exec(QStringLiteral("INSERT INTO SaleBill (BillNo, ShopCode, IsClose, SaleSum) VALUES (?, '001', 1, 10)"), { otherShop });
    const double stock = stockOf(admin(), QStringLiteral("2001"), QStringLiteral("个"));

    open();
    click("btnNew");
    const struct {
        QString number;
        const char *message;
    } refused[] = {
        { QStringLiteral("  "), "请输入销售单号" },
        { cancelled, "没有此销售单!" },
        { otherShop, "没有此销售单!" },
        { QStringLiteral("XS002000000ZZZZ"), "没有此销售单!" },
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.message);
        messages.clear();
        find(c.number);
        EXPECT_EQ(messages.texts(), QStringList{ QString::fromUtf8(c.message) });
        EXPECT_EQ(messages.messages().value(0).caption, QStringLiteral("管理员提示"));
    }

    // Every line removed: "没有退货单！"; the return stays open.
    messages.clear();
    // With every line dropped the save is refused. The sale number is cleared, but the return
    // stays open and "btnNew" is unlocked.
    find(saleNo);
    dropLine(QStringLiteral("2001"));
    click("btnSave");
    EXPECT_EQ(messages.texts(), QStringList{ QStringLiteral("没有退货单！") });
    EXPECT_TRUE(form().returnOpen());
    EXPECT_TRUE(box("edtSaleBillNo")->text().isEmpty());
    EXPECT_TRUE(child<QPushButton>("btnNew")->isEnabled());

    // No to the question abandons the return.
    click("btnNew");
    find(saleNo);
    messages.clear();
    // No answer is queued, so the question is not accepted and the return is closed without being
    // booked.
    click("btnSave");
    EXPECT_EQ(messages.texts(), QStringList{ QStringLiteral("是否要退货？") });
    EXPECT_FALSE(form().returnOpen());

    // "撤销" after Yes empties the window.
    click("btnNew");
    find(saleNo);
    // Undo asks first, and after Yes it closes the return and empties both the header and the
    // lines.
    messages.queueAnswer(QMessageBox::Yes);
    click("btnUndo");
    EXPECT_FALSE(form().returnOpen());
    EXPECT_FALSE(form().model().lines().isActive());
    EXPECT_TRUE(box("edtSaleBillNo")->text().isEmpty());
    EXPECT_TRUE(box("edtCustomerId")->text().isEmpty());

    // None of the paths above wrote a return, a BackSum or a stock change.
    EXPECT_TRUE(returnOf(saleNo).isEmpty());
    EXPECT_TRUE(isNull(saleBillOf(admin(), saleNo).value("backsum")) || moneyOf(saleBillOf(admin(), saleNo).value("backsum")).isZero());
    EXPECT_DOUBLE_EQ(stockOf(admin(), QStringLiteral("2001"), QStringLiteral("个")), stock);
}

TEST_F(ReturnWindowTest, FindingAnotherSaleReplacesHeaderAndLines)
{
    const QString first = sell(sale(BookingKind::Sale, { { "2001", "个", "25", 1 } }, QStringLiteral("8000001")));
    const QString second = sell(sale(BookingKind::Sale, { { "1001", "斤", "360", 1 } }));
    open();
    click("btnNew");
    find(first);
    EXPECT_EQ(box("edtCustomerId")->text(), QStringLiteral("8000001"));
    // Finding a second sale replaces the first one entirely. Its header has no member, so the
    // member box is emptied.
    find(second);
    EXPECT_EQ(form().model().sale()->billNo, second);
    EXPECT_TRUE(box("edtCustomerId")->text().isEmpty());
    EXPECT_EQ(gridRows().size(), 1);
    EXPECT_EQ(gridRows().value(0).value(0), QStringLiteral("1001"));
    save();
    EXPECT_EQ(lastMessage(), QStringLiteral("退货成功！"));
    EXPECT_TRUE(returnOf(first).isEmpty());
    // Only the second sale is returned: its single line at 360 gives -360, and the first sale has
    // no return.
    EXPECT_EQ(moneyOf(saleBillOf(admin(), second).value("backsum")), money("-360"));
}

TEST_F(ReturnWindowTest, LeavingAnOpenReturnAsksFirst)
{
    open();
    // With no return open, "btnExit" closes the window without asking.
    click("btnExit");
    EXPECT_FALSE(form().isVisible());
    EXPECT_TRUE(messages.texts().isEmpty());

    form().show();
    click("btnNew");
    // With a return open, exit asks first. With no answer queued the window stays visible, and
    // after Yes close() goes through.
    click("btnExit");
    EXPECT_EQ(messages.texts(), QStringList{ QStringLiteral("退货单未保存是否要退出") });
    EXPECT_TRUE(form().isVisible());
    messages.queueAnswer(QMessageBox::Yes);
    form().close();
    EXPECT_FALSE(form().isVisible());
}

} // namespace
