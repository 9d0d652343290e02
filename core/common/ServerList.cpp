/*
 * Keeps the server addresses in a client-dataset file, where the Id field marks the last used one.
 * load opens the file and, when no record has Id 1, marks the first or the last record according
 * to the rule given at construction. remember adds an address and marks it, and saves only when
 * something changed. All lookups compare trimmed addresses, so blanks stored in the file do not
 * prevent a match.
 */
#include "ServerList.h"

#include "dataset/DataSetError.h"

#include <QDir>
#include <QFileInfo>

namespace leaf::common {

namespace {
const QString AddressField = QStringLiteral("AppServerIP");
const QString IdField = QStringLiteral("Id");
} // namespace

ServerList::ServerList(QString fileName, UnmarkedRule rule)
    : m_fileName(std::move(fileName))
    , m_rule(rule)
{
}

QString ServerList::fileIn(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("Config.cds"));
}

bool ServerList::load()
{
    m_list.close();
    if (!QFileInfo::exists(m_fileName))
        return false;
    m_list.loadFromFile(m_fileName);
    if (!m_list.hasField(AddressField) || !m_list.hasField(IdField)) {
        m_list.close();
        throw DataSetError(QStringLiteral("%1 is not a server list").arg(m_fileName));
    }
    // An empty file keeps no mark. setMark acts on the current record, which is why first() or
    // last() has to position the list first. This mark is not saved until remember writes the
    // file.
    if (!m_list.isEmpty() && !m_list.locate(IdField, 1)) {
        if (m_rule == UnmarkedRule::FirstRecord)
            m_list.first();
        else
            m_list.last();
        setMark(1);
    }
    return true;
}

QStringList ServerList::addresses() const
{
    QStringList result;
    if (!isLoaded())
        return result;
    const int column = m_list.columnIndex(AddressField);
    for (int row = 0; row < m_list.recordCount(); ++row)
        result.append(m_list.valueAt(row, column).toString().trimmed());
    return result;
}

QString ServerList::currentAddress() const
{
    if (!isLoaded())
        return {};
    return m_list.lookup(IdField, 1, AddressField).toString().trimmed();
}

void ServerList::createEmpty()
{
    m_list.close();
    m_list.clearFieldDefs();
    m_list.defineField(AddressField, FieldType::Text);
    m_list.defineField(IdField, FieldType::Integer);
    m_list.createDataSet();
}

bool ServerList::locateAddress(const QString &address)
{
    const int column = m_list.columnIndex(AddressField);
    for (int row = 0; row < m_list.recordCount(); ++row) {
        if (m_list.valueAt(row, column).toString().trimmed() == address) {
            // setRecNo counts from one, hence row + 1.
            m_list.setRecNo(row + 1);
            return true;
        }
    }
    return false;
}

void ServerList::setMark(int value)
{
    m_list.edit();
    m_list.setFieldValue(IdField, value);
    m_list.post();
}

void ServerList::remember(const QString &typed)
{
    const QString address = typed.trimmed();
    if (!isLoaded())
        createEmpty();
    bool changed = false;
    if (!locateAddress(address)) {
        m_list.append();
        m_list.setFieldValue(AddressField, address);
        m_list.setFieldValue(IdField, 0);
        m_list.post();
        changed = true;
    }
    const bool hasMark = m_list.locate(IdField, 1);
    // Nothing changes when the mark is already on this address. Otherwise the first marked record
    // found is cleared before the new one is marked.
    if (!hasMark || m_list.fieldValue(AddressField).toString().trimmed() != address) {
        if (hasMark)
            setMark(0);
        locateAddress(address);
        setMark(1);
        changed = true;
    }
    if (changed)
        save();
}

void ServerList::save()
{
    m_list.mergeChangeLog();
    m_list.saveToFile(m_fileName);
}

} // namespace leaf::common
