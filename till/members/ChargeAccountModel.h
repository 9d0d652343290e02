#pragma once

#include "connection/TillLogin.h"
#include "dataset/ClientDataSet.h"
#include "money/Money.h"

#include <QList>
#include <QString>
#include <optional>

namespace leaf {
class RemoteConnection;
}

namespace leaf::till {

// A payment received against a member's charge account.
struct ChargePayment {
    QString customerId;
    QString customerName;
    Money amount;
    QString voucher;    // AccTranLog.TickeSn
    QString account;    // the money account paid into
    QString remark;
};

struct MoneyAccount {
    QString accountId;
    QString name;
};

// The charge accounts of the shop: per member what is owed (OweMoney),
// what was paid and not yet set against bills (ReturnMoney) and their sum
// (NoPayMoney); the member's open bills on account; payments and the
// settling of bills. Every write is one batch: all of it or nothing.
class ChargeAccountModel {
public:
    ChargeAccountModel(RemoteConnection &connection, const TillLogin &login);

    // "查  询": the shop's members with a charge account; a filter that is
    // given keeps the names (numbers) containing its text.
    void queryMembers(const std::optional<QString> &nameContains, const std::optional<QString> &idContains);
    ClientDataSet &members() { return m_members; }
    bool hasMembers() const { return m_members.isActive() && !m_members.isEmpty(); }

    // The open bills on account of the current member at the shop. The
    // amount of a bill ("SaleSum") is what is still on account for it: its
    // total less the goods returned against it.
    void queryBills();
    ClientDataSet &bills() { return m_bills; }
    bool hasBills() const { return m_bills.isActive() && !m_bills.isEmpty(); }
    // The member the bill list belongs to.
    const QString &billsMember() const { return m_billsMember; }
    // ReturnMoney of a listed member (zero when not listed).
    Money returnMoneyOf(const QString &customerId) const;

    // The shop's money accounts in use, for the payment dialog.
    QList<MoneyAccount> accounts();

    enum class PaymentResult { Booked, NoAccount, Failed };
    // Moves the amount from the member's OweMoney to ReturnMoney and into
    // the account, logs it (type 8) with the balance after it and, when the
    // account has a card fee rate, takes the fee off again with its log row
    // (type 10). The account must be in use at the shop (checked before
    // anything is written); the amount must not exceed what the member
    // owes at the moment of the booking. On success the member's row in the
    // list shows the new amounts.
    PaymentResult bookPayment(const ChargePayment &payment);

    // Sets the current bill of the bill list against the member's
    // ReturnMoney: the bill becomes "已结算记帐单" (IsClose 2, HavePay =
    // its amount) and leaves the list; the member list is read again.
    // Refused, and nothing written, when the bill is no longer open or the
    // member's ReturnMoney no longer covers it.
    bool settleCurrentBill();

private:
    RemoteConnection &m_conn;
    TillLogin m_login;
    ClientDataSet m_members;
    ClientDataSet m_bills;
    QString m_billsMember;
    std::optional<QString> m_nameFilter;
    std::optional<QString> m_idFilter;
};

} // namespace leaf::till
