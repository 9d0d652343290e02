/*
 * Shared helpers for goods-picker tests. The `goodsKeys` overloads reduce a column list with rows,
 * a `DataPacket` or a `ClientDataSet` to one sorted "BarCode/UnitName/ShopCode" string per row.
 * `keys` builds an expected list in the same sorted form, so the two compare regardless of row
 * order. `ScriptedUi` swaps in scripted message and dialog services for as long as it lives.
 */
#pragma once

#include "ServerTestBase.h"

#include "data/DataPacket.h"
#include "dataset/ClientDataSet.h"
#include "ui/DialogService.h"
#include "ui/MessageService.h"

#include <QSet>
#include <QStringList>

namespace leaf::test {

// "BarCode/UnitName/ShopCode" of every row, sorted, for comparing listings.
inline QStringList goodsKeys(const QList<Column> &columns, const QList<QVariantList> &rows)
{
    // The packet is built only to look up column positions by name. Its rows stay empty.
    DataPacket p{ columns, {} };
    const int bar = p.indexOf(QStringLiteral("BarCode"));
    const int unit = p.indexOf(QStringLiteral("UnitName"));
    const int shop = p.indexOf(QStringLiteral("ShopCode"));
    QStringList keys;
    for (const QVariantList &row : rows)
        keys.append(QStringLiteral("%1/%2/%3").arg(row[bar].toString(), row[unit].toString(),
                                                   shop >= 0 ? row[shop].toString() : QString()));
    keys.sort();
    return keys;
}

inline QStringList goodsKeys(const DataPacket &p) { return goodsKeys(p.columns, p.rows); }

inline QStringList goodsKeys(const ClientDataSet &ds)
{
    // An inactive data set yields an empty list, not keys from stale rows.
    return ds.isActive() ? goodsKeys(ds.toPacket()) : QStringList();
}

inline QStringList keys(std::initializer_list<const char *> items)
{
    QStringList out;
    for (const char *item : items)
        out.append(QString::fromUtf8(item));
    // Sorted the same way as `goodsKeys`, so literal expectations can be written in any order.
    out.sort();
    return out;
}

// Message boxes and modal dialogs answered by script for a test's lifetime.
struct ScriptedUi {
    // Members are constructed in declaration order, so each service exists before the scope that
    // installs it. Destruction runs in reverse, so the scope is removed before its service goes
    // away.
    ui::ScriptedMessageService messages;
    ui::MessageServiceScope messageScope{ messages };
    ui::ScriptedDialogService dialogs;
    ui::DialogServiceScope dialogScope{ dialogs };
};

} // namespace leaf::test
