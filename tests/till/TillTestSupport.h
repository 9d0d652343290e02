/*
 * Shared helpers for the till tests: names for the demo cashier, its shop and that shop's three
 * accounts, money parsing that records a test failure, and queries that read stock, balances,
 * bills and log rows back from the database. TillServerTest creates one SQLite server and one
 * admin connection per test suite and keeps them in static members. Every test in a suite
 * therefore sees the rows that earlier tests wrote. Tests do their bookings through the till code
 * and then check the results through `admin()` with these helpers. Rows come back as maps keyed by
 * lower-case column names.
 */
#pragma once

#include "LeafServer.h"
#include "dataset/FieldValue.h"
#include "money/Money.h"
#include "remote/RemoteConnection.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <memory>

// Helpers shared by the till's tests: demo operators, reading the database
// back after a booking.
namespace leaf::test::till {

// The demo cashier of shop 002 "城东分店".
inline const QString cashier = QStringLiteral("shouyin");
inline const QString shop = QStringLiteral("002");
inline const QString cashAccount = QStringLiteral("00201");
inline const QString cardAccount = QStringLiteral("00202");
inline const QString transferAccount = QStringLiteral("00203");

// If the text does not parse, a non-fatal failure is recorded and a default Money is returned.
inline Money money(const char *text)
{
    Money m;
    EXPECT_TRUE(Money::fromString(QString::fromLatin1(text), &m)) << text;
    return m;
}

// Throws RemoteError when the connection fails or when login returns anything other than 0. The
// demo operators all share the admin password.
inline std::unique_ptr<RemoteConnection> connectAs(const LeafServer &server, const QString &operatorName)
{
    auto c = std::make_unique<RemoteConnection>();
    QString error;
    if (!c->connectTo(server.address(), &error))
        throw RemoteError(error);
    const CallResult r = c->login(operatorName, adminPassword());
    if (r.result.toInt() != 0)
        throw RemoteError(QStringLiteral("%1 login failed with %2").arg(operatorName).arg(r.result.toInt()));
    return c;
}

inline QVariant scalarOf(RemoteConnection &db, const QString &sql, const QVariantList &params = {})
{
    const DataPacket p = db.query(sql, params);
    // Returns the first column of the first row, or a null QVariant when the query finds no rows.
    return p.rows.isEmpty() ? QVariant() : p.rows.first().first();
}

inline Money moneyOf(const QVariant &v)
{
    // A null database value becomes a default Money instead of being converted.
    return isNull(v) ? Money() : fieldvalue::toMoney(v, QString());
}

inline double stockOf(RemoteConnection &db, const QString &barCode, const QString &unit)
{
    // The same bar code can have one row for each unit, so the unit is part of the key. With no
    // matching row, the null value converts to 0.
    return scalarOf(db, QStringLiteral("SELECT Stocks FROM Goods WHERE ShopCode = ? AND BarCode = ? AND UnitName = ?"),
                    { shop, barCode, unit }).toDouble();
}

inline Money balanceOf(RemoteConnection &db, const QString &account)
{
    return moneyOf(scalarOf(db, QStringLiteral("SELECT Money FROM Account WHERE AccountID = ?"), { account }));
}

// The rows of a statement as maps of lower-case column name to value.
inline QList<QVariantMap> rowsOf(RemoteConnection &db, const QString &sql, const QVariantList &params = {})
{
    const DataPacket p = db.query(sql, params);
    QList<QVariantMap> out;
    for (const QVariantList &row : p.rows) {
        QVariantMap m;
        for (int c = 0; c < p.columns.size(); ++c)
            m.insert(p.columns[c].name.toLower(), row.value(c));
        out.append(m);
    }
    return out;
}

inline QList<QVariantMap> stockLogOf(RemoteConnection &db, const QString &billNo)
{
    // Joins Goods to get each movement's bar code, limited to the demo shop. The rows are ordered
    // by bar code so tests can index them in a fixed order.
    return rowsOf(db, QStringLiteral("SELECT SL.*, G.BarCode FROM StockLog SL, Goods G WHERE SL.BillNo = ? "
                                     "AND G.GoodsID = SL.GoodsID AND G.UnitName = SL.UnitName AND G.ShopCode = ? "
                                     "ORDER BY G.BarCode"),
                  { billNo, shop });
}

inline QList<QVariantMap> accountLogOf(RemoteConnection &db, const QString &billNo)
{
    return rowsOf(db, QStringLiteral("SELECT * FROM AccTranLog WHERE BillNo = ? ORDER BY Type"), { billNo });
}

inline QVariantMap saleBillOf(RemoteConnection &db, const QString &billNo)
{
    const QList<QVariantMap> rows = rowsOf(db, QStringLiteral("SELECT * FROM SaleBill WHERE BillNo = ?"), { billNo });
    // Returns an empty map when the bill does not exist; value() on it then gives invalid values,
    // so toInt() reads 0.
    return rows.isEmpty() ? QVariantMap() : rows.first();
}

// One demo database on SQLite and one server for all tests of a program.
class TillServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_server = new LeafServer(Engine::Sqlite);
        QString error;
        ASSERT_TRUE(s_server->create(&error)) << error.toStdString();
        // A start() result of 0 means failure. An ASSERT here returns early and leaves s_admin
        // null.
        ASSERT_NE(s_server->start(&error), 0) << error.toStdString();
        s_admin = s_server->connectAdmin().release();
    }
    static void TearDownTestSuite()
    {
        // The admin connection is deleted before the server it is connected to.
        delete s_admin;
        s_admin = nullptr;
        delete s_server;
        s_server = nullptr;
    }

    RemoteConnection &admin() { return *s_admin; }

    static inline LeafServer *s_server = nullptr;
    static inline RemoteConnection *s_admin = nullptr;
};

} // namespace leaf::test::till
