#pragma once

#include "data/DataPacket.h"

#include <QList>
#include <QString>

namespace leaf {
class RemoteData;
}

namespace leaf::till {

// Everything the till needs to know about a typed code, read in one round
// trip: the shop's goods rows whose goods number, bar code or sale code is
// the code, and every goods row of any shop whose sale code is the code
// (for the same-sale-code list). Each part uses its own index.
class GoodsLookup {
public:
    GoodsLookup() = default;

    // Reads the rows. With `lastPriceFor` set (IfPrice "1"), each shop row
    // whose sale price is 0 also carries LastPrice: the price of the most
    // recent sale of that goods to that member ("" = anonymous sales).
    static GoodsLookup run(RemoteData &remote, const QString &code, const QString &shopCode,
                           const QString *lastPriceFor);

    const QString &code() const { return m_code; }
    const DataPacket &rows() const { return m_rows; }

    // Rows (all shops, any use flag) whose sale code is the code, when they
    // belong to more than one goods number; empty otherwise.
    DataPacket sameSaleCodeRows() const;
    // The shop's rows in use, in the unit when one is given: what the
    // engine's goods lookup finds.
    DataPacket shopRows(const QString &unit) const;

private:
    QString m_code;
    QString m_shopCode;
    DataPacket m_rows;
};

// The value of a packet row's column by name (without regard to case);
// null when the column is absent.
QVariant packetValue(const DataPacket &packet, int row, const QString &column);

} // namespace leaf::till
