// The sale engine against a real server on both engines: what each booking
// writes, read back from the database.
#include "ServerTestBase.h"
#include "TillTestSupport.h"

#include "bill/TBill.h"
#include "ui/MessageService.h"

using namespace leaf;
using namespace leaf::test;
using namespace leaf::test::till;
using leaf::till::BillOptions;
using leaf::till::BookingKind;
using leaf::till::PaymentKind;
using leaf::till::SaleContext;
using leaf::till::TBill;

namespace {

// Fixture for the engine tests: it connects as the cashier, builds one bill with a fixed sale
// context, and captures every message shown during the test so assertions can compare the texts.
class EngineTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        // When the base SetUp skips or fails fatally, the test body does not run, so m_conn and
        // m_bill may stay null here.
        if (IsSkipped() || HasFatalFailure())
            return;
        m_conn = connectAs(server(), cashier);
        m_bill = makeBill({});
    }

    // Builds another bill on the same connection. Tests pass the options as two flags; the test
    // names pair the first with IfStockZero and the second with IfPrice.
    std::unique_ptr<TBill> makeBill(BillOptions options)
    {
        // Every bill sells for the shop under operator code 00201, the code later expected in
        // headers and account logs.
        return std::make_unique<TBill>(*m_conn, SaleContext{ shop, QStringLiteral("城东分店"), QStringLiteral("00201"), cashier },
                                       options);
    }

    TBill &bill() { return *m_bill; }

    // Enters a code as the checkout window does, with the dialog's values.
    void addLine(TBill &b, const QString &code, const QString &unit, Money price, double quantity, bool complimentary = false)
    {
        // An ASSERT in this helper only returns from the helper, and the calling test goes on with
        // the line missing.
        const auto hit = b.FindGoods(code, unit);
        ASSERT_TRUE(hit.has_value()) << code.toStdString();
        // Lines carry only the date part of the sale time.
        ASSERT_TRUE(b.AddLine(hit->barCode, m_saleTime.date(), hit->goodsKind, unit, complimentary, price, quantity));
    }

    QString book(BookingKind kind, PaymentKind payment, const QString &account, Money amount)
    {
        // A non-fatal check, so a failed booking still returns its bill number (possibly empty)
        // and the failure lists the collected messages.
        const auto r = bill().Checkout(kind, payment, account, m_saleTime, amount);
        EXPECT_TRUE(r.booked) << messages.texts().join(u',').toStdString();
        return r.billNo;
    }

    // A fixed time of day makes header dates comparable exactly, and today's date fixes the yyMMdd
    // part of bill numbers.
    QDateTime m_saleTime = QDateTime(QDate::currentDate(), QTime(10, 30, 15));
    std::unique_ptr<RemoteConnection> m_conn;
    std::unique_ptr<TBill> m_bill;
    ui::ScriptedMessageService messages;
    ui::MessageServiceScope scope{ messages };
};

TEST_P(EngineTest, CashSaleBooksHeaderMovementsStocksAndTakings)
{
    // Stock is read before the sale, because each movement records the stock as it stood before
    // that line was booked.
    const double stock1001 = stockOf(admin(), QStringLiteral("1001"), QStringLiteral("斤"));
    const double stock2001 = stockOf(admin(), QStringLiteral("2001"), QStringLiteral("个"));
    const double stock2002 = stockOf(admin(), QStringLiteral("2002"), QStringLiteral("个"));
    const Money cash = balanceOf(admin(), cashAccount);

    addLine(bill(), QStringLiteral("1001"), QStringLiteral("斤"), money("360"), 2);
    // The goods number resolves to bar code 2001, as the movement check below expects.
    addLine(bill(), QStringLiteral("2240190001"), QStringLiteral("个"), money("25"), 1);   // by goods number
    addLine(bill(), QStringLiteral("2002"), QStringLiteral("个"), money("1"), 10, true);   // complimentary
    // 2 × 360 + 1 × 25 = 745; the complimentary 10 × 1 adds nothing.
    EXPECT_EQ(bill().total(), money("745"));
    EXPECT_TRUE(bill().billNo().startsWith(QStringLiteral("XS002") + m_saleTime.toString(QStringLiteral("yyMMdd"))));

    // The amount equals the total, so the line prices are booked unchanged.
    const QString billNo = book(BookingKind::Sale, PaymentKind::CashOrTransfer, cashAccount, money("745"));
    ASSERT_FALSE(billNo.isEmpty());
    // A booked bill resets to a new, empty bill.
    EXPECT_TRUE(bill().isNewBill());
    EXPECT_FALSE(bill().hasLines());

    const QVariantMap header = saleBillOf(admin(), billNo);
    EXPECT_EQ(header.value("isclose").toInt(), 1);
    EXPECT_EQ(moneyOf(header.value("salesum")), money("745"));
    EXPECT_EQ(moneyOf(header.value("havepay")), money("745"));
    EXPECT_EQ(header.value("accountid").toString(), cashAccount);
    EXPECT_EQ(header.value("shopcode").toString(), shop);
    EXPECT_EQ(header.value("opercode").toString(), QStringLiteral("00201"));
    // A discount of 10 means full price; the member at 9 below pays 90 %.
    EXPECT_DOUBLE_EQ(header.value("discount").toDouble(), 10);
    EXPECT_EQ(header.value("billdate").toDateTime(), m_saleTime);
    // Cash books no fee, unlike the card test, where outlay holds the fee.
    EXPECT_TRUE(isNull(header.value("outlay")));

    const QList<QVariantMap> moves = stockLogOf(admin(), billNo);
    ASSERT_EQ(moves.size(), 3);
    // Movements come back in line order, with sold quantities negative and the complimentary flag
    // as 1.
    const struct { const char *barCode; double quantity; const char *price; int complimentary; double stock; } expected[] = {
        { "1001", -2, "360", 0, stock1001 }, { "2001", -1, "25", 0, stock2001 }, { "2002", -10, "1", 1, stock2002 },
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].barCode);
        EXPECT_EQ(moves[i].value("barcode").toString(), QString::fromLatin1(expected[i].barCode));
        EXPECT_DOUBLE_EQ(moves[i].value("stocknum").toDouble(), expected[i].quantity);
        EXPECT_EQ(moneyOf(moves[i].value("pricenum")), money(expected[i].price));
        EXPECT_EQ(moves[i].value("issubjoin").toInt(), expected[i].complimentary);
        EXPECT_EQ(moves[i].value("billtypeid").toInt(), 0);
        EXPECT_DOUBLE_EQ(moves[i].value("stocks").toDouble(), expected[i].stock);
        // The movement date is the start of the sale day, not the sale time.
        EXPECT_EQ(moves[i].value("factdate").toDateTime(), m_saleTime.date().startOfDay());
    }
    EXPECT_DOUBLE_EQ(stockOf(admin(), QStringLiteral("1001"), QStringLiteral("斤")), stock1001 - 2);
    EXPECT_DOUBLE_EQ(stockOf(admin(), QStringLiteral("2001"), QStringLiteral("个")), stock2001 - 1);
    EXPECT_DOUBLE_EQ(stockOf(admin(), QStringLiteral("2002"), QStringLiteral("个")), stock2002 - 10);

    EXPECT_EQ(balanceOf(admin(), cashAccount), cash + money("745"));
    const QList<QVariantMap> log = accountLogOf(admin(), billNo);
    ASSERT_EQ(log.size(), 1);
    // A sale writes one account entry of type 5 whose remark lists the bar codes sold.
    EXPECT_EQ(log[0].value("type").toInt(), 5);
    EXPECT_EQ(log[0].value("account").toString(), cashAccount);
    EXPECT_EQ(moneyOf(log[0].value("money")), money("745"));
    EXPECT_EQ(moneyOf(log[0].value("accblance")), cash + money("745"));
    EXPECT_EQ(log[0].value("remark").toString(), QStringLiteral("销售茶叶  1001 2001 2002"));
    EXPECT_EQ(log[0].value("handleman").toString(), QStringLiteral("00201"));
    EXPECT_EQ(log[0].value("billdate").toDateTime(), m_saleTime);
}

TEST_P(EngineTest, AnAmountOtherThanTheAmountDueIsCarriedIntoTheLinePrices)
{
    // 3 × 33.33 = 99.99, booked as 95.00: 99.99 × 95 ÷ (3 × 99.99) = 31.6667.
    addLine(bill(), QStringLiteral("1003"), QStringLiteral("盒"), money("33.33"), 3);
    EXPECT_EQ(bill().total(), money("99.99"));
    const QString rounded = book(BookingKind::Sale, PaymentKind::CashOrTransfer, cashAccount, money("95"));
    EXPECT_EQ(moneyOf(stockLogOf(admin(), rounded).value(0).value("pricenum")), money("31.6667"));
    EXPECT_EQ(moneyOf(saleBillOf(admin(), rounded).value("salesum")), money("95"));

    // Under a member's discount the amount due books the prices unchanged:
    // 4 × 24 = 96 at 9 (90 %) is 86.40.
    ASSERT_TRUE(bill().FindMember(QStringLiteral("8000002"), m_saleTime.date()));
    // 9 is the member's rate, applied to the amount due rather than to the line prices.
    EXPECT_DOUBLE_EQ(bill().discount(), 9);
    addLine(bill(), QStringLiteral("2001"), QStringLiteral("个"), money("24"), 4);
    EXPECT_EQ(bill().amountDue(), money("86.40"));
    const QString discounted = book(BookingKind::Sale, PaymentKind::CashOrTransfer, cashAccount, money("86.40"));
    EXPECT_EQ(moneyOf(stockLogOf(admin(), discounted).value(0).value("pricenum")), money("24"));
    const QVariantMap header = saleBillOf(admin(), discounted);
    EXPECT_EQ(header.value("customerid").toString(), QStringLiteral("8000002"));
    EXPECT_DOUBLE_EQ(header.value("discount").toDouble(), 9);
    EXPECT_EQ(moneyOf(header.value("salesum")), money("86.40"));
}

TEST_P(EngineTest, CardPaymentBooksItsFeeWithinTheLimits)
{
    // 500 at 0.8 % is 4.00; a minimum of 5 raises it, a maximum of 3 cuts it, and zero limits
    // leave it at 4.
    const struct { double poundage; const char *maxCharge; const char *minCharge; const char *fee; } cases[] = {
        { 0.8, "0", "5", "5" },   // 4.00 raised to the minimum
        { 0.8, "3", "0", "3" },   // cut to the maximum
        { 0.8, "0", "0", "4" },   // no limits
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fee);
        // The account's fee settings change before each booking, and each booking starts from a
        // fresh bill.
        admin().exec(QStringLiteral("UPDATE Account SET Poundage = ?, MaxCharge = ?, MinCharge = ? WHERE AccountID = ?"),
                     { c.poundage, QVariant::fromValue(money(c.maxCharge)), QVariant::fromValue(money(c.minCharge)), cardAccount });
        const Money before = balanceOf(admin(), cardAccount);
        addLine(bill(), QStringLiteral("1002"), QStringLiteral("两"), money("100"), 5);
        const QString billNo = book(BookingKind::Sale, PaymentKind::Card, cardAccount, money("500"));
        const Money fee = money(c.fee);
        EXPECT_EQ(moneyOf(saleBillOf(admin(), billNo).value("outlay")), fee);
        EXPECT_EQ(balanceOf(admin(), cardAccount), before + money("500") - fee);
        const QList<QVariantMap> log = accountLogOf(admin(), billNo);
        ASSERT_EQ(log.size(), 2);
        // The first entry is the takings before the fee; the second, of type 10, takes the fee off
        // the balance.
        EXPECT_EQ(moneyOf(log[0].value("accblance")), before + money("500"));
        EXPECT_EQ(log[1].value("type").toInt(), 10);
        EXPECT_EQ(moneyOf(log[1].value("money")), -fee);
        EXPECT_EQ(moneyOf(log[1].value("accblance")), before + money("500") - fee);
        EXPECT_EQ(log[1].value("remark").toString(), QStringLiteral("销售刷卡手续费  1002"));
    }
}

TEST_P(EngineTest, ACardAccountNotInUseBooksNothing)
{
    admin().exec(QStringLiteral("UPDATE Account SET UseFlag = 0 WHERE AccountID = ?"), { cardAccount });
    const double stock = stockOf(admin(), QStringLiteral("1005"), QStringLiteral("两"));
    addLine(bill(), QStringLiteral("1005"), QStringLiteral("两"), money("50"), 1);
    const QString billNo = bill().billNo();
    const auto r = bill().Checkout(BookingKind::Sale, PaymentKind::Card, cardAccount, m_saleTime, money("50"));
    // Re-enabled straight after the attempt, so a failing assertion below cannot leave the account
    // unused for later tests.
    admin().exec(QStringLiteral("UPDATE Account SET UseFlag = 1 WHERE AccountID = ?"), { cardAccount });

    EXPECT_FALSE(r.booked);
    // The only message is the account query failure, and nothing is written.
    EXPECT_EQ(messages.texts(), QStringList{ QStringLiteral("账户参数查询失败！") });
    EXPECT_TRUE(saleBillOf(admin(), billNo).isEmpty());
    EXPECT_TRUE(stockLogOf(admin(), billNo).isEmpty());
    EXPECT_DOUBLE_EQ(stockOf(admin(), QStringLiteral("1005"), QStringLiteral("两")), stock);
    EXPECT_TRUE(bill().hasLines()) << "the lines stay for another way of payment";
}

TEST_P(EngineTest, ABatchThatFailsPartWayLeavesTheDatabaseAsItWas)
{
    // A member is attached so that the retry below also has to keep the customer and the bill
    // number.
    ASSERT_TRUE(bill().FindMember(QStringLiteral("8000003"), m_saleTime.date()));
    addLine(bill(), QStringLiteral("1003"), QStringLiteral("盒"), money("33.33"), 3);
    const QString billNo = bill().billNo();
    // Another header with this number makes the header step fail after the
    // stock and account steps have run.
    admin().exec(QStringLiteral("INSERT INTO SaleBill (BillNo, ShopCode) VALUES (?, 'X')"), { billNo });
    const double stock = stockOf(admin(), QStringLiteral("1003"), QStringLiteral("盒"));
    const Money cash = balanceOf(admin(), cashAccount);

    const auto failed = bill().Checkout(BookingKind::Sale, PaymentKind::CashOrTransfer, cashAccount, m_saleTime, money("80"));
    EXPECT_FALSE(failed.booked);
    // The failure is reported with a single message, and the stock and cash read before the
    // attempt are unchanged.
    EXPECT_EQ(messages.texts(), QStringList{ QStringLiteral("结帐失败！") });
    EXPECT_DOUBLE_EQ(stockOf(admin(), QStringLiteral("1003"), QStringLiteral("盒")), stock);
    EXPECT_EQ(balanceOf(admin(), cashAccount), cash);
    EXPECT_TRUE(stockLogOf(admin(), billNo).isEmpty());
    EXPECT_TRUE(accountLogOf(admin(), billNo).isEmpty());
    // The bill is still there, prices as entered, and can be booked again.
    EXPECT_FALSE(bill().isNewBill());
    EXPECT_EQ(bill().memberNo(), QStringLiteral("8000003"));
    EXPECT_EQ(bill().BillListQuery().fieldByName(QStringLiteral("Price")).asMoney(), money("33.33"));

    admin().exec(QStringLiteral("DELETE FROM SaleBill WHERE BillNo = ?"), { billNo });
    // Retried on the same bill after the blocking header is removed; the same bill number is kept.
    const QString again = book(BookingKind::Sale, PaymentKind::CashOrTransfer, cashAccount, money("80"));
    EXPECT_EQ(again, billNo);
    EXPECT_EQ(balanceOf(admin(), cashAccount), cash + money("80"));
    // 99.99 × 80 ÷ (3 × 99.99), once.
    EXPECT_EQ(moneyOf(stockLogOf(admin(), billNo).value(0).value("pricenum")), money("26.6667"));
}

TEST_P(EngineTest, SaleOnAccountCreatesThenRaisesTheMembersReceivable)
{
    // Removing the member's receivable row makes the first Charge create it and the second raise
    // it.
    admin().exec(QStringLiteral("DELETE FROM tCustomerShop WHERE CustomerID = '8000001' AND ShopCode = ?"), { shop });
    const Money cash = balanceOf(admin(), cashAccount);
    QStringList bills;
    for (const char *price : { "100", "50" }) {
        // The member is found again on each pass because each booking clears it.
        ASSERT_TRUE(bill().FindMember(QStringLiteral("8000001"), m_saleTime.date()));
        addLine(bill(), QStringLiteral("1005"), QStringLiteral("两"), money(price), 2);
        // A charge names no account and books the amount due.
        bills << book(BookingKind::Charge, PaymentKind::CashOrTransfer, QString(), bill().amountDue());
    }
    // 200 and 100 at 9.5.
    const QList<QVariantMap> owed = rowsOf(admin(), QStringLiteral("SELECT * FROM tCustomerShop WHERE CustomerID = '8000001' AND ShopCode = ?"), { shop });
    ASSERT_EQ(owed.size(), 1);
    // (200 + 100) × 0.95 = 285.
    EXPECT_EQ(moneyOf(owed[0].value("owemoney")), money("285"));
    EXPECT_EQ(owed[0].value("customername").toString(), QStringLiteral("张伟"));
    EXPECT_EQ(owed[0].value("shopname").toString(), QStringLiteral("城东分店"));

    const QVariantMap header = saleBillOf(admin(), bills[0]);
    // A charge is left open with nothing paid; its movements use type 10, and it writes no account
    // entry, so cash stays as it was.
    EXPECT_EQ(header.value("isclose").toInt(), 0);
    EXPECT_EQ(moneyOf(header.value("havepay")), Money());
    EXPECT_EQ(moneyOf(header.value("salesum")), money("190"));
    EXPECT_EQ(header.value("customerid").toString(), QStringLiteral("8000001"));
    EXPECT_EQ(stockLogOf(admin(), bills[0]).value(0).value("billtypeid").toInt(), 10);
    EXPECT_TRUE(accountLogOf(admin(), bills[0]).isEmpty());
    EXPECT_EQ(balanceOf(admin(), cashAccount), cash);
}

TEST_P(EngineTest, GiftBillMovesStockOnly)
{
    const double stock = stockOf(admin(), QStringLiteral("1004"), QStringLiteral("罐"));
    ASSERT_TRUE(bill().FindMember(QStringLiteral("8000002"), m_saleTime.date()));
    addLine(bill(), QStringLiteral("1004"), QStringLiteral("罐"), money("128"), 1);
    const QString billNo = book(BookingKind::Gift, PaymentKind::None, QString(), bill().amountDue());
    const QVariantMap header = saleBillOf(admin(), billNo);
    // A gift closes with 3 and nothing paid; movements use type 11, and no account is touched, yet
    // stock falls by one.
    EXPECT_EQ(header.value("isclose").toInt(), 3);
    EXPECT_EQ(moneyOf(header.value("havepay")), Money());
    EXPECT_EQ(stockLogOf(admin(), billNo).value(0).value("billtypeid").toInt(), 11);
    EXPECT_TRUE(accountLogOf(admin(), billNo).isEmpty());
    EXPECT_DOUBLE_EQ(stockOf(admin(), QStringLiteral("1004"), QStringLiteral("罐")), stock - 1);
}

TEST_P(EngineTest, QuantityChangesKeepTheTotalAndMayGoNegative)
{
    const double stock = stockOf(admin(), QStringLiteral("1001"), QStringLiteral("克"));
    addLine(bill(), QStringLiteral("1001"), QStringLiteral("克"), money("0.8"), 2);
    // 2 − 5 = −3, and −3 × 0.8 = −2.4.
    bill().AdjustQuantity(-5);
    EXPECT_EQ(bill().BillListQuery().fieldByName(QStringLiteral("GoodsNum")).asString(), QStringLiteral("-3"));
    EXPECT_EQ(bill().total(), money("-2.4"));
    addLine(bill(), QStringLiteral("1002"), QStringLiteral("斤"), money("680"), 1);
    addLine(bill(), QStringLiteral("2002"), QStringLiteral("个"), money("1"), 3, true);
    // The complimentary line goes from 3 to 5; −2.4 + 680 = 677.6.
    bill().AdjustQuantity(2);   // complimentary: the total stays
    EXPECT_EQ(bill().total(), money("677.6"));
    // Steps back to the 1002 line before changing it.
    bill().movePrior();
    bill().ChangeLine(true, QStringLiteral("斤"), money("680"), 1);   // made complimentary
    EXPECT_EQ(bill().total(), money("-2.4"));
    // −2.4 + 2 × 600 = 1197.6; deleting that line leaves −2.4.
    bill().ChangeLine(false, QStringLiteral("斤"), money("600"), 2);
    EXPECT_EQ(bill().total(), money("1197.6"));
    bill().DeleteLine();
    EXPECT_EQ(bill().total(), money("-2.4"));
    addLine(bill(), QStringLiteral("1002"), QStringLiteral("斤"), money("680"), 1);

    const QString billNo = book(BookingKind::Sale, PaymentKind::CashOrTransfer, cashAccount, bill().amountDue());
    // A negative quantity books a positive movement of 3, so stock rises by 3.
    EXPECT_DOUBLE_EQ(stockOf(admin(), QStringLiteral("1001"), QStringLiteral("克")), stock + 3);
    const QList<QVariantMap> moves = stockLogOf(admin(), billNo);
    ASSERT_EQ(moves.size(), 3);
    EXPECT_DOUBLE_EQ(moves[0].value("stocknum").toDouble(), 3);
    EXPECT_EQ(moneyOf(moves[0].value("pricenum")), money("0.8"));
}

TEST_P(EngineTest, IfStockZeroRefusesQuantitiesAboveStock)
{
    // The first flag makes the bill refuse quantities above stock.
    auto strict = makeBill({ true, false });
    const double stock = stockOf(admin(), QStringLiteral("3001"), QStringLiteral("斤"));
    const auto hit = strict->FindGoods(QStringLiteral("3001"), QString());
    ASSERT_TRUE(hit);
    // Refused, and since no line was added, no bill is started.
    EXPECT_FALSE(strict->AddLine(hit->barCode, m_saleTime.date(), hit->goodsKind, hit->unitName, false, money("20"), stock + 1));
    EXPECT_TRUE(strict->isNewBill()) << "a refused line starts no bill";
    ASSERT_TRUE(strict->AddLine(hit->barCode, m_saleTime.date(), hit->goodsKind, hit->unitName, false, money("20"), stock));
    // Each refused change leaves the quantity at the stock and shows one message; the three
    // refusals here give three equal texts.
    strict->AdjustQuantity(1);
    EXPECT_EQ(strict->BillListQuery().fieldByName(QStringLiteral("StockNum")).asFloat(), stock);
    strict->ChangeLine(false, hit->unitName, money("20"), stock + 0.5);
    EXPECT_EQ(strict->BillListQuery().fieldByName(QStringLiteral("StockNum")).asFloat(), stock);
    EXPECT_EQ(messages.texts(), QStringList(3, QStringLiteral("库存不足！")));

    // Without the switch negative stock is allowed.
    addLine(bill(), QStringLiteral("3001"), QStringLiteral("斤"), money("20"), stock + 1);
    EXPECT_EQ(messages.texts().size(), 3);
}

TEST_P(EngineTest, IfPriceProposesTheSalePriceOrTheMembersLastPrice)
{
    // With a zero sale price, 4001 can only be proposed from a member's earlier sale, booked here
    // at 17.5.
    admin().exec(QStringLiteral("UPDATE Goods SET SalePrice = 0 WHERE BarCode = '4001' AND ShopCode = ?"), { shop });
    ASSERT_TRUE(bill().FindMember(QStringLiteral("8000003"), m_saleTime.date()));
    addLine(bill(), QStringLiteral("4001"), QStringLiteral("斤"), money("17.5"), 1);
    book(BookingKind::Sale, PaymentKind::CashOrTransfer, cashAccount, bill().amountDue());

    // The second flag turns on price proposals: the sale price when there is one, else the
    // member's last price.
    auto proposing = makeBill({ false, true });
    EXPECT_EQ(proposing->FindGoods(QStringLiteral("1002"), QStringLiteral("两"))->proposedPrice, money("70"));
    // Without a member there is no last price, so the proposal is empty.
    EXPECT_EQ(proposing->FindGoods(QStringLiteral("4001"), QString())->proposedPrice, Money()) << "no sale to the anonymous buyer";
    ASSERT_TRUE(proposing->FindMember(QStringLiteral("8000003"), m_saleTime.date()));
    EXPECT_EQ(proposing->FindGoods(QStringLiteral("4001"), QString())->proposedPrice, money("17.5"));
    // The default bill proposes no price at all.
    EXPECT_EQ(bill().FindGoods(QStringLiteral("1002"), QStringLiteral("两"))->proposedPrice, Money()) << "IfPrice empty";
}

TEST_P(EngineTest, CodesFindGoodsNumbersBarCodesAndSaleCodesInTheShopAndUnit)
{
    // "88" is the sale code of two goods: the list shows their rows in both shops.
    const DataPacket same = bill().sameSaleCodeGoods(QStringLiteral("88"));
    // Two goods share sale code 88, and each has rows in both shops, so four rows come back.
    EXPECT_EQ(same.rows.size(), 4);
    // "12" belongs to one goods with two units: no list.
    EXPECT_TRUE(bill().sameSaleCodeGoods(QStringLiteral("12")).rows.isEmpty());
    // A sale code that has rows in two units is resolved by the unit given.
    const auto byUnit = bill().FindGoods(QStringLiteral("12"), QStringLiteral("克"));
    ASSERT_TRUE(byUnit);
    EXPECT_EQ(byUnit->barCode, QStringLiteral("1001"));
    EXPECT_EQ(byUnit->unitName, QStringLiteral("克"));
    EXPECT_EQ(byUnit->goodsKind, 0);
    EXPECT_FALSE(bill().FindGoods(QStringLiteral("1002"), QStringLiteral("克"))) << "no row in that unit";
    EXPECT_FALSE(bill().FindGoods(QStringLiteral("nosuch"), QString()));
    // Codes beginning with 0 come back with goods kind 2.
    const auto raw = bill().FindGoods(QStringLiteral("0001"), QString());
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->goodsKind, 2) << "goods numbers beginning with 0";
}

TEST_P(EngineTest, TheFirstMemberOrLineStartsTheBillAndClearingUsesTheNumberUp)
{
    EXPECT_TRUE(bill().isNewBill());
    // A member that is not found starts no bill.
    EXPECT_FALSE(bill().FindMember(QStringLiteral("nosuch"), m_saleTime.date()));
    EXPECT_TRUE(bill().isNewBill());
    ASSERT_TRUE(bill().FindMember(QStringLiteral("8000001"), m_saleTime.date()));
    const QString first = bill().billNo();
    // XS, the shop code 002, yyMMdd and a four-digit counter make 15 characters.
    EXPECT_EQ(first.size(), 15);
    // Clearing drops the member and restores the full-price discount, but the number already used
    // is not reused.
    bill().ClearBill();
    EXPECT_TRUE(bill().memberNo().isEmpty());
    EXPECT_DOUBLE_EQ(bill().discount(), 10);
    addLine(bill(), QStringLiteral("1001"), QStringLiteral("斤"), money("360"), 1);
    // The next bill's counter is one higher.
    EXPECT_EQ(bill().billNo().right(4).toInt(), first.right(4).toInt() + 1);
}

TEST_P(EngineTest, TheLineCursorKnowsTheEndOfTheList)
{
    // An empty list counts as at the end.
    EXPECT_TRUE(bill().atEndOfList());
    addLine(bill(), QStringLiteral("1001"), QStringLiteral("斤"), money("360"), 1);
    addLine(bill(), QStringLiteral("1002"), QStringLiteral("斤"), money("680"), 1);
    EXPECT_FALSE(bill().atEndOfList());
    bill().moveNext();   // past the last line
    EXPECT_TRUE(bill().atEndOfList());
    // With the cursor past the last line, DeleteLine removes nothing and both lines stay.
    bill().DeleteLine();   // does nothing at the end
    EXPECT_EQ(bill().BillListQuery().recordCount(), 2);
    bill().movePrior();
    EXPECT_FALSE(bill().atEndOfList());
    // moveLast counts as at the end here, while moveFirst puts the cursor on record 1.
    bill().moveLast();
    EXPECT_TRUE(bill().atEndOfList());
    bill().moveFirst();
    EXPECT_EQ(bill().BillListQuery().recNo(), 1);
    bill().DeleteLine();
    EXPECT_FALSE(bill().atEndOfList()) << "a line remains";
    bill().DeleteLine();
    EXPECT_TRUE(bill().atEndOfList());
    // Once both lines are deleted, the total is an empty Money.
    EXPECT_EQ(bill().total(), Money());
}

// Instantiates the parameterised suite once for each engine.
LEAF_ON_BOTH_ENGINES(EngineTest);

} // namespace
