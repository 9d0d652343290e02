#pragma once

#include <QList>
#include <QString>

namespace leaf {
class RemoteData;
}

namespace leaf::till {

// The shop's money accounts the checkout pays into: its cash account and
// the bank accounts in use (for card and transfer payments).
struct ShopAccounts {
    struct Bank {
        QString accountId;
        QString name;
    };
    QString cashAccount;   // empty when the shop has none
    QList<Bank> banks;

    // One read. `previousCash` stays the cash account when the shop has
    // none (the window keeps the one it had).
    static ShopAccounts load(RemoteData &remote, const QString &shopCode, const QString &previousCash);
};

} // namespace leaf::till
