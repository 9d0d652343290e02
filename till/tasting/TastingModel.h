#pragma once

#include "bill/SaleTypes.h"
#include "connection/TillLogin.h"
#include "money/Money.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace leaf {
class RemoteConnection;
}

namespace leaf::till {

// A goods found by its code, with the shop's rows of that goods number:
// one per unit it is kept in, each with its own cost price and stock.
struct TastingGoods {
    struct Unit {
        QString name;
        Money costPrice;
        double stocks = 0;
    };
    QString goodsId;
    QString goodsName;
    QString foundUnit;   // the unit of the row the code found
    QList<Unit> units;   // in the order the database gives them

    const Unit *unit(const QString &name) const;
};

// One use of goods for tasting (or lost), as the register records it.
struct TastingRecord {
    QString employeeId;
    QDateTime when;          // chosen date and time
    double quantity = 0;
    QString unit;
    QString customerId;      // empty: no member
    QString remark;
};

// The tasting and waste register of the till: every record is a register
// bill (HSGoods) with one stock movement of type 9 and the stock taken off
// the goods row of its unit, written in one batch under a number from the
// server's tasting counter.
class TastingModel {
public:
    TastingModel(RemoteConnection &connection, const TillLogin &login);

    // The shop's employees in service; the members in use.
    QList<Employee> employees();
    QList<Employee> members();

    // The shop's goods whose goods number, bar code or sale code is `code`.
    std::optional<TastingGoods> findGoods(const QString &code);

    // Books the record against the row of the record's unit; the number
    // booked, empty when nothing was written.
    QString book(const TastingGoods &goods, const TastingRecord &record);

private:
    RemoteConnection &m_conn;
    TillLogin m_login;
};

} // namespace leaf::till
