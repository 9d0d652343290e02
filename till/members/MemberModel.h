#pragma once

#include "dataset/ClientDataSet.h"

#include <QDate>
#include <QList>
#include <QString>

namespace leaf {
class RemoteConnection;
}

namespace leaf::till {

// What the detail group of the member window edits.
struct MemberValues {
    QString customerId;
    QString cardType;      // CT_CardType.Code
    QString customerName;
    QString sex;           // "男" or "女"
    QString ssn;
    QDate birthday;        // invalid: none
    QString workAddr;
    QString homeAddr;
    QString zip;
    QString tel;
    QString ht;
    QString email;
    QString remark;
};

struct CardType {
    QString code;
    QString name;
};

// The members in use (through dspCustomer, which also saves them) and the
// card types of the member window. Each save or delete is written at once,
// one row at a time; a refused write is taken back from the list.
class MemberModel {
public:
    // Shop code of the till: new members are registered at this shop.
    MemberModel(RemoteConnection &connection, const QString &shopCode);

    // Opens the member list (when not open) and reads the card types.
    void open();
    ClientDataSet &members() { return m_members; }
    const QList<CardType> &cardTypes() const { return m_cardTypes; }

    // No current member: the list is closed, empty or past its last row.
    bool atEnd() const;
    MemberValues current() const;
    QString currentId() const;

    enum class SaveResult { Saved, NumberTaken, Failed };
    // Adds a member or changes the current one. A new number must not be
    // in Customers at all, deleted members included. The card validity
    // becomes today and ten years on unless the member's card has its own
    // time limit (DateLimit).
    SaveResult save(const MemberValues &values, bool adding);

    enum class DeleteResult { Deleted, Failed };
    // A member with sales is kept with UseFlag 0; one without is removed.
    DeleteResult deleteCurrent();

    enum class FindBy { Number, Name, Phone };
    // Moves to the first member whose number, name or phone begins with
    // the trimmed text, without regard to letter case.
    bool find(FindBy field, const QString &text);

private:
    bool applyOrTakeBack();

    RemoteConnection &m_conn;
    QString m_shopCode;
    ClientDataSet m_members;
    QList<CardType> m_cardTypes;
};

} // namespace leaf::till
