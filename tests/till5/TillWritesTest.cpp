// The writes of the member, return, tasting and cancellation models on
// both engines, and what happens when two tills write at the same moment.
#include "ServerTestBase.h"
#include "Till5Support.h"

#include "cancel/BillCancelModel.h"
#include "common/CheckCode.h"
#include "members/ChargeAccountModel.h"
#include "members/MemberModel.h"
#include "returns/SaleReturnModel.h"
#include "tasting/TastingModel.h"

#include <latch>
#include <thread>

using namespace leaf;
using namespace leaf::test;
using namespace leaf::test::till5;
using leaf::till::BillCancelModel;
using leaf::till::ChargeAccountModel;
using leaf::till::MemberModel;
using leaf::till::SaleReturnModel;
using leaf::till::TastingModel;

namespace {

using ReturnKind = SaleReturnModel::BookResult::Kind;

// Each test gets a cashier connection of its own, and messages are routed to a scripted service so
// no real box opens.
class TillWritesTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        // When the base fixture skipped the test for an unavailable engine, or failed to start, no
        // cashier connection is made.
        if (IsSkipped() || HasFatalFailure())
            return;
        m_conn = connectAs(server(), cashier);
    }

    RemoteConnection &conn() { return *m_conn; }

    // Opens a return model on the given connection, finds the sale and books with an empty
    // selection. The tests treat that as returning the whole bill: stock comes back by the full
    // sold quantity.
    SaleReturnModel::BookResult returnAll(RemoteConnection &c, const QString &saleNo)
    {
        SaleReturnModel model(c, cashierLogin());
        model.start();
        EXPECT_EQ(model.find(saleNo), SaleReturnModel::FindResult::Found);
        return model.book({});
    }

    // Puts the XS counter into a known state (its stored day and next serial) so the number of the
    // next return can be predicted.
    void setCounter(const QDate &day, int sn)
    {
        admin().exec(QStringLiteral("UPDATE Sys_BillNo SET BillDate = ?, Sn = ? WHERE Prefix = 'XS'"), { day.startOfDay(), sn });
    }
    int counterSn() { return scalar(QStringLiteral("SELECT Sn FROM Sys_BillNo WHERE Prefix = 'XS'")).toInt(); }

    // Runs `work(i, connection, go)` on `count` threads, each with a
    // connection of its own made in that thread; `go()` waits until every
    // thread has called it, so the steps after it run at the same moment.
    template <class Work> void atOnce(int count, Work work)
    {
        // The latch starts at `count`. Each thread's go() counts it down and blocks until all
        // threads have arrived, so their following steps start together.
        std::latch ready(count);
        const auto go = [&ready] { ready.arrive_and_wait(); };
        std::vector<std::thread> threads;
        for (int i = 0; i < count; ++i) {
            // `i` is captured by value because the loop variable changes. Everything else is
            // captured by reference, which stays valid because every thread is joined before
            // atOnce returns.
            threads.emplace_back([&, i] {
                std::unique_ptr<RemoteConnection> c = connectAs(server(), cashier);
                work(i, *c, go);
            });
        }
        for (std::thread &t : threads)
            t.join();
    }

    std::unique_ptr<RemoteConnection> m_conn;
    ui::ScriptedMessageService messages;
    ui::MessageServiceScope scope{ messages };
};

// A return number is "TH", shop 002, today as yyMMdd and a serial. The stored Sn is the serial
// handed out, and it is then raised by one: 1234 gives "…1234" and leaves 1235. A counter stored
// on an earlier day restarts at 0001 and leaves 2. A serial of five digits is kept whole, not cut
// to four.
TEST_P(TillWritesTest, ReturnNumbersTakeTheNextSerialOfTheXsCounter)
{
    const QDate today = QDate::currentDate();
    const QString day = QStringLiteral("TH002") + today.toString(QStringLiteral("yyMMdd"));
    const struct {
        QDate storedDay;
        int storedSn;
        const char *serial;
        int snAfter;
    } cases[] = {
        { today, 1234, "1234", 1235 },
        { today.addDays(-1), 77, "0001", 2 },
        { today, 12345, "12345", 12346 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.serial);
        // A fresh sale is booked for every case because a bill can be returned only once.
        const QString saleNo = book(conn(), sale(BookingKind::Sale, { { "2001", "个", "25", 1 } }));
        setCounter(c.storedDay, c.storedSn);
        const SaleReturnModel::BookResult r = returnAll(conn(), saleNo);
        ASSERT_EQ(r.kind, ReturnKind::Booked);
        EXPECT_EQ(r.returnNo, day + QString::fromLatin1(c.serial));
        EXPECT_EQ(counterSn(), c.snAfter);
        EXPECT_EQ(scalar(QStringLiteral("SELECT BillDate FROM Sys_BillNo WHERE Prefix = 'XS'")).toDateTime().date(), today);
        EXPECT_EQ(scalar(QStringLiteral("SELECT BillNo FROM SaleBackBill WHERE SaleBillNo = ?"), { saleNo }).toString(), r.returnNo);
        // Exactly one stock log row is expected under the return number, matching the sale's
        // single line.
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM StockLog WHERE BillNo = ?"), { r.returnNo }).toInt(), 1);
    }
}

TEST_P(TillWritesTest, TillsReturningAtOnceGetDistinctNumbersAndOneReturnPerBill)
{
    constexpr int tills = 4;
    QStringList sales;
    for (int i = 0; i < tills; ++i)
        sales << book(conn(), sale(BookingKind::Sale, { { "2001", "个", "25", 1 } }));
    // Pre-sized so each thread writes only its own slot. Duplicates are then removed, so four
    // entries left means four distinct numbers.
    QStringList numbers(tills);
    atOnce(tills, [&](int i, RemoteConnection &c, auto go) {
        go();
        const auto r = returnAll(c, sales[i]);
        EXPECT_EQ(r.kind, ReturnKind::Booked);
        numbers[i] = r.returnNo;
    });
    numbers.removeDuplicates();
    EXPECT_EQ(numbers.size(), tills);

    // Two tills found the same bill and book its return together.
    const QString saleNo = book(conn(), sale(BookingKind::Sale, { { "2001", "个", "25", 2 } }));
    const double stock = stockOf(admin(), QStringLiteral("2001"), QStringLiteral("个"));
    QList<ReturnKind> kinds(2);
    // Both threads find the bill before go(), so each model holds it as returnable. Only one of
    // the two bookings made at the same moment may succeed; the other must report AlreadyReturned.
    atOnce(2, [&](int i, RemoteConnection &c, auto go) {
        SaleReturnModel model(c, cashierLogin());
        model.start();
        EXPECT_EQ(model.find(saleNo), SaleReturnModel::FindResult::Found);
        go();
        kinds[i] = model.book({}).kind;
    });
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, (QList<ReturnKind>{ ReturnKind::Booked, ReturnKind::AlreadyReturned }));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM SaleBackBill WHERE SaleBillNo = ?"), { saleNo }).toInt(), 1);
    // The two units came back into stock once, not twice.
    EXPECT_DOUBLE_EQ(stockOf(admin(), QStringLiteral("2001"), QStringLiteral("个")), stock + 2);
}

TEST_P(TillWritesTest, ACancellationAndAReturnOfOneBillAtOnceLeaveOneOfThem)
{
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        const QString saleNo = book(conn(), sale(BookingKind::Sale, { { "2001", "个", "25", 1 } }));
        const double stock = stockOf(admin(), QStringLiteral("2001"), QStringLiteral("个"));
        // Each flag is written by one thread only and read after atOnce has joined both threads.
        bool returned = false;
        bool cancelled = false;
        atOnce(2, [&](int i, RemoteConnection &c, auto go) {
            if (i == 0) {
                SaleReturnModel model(c, cashierLogin());
                model.start();
                EXPECT_EQ(model.find(saleNo), SaleReturnModel::FindResult::Found);
                go();
                // Every other round the cancellation gets a head start.
                if (round % 2)
                    std::this_thread::sleep_for(std::chrono::milliseconds(30));
                returned = model.book({}).kind == ReturnKind::Booked;
            } else {
                BillCancelModel model(c, cashierLogin());
                go();
                cancelled = model.cancelBill(saleNo, QStringLiteral("dianzhang")).cancelled;
            }
        });
        // Exactly one of the return and the cancellation must succeed. The bill's IsClose is
        // expected as 4 after a cancellation and as 1 when the return won.
        EXPECT_NE(returned, cancelled);
        const int isClose = scalar(QStringLiteral("SELECT IsClose FROM SaleBill WHERE BillNo = ?"), { saleNo }).toInt();
        const int returns = scalar(QStringLiteral("SELECT count(*) FROM SaleBackBill WHERE SaleBillNo = ?"), { saleNo }).toInt();
        EXPECT_EQ(isClose, cancelled ? 4 : 1);
        EXPECT_EQ(returns, returned ? 1 : 0);
        // Either way the one unit came back once.
        EXPECT_DOUBLE_EQ(stockOf(admin(), QStringLiteral("2001"), QStringLiteral("个")), stock + 1);
    }
}

// The sale on account is 360 × 1 + 40 × 2 = 440 before the member's 9.5 discount, so 418 is owed.
// Cancelling must clear the debt and put back one 斤 and two 个.
TEST_P(TillWritesTest, CancellingASaleOnAccountGivesStockAndReceivableBack)
{
    const QString member = newMember(admin());
    const QString saleNo = book(conn(), sale(BookingKind::Charge, { { "1001", "斤", "360", 1 }, { "2001", "个", "40", 2 } }, member));
    const double stock1001 = stockOf(admin(), QStringLiteral("1001"), QStringLiteral("斤"));
    const double stock2001 = stockOf(admin(), QStringLiteral("2001"), QStringLiteral("个"));
    ASSERT_EQ(moneyOf(chargeAccountOf(admin(), member).value("owemoney")), money("418"));

    BillCancelModel model(conn(), cashierLogin());
    const BillCancelModel::CancelResult r = model.cancelBill(saleNo, QStringLiteral("dianzhang"));
    EXPECT_TRUE(r.cancelled) << r.message.toStdString();
    EXPECT_EQ(moneyOf(chargeAccountOf(admin(), member).value("owemoney")), money("0"));
    EXPECT_DOUBLE_EQ(stockOf(admin(), QStringLiteral("1001"), QStringLiteral("斤")), stock1001 + 1);
    EXPECT_DOUBLE_EQ(stockOf(admin(), QStringLiteral("2001"), QStringLiteral("个")), stock2001 + 2);
    // One stock log row of type 14 is expected per cancelled line, so two here.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM StockLog WHERE BillNo = ? AND BillTypeID = 14"), { saleNo }).toInt(), 2);

    // Once cancelled it is gone for cancelling and for returns.
    EXPECT_EQ(model.cancelBill(saleNo, QStringLiteral("dianzhang")).message, QStringLiteral("销售单不存在"));
    SaleReturnModel returns(conn(), cashierLogin());
    returns.start();
    EXPECT_EQ(returns.find(saleNo), SaleReturnModel::FindResult::Missing);
}

// The supervisor's digest is compared without regard to case, since the lowercased digest still
// checks. A name containing quotes is matched as a plain value and finds no operator in the shop,
// as does an operator not found for shop 002.
TEST_P(TillWritesTest, TheSupervisorCheckComparesTheDigestOnTheServer)
{
    BillCancelModel model(conn(), cashierLogin());
    using Kind = BillCancelModel::OperatorCheck::Kind;
    const QString digest = common::MakeCheckCode(adminPassword());
    const struct {
        QString name, digest;
        Kind kind;
    } cases[] = {
        { QStringLiteral("dianzhang"), digest, Kind::Checked },
        { QStringLiteral("dianzhang"), digest.toLower(), Kind::Checked },
        { QStringLiteral("dianzhang"), common::MakeCheckCode(QStringLiteral("x")), Kind::WrongPassword },
        { QStringLiteral("dianzhang' OR '1'='1"), digest, Kind::NotInShop },
        { QStringLiteral("Admin"), digest, Kind::NotInShop },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const auto check = model.checkOperator(c.name, c.digest);
        EXPECT_EQ(check.kind, c.kind);
        if (c.kind == Kind::Checked) {
            EXPECT_TRUE(check.rights.startsWith(u'1'));
        }
    }
    // The operator is disabled to get Disabled, then put back in use for later tests. The check in
    // between uses EXPECT rather than ASSERT, so the restoring update always runs.
    admin().exec(QStringLiteral("UPDATE Operator SET UseFlag = 0 WHERE OperName = 'dianzhang'"));
    EXPECT_EQ(model.checkOperator(QStringLiteral("dianzhang"), digest).kind, Kind::Disabled);
    admin().exec(QStringLiteral("UPDATE Operator SET UseFlag = 1 WHERE OperName = 'dianzhang'"));
}

// save(v, true) adds a new member, and adding the same number again is refused with NumberTaken.
// save(v, false) updates the member found last.
TEST_P(TillWritesTest, MembersPaymentsSettlingAndTastingWriteOnThisEngine)
{
    MemberModel members(conn(), shop);
    members.open();
    leaf::till::MemberValues v;
    v.customerId = QStringLiteral("8200001");
    v.cardType = QStringLiteral("00101");
    v.customerName = QStringLiteral("两库茶友");
    v.sex = QStringLiteral("女");
    ASSERT_EQ(members.save(v, true), MemberModel::SaveResult::Saved);
    EXPECT_EQ(members.save(v, true), MemberModel::SaveResult::NumberTaken);
    ASSERT_TRUE(members.find(MemberModel::FindBy::Number, v.customerId));
    v.tel = QStringLiteral("0571-2");
    ASSERT_EQ(members.save(v, false), MemberModel::SaveResult::Saved);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Tel FROM Customers WHERE CustomerId = ?"), { v.customerId }).toString(), v.tel);

    // A 200 charge sale with the 9.5 card discount leaves 190 owed. Paying 190 by card and
    // settling the bill must leave nothing owed or to return, set IsClose to 2, and write one fee
    // entry of -1.9.
    const QString saleNo = book(conn(), sale(BookingKind::Charge, { { "2001", "个", "200", 1 } }, v.customerId));
    ChargeAccountModel charge(conn(), cashierLogin());
    charge.queryMembers(std::nullopt, v.customerId);
    ASSERT_TRUE(charge.hasMembers());
    ASSERT_EQ(charge.bookPayment({ v.customerId, v.customerName, money("190"), QStringLiteral("V1"), cardAccount, {} }),
              ChargeAccountModel::PaymentResult::Booked);
    charge.queryBills();
    ASSERT_TRUE(charge.hasBills());
    EXPECT_TRUE(charge.settleCurrentBill());
    EXPECT_EQ(scalar(QStringLiteral("SELECT IsClose FROM SaleBill WHERE BillNo = ?"), { saleNo }).toInt(), 2);
    const QVariantMap account = chargeAccountOf(admin(), v.customerId);
    EXPECT_EQ(moneyOf(account.value("owemoney")), money("0"));
    EXPECT_EQ(moneyOf(account.value("returnmoney")), money("0"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM AccTranLog WHERE Type = 10 AND ReMark = ? AND Money = ?"),
                     { QStringLiteral("还款刷卡手续费 "), QVariant::fromValue(money("-1.9")) }).toInt(), 1);

    // A member with sales stays, out of use.
    ASSERT_TRUE(members.find(MemberModel::FindBy::Number, v.customerId));
    EXPECT_EQ(members.deleteCurrent(), MemberModel::DeleteResult::Deleted);
    EXPECT_EQ(scalar(QStringLiteral("SELECT UseFlag FROM Customers WHERE CustomerId = ?"), { v.customerId }).toInt(), 0);

    TastingModel tasting(conn(), cashierLogin());
    const auto goods = tasting.findGoods(QStringLiteral("1001"));
    ASSERT_TRUE(goods.has_value());
    const double stock = stockOf(admin(), QStringLiteral("1001"), QStringLiteral("斤"));
    // Tasting 0.25 斤 of goods 1001 takes exactly that much off stock and writes one row under the
    // tasting number.
    const QString tastingNo = tasting.book(*goods, { QStringLiteral("002001"), QDateTime::currentDateTime(), 0.25,
                                                     QStringLiteral("斤"), {}, {} });
    ASSERT_FALSE(tastingNo.isEmpty());
    EXPECT_DOUBLE_EQ(stockOf(admin(), QStringLiteral("1001"), QStringLiteral("斤")), stock - 0.25);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM HSGoods WHERE BillNo = ?"), { tastingNo }).toInt(), 1);
}

// Instantiates every test of this suite on each database engine.
LEAF_ON_BOTH_ENGINES(TillWritesTest);

} // namespace
