#pragma once

#include <QString>

namespace leaf::till {

// The till's keys of Config.ini, section Config. Other keys are ignored.
struct TillSettings {
    QString ifStock;    // "0": quantities above stock are refused
    QString ifPrice;    // "1": a price is proposed when goods are entered
    QString shopName;   // receipt header: shop name
    QString addParam;   // receipt header: shop address
    QString addParam2;  // receipt header: shop phone

    bool refusesShortStock() const { return ifStock == QLatin1String("0"); }
    bool proposesPrice() const { return ifPrice == QLatin1String("1"); }

    // Reads the file in the config folder; missing keys are empty.
    static TillSettings read();
};

// Writes the three receipt header keys; throws common::FileError when the
// file cannot be written.
void writeReceiptSettings(const QString &shopName, const QString &address, const QString &phone);

} // namespace leaf::till
