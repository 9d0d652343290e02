/*
 * Keeps the saved server addresses in a ClientDataSet file named Config.cds in the given folder,
 * the last used address marked by Id 1 and the others by 0. load opens the file and marks the last
 * row when no row is marked. remember adds a new address unmarked and then moves the mark to it,
 * saving only when something changed. addresses and currentAddress read the open dataset;
 * currentAddress reads whichever record is current, which after load is the marked one.
 */
#include "ServerList.h"

#include <QDir>
#include <QFileInfo>

namespace leaf::till {

namespace {
const QString addressField = QStringLiteral("AppServerIP");
const QString idField = QStringLiteral("Id");
}

ServerList::ServerList(const QString &folder)
    : m_fileName(QDir(folder).filePath(QStringLiteral("Config.cds")))
{
}

bool ServerList::load()
{
    if (!QFileInfo::exists(m_fileName))
        return false;
    m_list.loadFromFile(m_fileName);
    // No row marked 1: the last row becomes the marked one; an empty file is left as it is.
    if (!m_list.locate(idField, 1)) {
        m_list.last();
        if (!m_list.isEmpty()) {
            m_list.edit();
            m_list.fieldByName(idField).setValue(1);
            // Posted but not written back; the file changes only when remember saves.
            m_list.post();
        }
    }
    // True even when the file holds no rows.
    return true;
}

QStringList ServerList::addresses() const
{
    QStringList out;
    // A list that was never loaded or created gives no addresses.
    if (!m_list.isActive())
        return out;
    const int column = m_list.columnIndex(addressField);
    for (int row = 0; row < m_list.recordCount(); ++row)
        out.append(m_list.valueAt(row, column).toString().trimmed());
    return out;
}

QString ServerList::currentAddress() const
{
    if (!m_list.isActive() || m_list.isEmpty())
        return {};
    return m_list.fieldValue(addressField).toString().trimmed();
}

// Used when no file was loaded, so the first remembered address starts a new list with the two
// fields.
void ServerList::openEmpty()
{
    m_list.close();
    m_list.clearFieldDefs();
    m_list.defineField(addressField, FieldType::Text);
    m_list.defineField(idField, FieldType::Integer);
    m_list.createDataSet();
}

bool ServerList::locateAddress(const QString &address)
{
    const int column = m_list.columnIndex(addressField);
    for (int row = 0; row < m_list.recordCount(); ++row) {
        if (m_list.valueAt(row, column).toString().trimmed() == address) {
            // setRecNo counts from 1, while row indexes start at 0.
            m_list.setRecNo(row + 1);
            return true;
        }
    }
    return false;
}

void ServerList::remember(const QString &typed)
{
    const QString address = typed.trimmed();
    if (!m_list.isActive())
        openEmpty();
    bool changed = false;
    // A new address goes in with Id 0; the step below marks it.
    if (!locateAddress(address)) {
        m_list.append();
        m_list.fieldByName(addressField).setValue(address);
        m_list.fieldByName(idField).setValue(0);
        m_list.post();
        changed = true;
    }
    const bool hasLast = m_list.locate(idField, 1);
    // Moves the mark when it is missing or on another address; e.g. rows A(1), B(0) and
    // remembering B: A is set to 0, B is located and set to 1, and the list is saved.
    if (!hasLast || m_list.fieldValue(addressField).toString().trimmed() != address) {
        if (hasLast) {
            m_list.edit();
            m_list.fieldByName(idField).setValue(0);
            m_list.post();
        }
        locateAddress(address);
        m_list.edit();
        m_list.fieldByName(idField).setValue(1);
        m_list.post();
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

} // namespace leaf::till
