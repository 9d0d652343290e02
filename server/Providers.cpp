/*
 * Maps a provider name to its fixed select statement, ignoring case, and builds the lookup table
 * once on first use.
 */
#include "Providers.h"

#include <QHash>

namespace leaf::server {

bool providerStatement(const QString &provider, QString *statement)
{
    // Built on the first call only, under the language's rules for function-local statics. Keys
    // are lower-cased so lookup ignores case: "DSPGOODS" and "dspGoods" both find "select * from
    // Goods".
    static const QHash<QString, QString> fixed = [] {
        const std::pair<const char *, const char *> table[] = {
            { "dspCommon", "" },
            { "dspEmployee", "select * from Employees" },
            { "dspCustomer", "select * from Customers" },
            { "dspProvider", "select * from Provider" },
            { "dspShop", "select * from ShopInfo" },
            { "dspDuty", "select * from CT_Duty" },
            { "dspCardType", "select * from CT_CardType" },
            { "dspPayWise", "select * from Ct_PayWise" },
            { "dspAccount", "select * from Account" },
            { "dspGoodsSort", "select * from GoodsSort" },
            { "dspStock", "select * from StockBatch" },
            { "dspStockDetails", "select * from StockLog" },
            { "dspAccTranLog", "select * from AccTranLog" },
            { "dspGoods", "select * from Goods" },
            { "dspTeaPack", "select * from PackBill" },
            { "dspTeaFix", "select * from FixBill" },
            { "dspTeaMix", "select * from MixBill" },
            { "dspRole", "select * from OperRight" },
            { "dspOperator", "select * from Operator" },
            { "dspDispatchBatch", "select * from DispatchBatch" },
            // Opened empty, to append new rows.
            { "dspBack", "select * from StockBack where 1 = 0" },
            { "dspSaleBill", "select * from SaleBill where 1 = 0" },
            { "dspSys_RegInfo", "select * from Sys_RegInfo" },
            { "dspGoodsMakeup", "select * from GoodsMakeup" },
            { "dspCheckStock", "select * from CheckStock" },
            { "dspCheckStockDetails", "select * from CheckStockDetails" },
            { "dspParam", "select * from Sys_Param" },
            { "dspOperRight", "select * from OperRight" },
            { "dspUnit", "select * from CT_Unit" },
        };
        QHash<QString, QString> h;
        for (const auto &[name, sql] : table)
            h.insert(QString::fromLatin1(name).toLower(), QString::fromLatin1(sql));
        return h;
    }();
    // An unknown name returns false and leaves *statement untouched. A known name returns true
    // even when its text is empty, as with dspCommon, so the caller must handle an empty
    // statement.
    const auto it = fixed.constFind(provider.toLower());
    if (it == fixed.constEnd())
        return false;
    *statement = it.value();
    return true;
}

} // namespace leaf::server
