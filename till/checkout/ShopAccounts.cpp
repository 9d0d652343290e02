#include "ShopAccounts.h"

#include "remote/RemoteData.h"

namespace leaf::till {

ShopAccounts ShopAccounts::load(RemoteData &remote, const QString &shopCode, const QString &previousCash)
{
    const DataPacket p = remote.read(QStringLiteral("dspCommon"),
                                     QStringLiteral("SELECT AccountID, AccountName, AccountType, UseFlag FROM Account "
                                                    "WHERE ShopCode = ? AND AccountType IN (0, 1) ORDER BY AccountID"),
                                     { shopCode });
    ShopAccounts accounts;
    bool cashFound = false;
    for (const QVariantList &row : p.rows) {
        const QString id = row.value(0).toString().trimmed();
        if (row.value(2).toInt() == 0) {
            if (!cashFound)
                accounts.cashAccount = id;
            cashFound = true;
        } else if (row.value(3).toInt() == 1) {
            accounts.banks.append({ id, row.value(1).toString().trimmed() });
        }
    }
    if (!cashFound)
        accounts.cashAccount = previousCash;
    return accounts;
}

} // namespace leaf::till
