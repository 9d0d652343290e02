#pragma once

// The till's member, return, tasting and cancellation windows and models
// against a real server: the cashier of shop 002 logged in, sales booked
// through the sale engine, every effect read back from the database.
#include "TillTestSupport.h"

#include "bill/TBill.h"
#include "connection/TillLogin.h"
#include "ui/DialogService.h"
#include "ui/MessageService.h"

#include <QAtomicInt>
#include <QLineEdit>
#include <QPushButton>
#include <QDate>

namespace leaf::test::till5 {

using namespace leaf::test::till;
using leaf::till::BookingKind;
using leaf::till::PaymentKind;

inline leaf::till::TillLogin cashierLogin()
{
    leaf::till::TillLogin login;
    login.shopCode = shop;
    login.shopName = QStringLiteral("城东分店");
    login.operCode = QStringLiteral("00201");
    login.operName = cashier;
    return login;
}

// One line of a sale booked for a test.
struct SaleLine {
    const char *code;
    const char *unit;
    const char *price;
    double quantity;
    bool complimentary = false;
};

struct Sale {
    BookingKind kind = BookingKind::Sale;
    QList<SaleLine> lines;
    QString member;                                   // empty: anonymous
    PaymentKind payment = PaymentKind::CashOrTransfer;
    QString account = cashAccount;                    // paid sales
};

inline Sale sale(BookingKind kind, QList<SaleLine> lines, const QString &member = {})
{
    Sale s;
    s.kind = kind;
    s.lines = std::move(lines);
    s.member = member;
    return s;
}

// Books the sale as the checkout window does (the amount due as amount);
// returns its bill number.
inline QString book(RemoteConnection &conn, const Sale &sale)
{
    const leaf::till::TillLogin who = cashierLogin();
    leaf::till::TBill bill(conn, { who.shopCode, who.shopName, who.operCode, who.operName }, {});
    const QDate today = QDate::currentDate();
    if (!sale.member.isEmpty()) {
        EXPECT_TRUE(bill.FindMember(sale.member, today)) << sale.member.toStdString();
    }
    for (const SaleLine &l : sale.lines) {
        const QString unit = QString::fromUtf8(l.unit);
        const auto hit = bill.FindGoods(QString::fromLatin1(l.code), unit);
        EXPECT_TRUE(hit.has_value()) << l.code;
        if (!hit)
            return QString();
        EXPECT_TRUE(bill.AddLine(hit->barCode, today, hit->goodsKind, unit, l.complimentary, money(l.price), l.quantity));
    }
    const bool paid = sale.kind == BookingKind::Sale;
    const auto r = bill.Checkout(sale.kind, paid ? sale.payment : PaymentKind::None, paid ? sale.account : QString(),
                                 QDateTime::currentDateTime(), bill.amountDue());
    EXPECT_TRUE(r.booked);
    return r.billNo;
}

// A new member of card type 00101 ("普通卡", discount 9.5) for one test.
inline QString newMember(RemoteConnection &admin, const QString &name = QStringLiteral("测试茶友"))
{
    static QAtomicInt serial(0);
    const QString id = QStringLiteral("91%1").arg(serial.fetchAndAddOrdered(1) + 1, 5, 10, QLatin1Char('0'));
    admin.exec(QStringLiteral("INSERT INTO Customers (CustomerId, CustomerName, CardType, Sex, Tel, DateLimit, ShopCode, UseFlag) "
                              "VALUES (?, ?, '00101', '女', '0571-1', 0, '002', 1)"),
               { id, name });
    return id;
}

inline QVariantMap rowOf(RemoteConnection &db, const QString &sql, const QVariantList &params)
{
    const QList<QVariantMap> rows = rowsOf(db, sql, params);
    return rows.isEmpty() ? QVariantMap() : rows.first();
}

inline QVariantMap chargeAccountOf(RemoteConnection &db, const QString &member)
{
    return rowOf(db, QStringLiteral("SELECT * FROM tCustomerShop WHERE CustomerID = ? AND ShopCode = ?"), { member, shop });
}

// A logged-in cashier connection and scripted boxes and dialogs.
class Till5Test : public TillServerTest {
protected:
    void SetUp() override { m_conn = connectAs(*s_server, cashier); }
    void TearDown() override
    {
        EXPECT_TRUE(dialogs.unexpected().isEmpty()) << dialogs.unexpected().join(u',').toStdString();
    }

    RemoteConnection &conn() { return *m_conn; }
    QString sell(const Sale &sale) { return book(conn(), sale); }
    QString lastMessage() const { return messages.texts().value(messages.texts().size() - 1); }

    std::unique_ptr<RemoteConnection> m_conn;
    ui::ScriptedMessageService messages;
    ui::MessageServiceScope messageScope{ messages };
    ui::ScriptedDialogService dialogs;
    ui::DialogServiceScope dialogScope{ dialogs };
};

// One of the windows, built on the cashier's connection and login, shown
// offscreen; its controls found by object name.
template <class Form> class WindowTest : public Till5Test {
protected:
    void open()
    {
        m_form = std::make_unique<Form>(conn(), cashierLogin());
        m_form->show();
    }
    Form &form() { return *m_form; }
    template <class T> T *child(const char *name) { return m_form->template findChild<T *>(QString::fromLatin1(name)); }
    QLineEdit *box(const char *name) { return child<QLineEdit>(name); }
    void click(const char *name) { child<QPushButton>(name)->click(); }

    std::unique_ptr<Form> m_form;
};

} // namespace leaf::test::till5
