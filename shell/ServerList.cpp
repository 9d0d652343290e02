#include "ServerList.h"

#include "ShellLog.h"

#include "common/Settings.h"
#include "dataset/DataSetError.h"

#include <QDir>
#include <QFileInfo>

namespace leaf::shell {

namespace {
const QString AddressField = QStringLiteral("AppServerIP");
const QString IdField = QStringLiteral("id");
} // namespace

ServerList::ServerList(const QString &fileName)
    : m_fileName(fileName)
{
}

QString ServerList::defaultFileName()
{
    return QDir(common::configDir()).filePath(QStringLiteral("Config.cds"));
}

bool ServerList::load()
{
    m_list.close();
    if (!QFileInfo::exists(m_fileName))
        return false;
    try {
        m_list.loadFromFile(m_fileName);
    } catch (const DataSetError &e) {
        qCWarning(lcShell).noquote() << "server list not read:" << e.message();
        m_list.close();
        return false;
    }
    if (!m_list.hasField(AddressField) || !m_list.hasField(IdField)) {
        qCWarning(lcShell).noquote() << "server list" << m_fileName << "has not the fields of a server list";
        m_list.close();
        return false;
    }
    m_list.first();
    if (!m_list.isEmpty() && !m_list.locate(IdField, 1)) {
        m_list.first();
        m_list.edit();
        m_list.setFieldValue(IdField, 1);
        m_list.post();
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
    for (m_list.first(); !m_list.eof(); m_list.next())
        if (m_list.fieldValue(AddressField).toString().trimmed() == address)
            return true;
    return false;
}

void ServerList::remember(const QString &typed)
{
    const QString address = typed.trimmed();
    if (!isLoaded())
        createEmpty();
    if (!locateAddress(address)) {
        m_list.append();
        m_list.setFieldValue(AddressField, address);
        m_list.setFieldValue(IdField, 0);
        m_list.post();
        save();
    }
    bool changed = false;
    if (m_list.locate(IdField, 1)) {
        if (m_list.fieldValue(AddressField).toString().trimmed() == address)
            return;
        m_list.edit();
        m_list.setFieldValue(IdField, 0);
        m_list.post();
        changed = true;
    }
    if (locateAddress(address) && m_list.fieldValue(IdField).toInt() != 1) {
        m_list.edit();
        m_list.setFieldValue(IdField, 1);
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

} // namespace leaf::shell
