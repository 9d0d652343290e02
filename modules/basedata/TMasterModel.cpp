/*
 * Implements the shared model of a master-data window. The constructor binds the four datasets to
 * the data module's connection and names their providers. The operations wrap their dataset work
 * in attempt, which turns a thrown error into a logged warning, a shown message and a false or
 * default result. The code list is filled from cdsCodes and read by codeIsFree, while
 * AddToCodeList and RemoveFromCodeList keep codes and names at matching positions.
 */
#include "TMasterModel.h"

#include "BaseLog.h"

#include "common/Messages.h"
#include "leafcore/TdmTea.h"
#include "remote/RemoteConnection.h"

namespace leaf::basedata {

TMasterModel::TMasterModel(const QString &tableProvider)
{
    // The connection is taken by reference, so every dataset shares the one held by the data
    // module.
    RemoteConnection &connection = core::dmTea().skcTea();
    for (ClientDataSet *cds : { &cdsTable, &cdsView, &cdsCodes, &cdsLookup })
        cds->setRemoteServer(&connection);
    cdsTable.setProviderName(tableProvider);
    cdsView.setProviderName(tableProvider);
    // cdsLookup gets a server but no provider here; cdsTable and cdsView share the family's
    // provider.
    cdsCodes.setProviderName(QStringLiteral("dspCommon"));
}

TMasterModel::~TMasterModel() = default;

bool TMasterModel::attempt(const QString &failure, const std::function<bool()> &work)
{
    try {
        return work();
    } catch (const std::exception &e) {
        qCWarning(lcBase).noquote() << failure << QString::fromUtf8(e.what());
        common::ShowMyError(failure);
        return false;
    }
}

void TMasterModel::CancelRecord()
{
    cdsView.cancel();
    cdsTable.cancel();
}

int TMasterModel::SaveRecords()
{
    int result = 0;
    attempt(QStringLiteral("保存记录失败！"), [&] {
        if (cdsTable.isActive())
            cdsTable.checkBrowseMode();
        // Result 2 covers both an inactive table and one with no pending changes; checkBrowseMode
        // runs first, and only on an active table.
        if (!cdsTable.isActive() || cdsTable.changeCount() == 0) {
            result = 2;
            return true;
        }
        // The count returned is the rows the server refused. Any refusal gives 0 and logs the
        // server's delta errors, and an exception gives 0 through attempt.
        const int refused = cdsTable.applyUpdates(-1);
        if (refused > 0)
            qCWarning(lcBase).noquote() << "rows refused:" << cdsTable.deltaErrors().join(QStringLiteral("; "));
        result = refused == 0 ? 1 : 0;
        return true;
    });
    return result;
}

bool TMasterModel::IsChanged()
{
    bool changed = false;
    attempt(QStringLiteral("检查记录是否修改失败！"), [&] {
        changed = cdsTable.isActive() && cdsTable.changeCount() > 0;
        return true;
    });
    return changed;
}

void TMasterModel::AddToCodeList(const QString &code, const QString &name)
{
    m_codes.append(code);
    m_names.append(name);
}

void TMasterModel::RemoveFromCodeList(const QString &code)
{
    // Codes and names are parallel lists, so the name at the same index goes too; only the first
    // match of a duplicated code is removed.
    const qsizetype i = m_codes.indexOf(code);
    if (i < 0)
        return;
    m_codes.removeAt(i);
    m_names.removeAt(i);
}

void TMasterModel::loadCodeList()
{
    // cdsCodes must already be open, and names stay empty because only the first column is read.
    m_codes.clear();
    m_names.clear();
    for (cdsCodes.first(); !cdsCodes.eof(); cdsCodes.next())
        AddToCodeList(cdsCodes.fieldValue(0).toString().trimmed());
}

bool TMasterModel::codeIsFree(const QString &candidate) const
{
    if (!m_codes.contains(candidate))
        return true;
    common::ShowMyInfo(QStringLiteral("代码") + candidate + QStringLiteral("已存在！"));
    return false;
}

} // namespace leaf::basedata
