/*
 * Wraps a ClientDataSet reading Customers in use through the dspCustomer provider, plus a
 * card-type list read by each open(). save and deleteCurrent change the current row locally, then
 * applyOrTakeBack sends the change with no refused row allowed. When the server refuses the change
 * or throws, applyOrTakeBack cancels the pending changes so the list again matches what was read.
 * atEnd guards every read of the current row.
 */
#include "MemberModel.h"

#include "TillLog.h"
#include "dataset/FieldValue.h"
#include "remote/RemoteConnection.h"

#include <QDateTime>

namespace leaf::till {

namespace {

// Card validity given to a member whose card has no time limit of its own.
constexpr int validityDays = 3650;

QVariant dateOrNull(const QDate &d)
{
    // An invalid date becomes NULL in the Birthday field.
    return d.isValid() ? QVariant(d.startOfDay()) : QVariant();
}

} // namespace

MemberModel::MemberModel(RemoteConnection &connection, const QString &shopCode)
    : m_conn(connection)
    , m_shopCode(shopCode)
{
    // The constructor only configures the dataset; nothing is read until open().
    m_members.setRemoteServer(&m_conn);
    m_members.setProviderName(QStringLiteral("dspCustomer"));
    m_members.setCommandText(QStringLiteral("SELECT * FROM Customers WHERE UseFlag = 1"));
}

void MemberModel::open()
{
    m_members.open();
    const DataPacket p = m_conn.query(QStringLiteral("SELECT Code, Name FROM CT_CardType WHERE UseFlag = 1"));
    // The list is cleared first, so repeated open() calls do not pile up duplicate card types.
    m_cardTypes.clear();
    for (const QVariantList &row : p.rows)
        m_cardTypes.append({ row.value(0).toString(), row.value(1).toString() });
}

bool MemberModel::atEnd() const
{
    return !m_members.isActive() || m_members.isEmpty() || m_members.eof();
}

QString MemberModel::currentId() const
{
    return atEnd() ? QString() : fieldvalue::toText(m_members.fieldValue(QStringLiteral("CustomerId")));
}

MemberValues MemberModel::current() const
{
    MemberValues v;
    if (atEnd())
        return v;
    const auto text = [this](const char *f) { return fieldvalue::toText(m_members.fieldValue(QString::fromLatin1(f))); };
    v.customerId = text("CustomerId");
    v.cardType = text("CardType");
    v.customerName = text("CustomerName");
    v.sex = text("Sex");
    v.ssn = text("SSN");
    const QVariant birthday = m_members.fieldValue(QStringLiteral("Birthday"));
    // A NULL birthday leaves the QDate invalid, which the form shows as a blank date.
    if (!isNull(birthday))
        v.birthday = fieldvalue::toDateTime(birthday, QStringLiteral("Birthday")).date();
    v.workAddr = text("WorkAddr");
    v.homeAddr = text("HomeAddr");
    v.zip = text("Zip");
    v.tel = text("Tel");
    v.ht = text("HT");
    v.email = text("Email");
    v.remark = text("ReMark");
    return v;
}

MemberModel::SaveResult MemberModel::save(const MemberValues &v, bool adding)
{
    try {
        if (adding) {
            // Queries Customers directly because the dataset holds only members with UseFlag 1; a
            // number kept by a deleted member also counts as taken.
            const DataPacket taken = m_conn.query(QStringLiteral("SELECT 1 FROM Customers WHERE CustomerId = ?"), { v.customerId });
            if (!taken.rows.isEmpty())
                return SaveResult::NumberTaken;
            // The fixed defaults are set first, then the typed fields below are written over the
            // new row.
            m_members.append();
            m_members.setFieldValue(QStringLiteral("CreateDate"), QDateTime::currentDateTime());
            m_members.setFieldValue(QStringLiteral("ShopCode"), m_shopCode);
            m_members.setFieldValue(QStringLiteral("UseFlag"), 1);
        } else {
            if (atEnd())
                return SaveResult::Failed;
            m_members.edit();
        }
        const std::pair<const char *, QVariant> fields[] = {
            { "CustomerId", v.customerId }, { "CardType", v.cardType },  { "CustomerName", v.customerName },
            { "Sex", v.sex },               { "SSN", v.ssn },            { "Birthday", dateOrNull(v.birthday) },
            { "WorkAddr", v.workAddr },     { "HomeAddr", v.homeAddr },  { "Zip", v.zip },
            { "Tel", v.tel },               { "HT", v.ht },              { "Email", v.email },
            { "ReMark", v.remark },
        };
        for (const auto &[name, value] : fields)
            m_members.setFieldValue(QString::fromLatin1(name), value);
        // DateLimit is read from the row being edited. Without it the card runs from today to
        // today plus 3650 days, both at midnight.
        if (!m_members.fieldByName(QStringLiteral("DateLimit")).asBool()) {
            const QDate today = QDate::currentDate();
            m_members.setFieldValue(QStringLiteral("BeginDate"), today.startOfDay());
            m_members.setFieldValue(QStringLiteral("EndDate"), today.addDays(validityDays).startOfDay());
        }
        m_members.post();
    } catch (const std::exception &e) {
        qCWarning(lcTill).noquote() << "member" << v.customerId << "not saved:" << QString::fromUtf8(e.what());
        // Drops the unfinished append or edit, together with any other pending change, so the list
        // shows server data again.
        m_members.cancelUpdates();
        return SaveResult::Failed;
    }
    // post only changed the local list; the server receives the change here.
    return applyOrTakeBack() ? SaveResult::Saved : SaveResult::Failed;
}

MemberModel::DeleteResult MemberModel::deleteCurrent()
{
    if (atEnd())
        return DeleteResult::Failed;
    try {
        // A sale bill of this member at any shop keeps the member as a row with UseFlag 0 instead
        // of removing it.
        const DataPacket sold = m_conn.query(QStringLiteral("SELECT 1 FROM SaleBill WHERE CustomerId = ? LIMIT 1"), { currentId() });
        if (sold.rows.isEmpty()) {
            m_members.deleteRecord();
        } else {
            m_members.edit();
            m_members.setFieldValue(QStringLiteral("UseFlag"), 0);
            m_members.post();
        }
    } catch (const std::exception &e) {
        qCWarning(lcTill).noquote() << "member" << currentId() << "not deleted:" << QString::fromUtf8(e.what());
        m_members.cancelUpdates();
        return DeleteResult::Failed;
    }
    if (!applyOrTakeBack())
        return DeleteResult::Failed;
    // A member kept with UseFlag 0 leaves the list of members in use.
    try {
        // A failed re-read is only logged; the delete is already applied on the server, so Deleted
        // is still returned.
        m_members.refresh();
    } catch (const std::exception &e) {
        qCWarning(lcTill).noquote() << "member list not read again:" << QString::fromUtf8(e.what());
    }
    return DeleteResult::Deleted;
}

bool MemberModel::applyOrTakeBack()
{
    try {
        // A result of 0 means no change was refused; any other result is logged with the dataset's
        // delta errors and taken back.
        if (m_members.applyUpdates(0) == 0)
            return true;
        qCWarning(lcTill).noquote() << "member change refused:" << m_members.deltaErrors().join(u';');
    } catch (const std::exception &e) {
        qCWarning(lcTill).noquote() << "member change not saved:" << QString::fromUtf8(e.what());
    }
    m_members.cancelUpdates();
    return false;
}

bool MemberModel::find(FindBy field, const QString &text)
{
    if (!m_members.isActive())
        return false;
    // Indexed by FindBy, so the order here must stay Number, Name, Phone.
    static const char *const fields[] = { "CustomerId", "CustomerName", "Tel" };
    return m_members.locate(QString::fromLatin1(fields[int(field)]), text.trimmed(),
                            LocateOption::CaseInsensitive | LocateOption::PartialKey);
}

} // namespace leaf::till
