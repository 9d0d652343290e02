/*
 * Loads rows, exposes fields, moves the cursor, handles editing and sends change notifications for
 * the in-memory dataset. m_records owns every record in the order read or added, m_view holds raw
 * pointers to the visible ones in index order, and m_cur indexes m_view. Edits go into m_buffer
 * against m_editRecord until post() copies the buffer into the record and reclassifies its change,
 * or cancel() drops it together with an inserted record. Every data source ends in openWith, the
 * only place that activates the dataset. The notify helpers stay silent while a beginUpdate batch
 * is open.
 */
#include "ClientDataSet.h"

#include "DataSetRecord.h"
#include "FieldValue.h"
#include "remote/RemoteData.h"

#include <algorithm>

namespace leaf {

ClientDataSet::ClientDataSet(QObject *parent) : QObject(parent) {}

ClientDataSet::~ClientDataSet() = default;

// --- Opening and closing

void ClientDataSet::checkActive() const
{
    if (!isActive())
        throw DataSetError(QStringLiteral("The dataset is not open"));
}

void ClientDataSet::checkBrowseMode()
{
    // An inserted row with no field set is cancelled rather than posted, so an untouched blank row
    // never reaches the change log.
    if (m_state == DataSetState::Insert && !m_bufferTouched)
        cancel();
    else if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        post();
}

std::unique_ptr<ClientDataSet::Record> ClientDataSet::newRecord(QVariantList values, bool asRead)
{
    auto record = std::make_unique<Record>();
    // Ids count up per dataset and clearRows does not reset m_nextId, so an id is not reused after
    // a reload.
    record->id = m_nextId++;
    // Only rows read from a source keep their values as read in base; locally created rows start
    // with an empty base.
    if (asRead)
        record->base = values;
    record->values = std::move(values);
    return record;
}

void ClientDataSet::openWith(const QList<Column> &columns, std::vector<std::unique_ptr<Record>> records)
{
    // Check the filter against the new columns before anything changes.
    RowPredicate compiled = compileFilter(m_filterText, columns);
    // Captured before the state changes, so activeChanged fires only on a real transition.
    const bool wasActive = isActive();
    notifyAboutToReset();
    clearRows();
    m_columns = columns;
    m_records = std::move(records);
    m_filterCompiled = std::move(compiled);
    m_state = DataSetState::Browse;
    try {
        rebuildView();
    } catch (...) {
        // An index field the new columns lack: stay closed.
        clearRows();
        m_state = DataSetState::Inactive;
        notifyReset();
        // Listeners hear of deactivation only if they had seen the dataset active.
        if (wasActive) {
            emit stateChanged(m_state);
            emit activeChanged(false);
        }
        throw;
    }
    // An empty result leaves m_cur at -1 with bof and eof both set.
    m_cur = m_view.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_view.empty();
    if (!wasActive)
        emit activeChanged(true);
    emit stateChanged(m_state);
    notifyReset();
    notifyCurrent();
}

void ClientDataSet::loadPacket(const DataPacket &packet)
{
    std::vector<std::unique_ptr<Record>> records;
    records.reserve(packet.rows.size());
    for (const QVariantList &row : packet.rows) {
        // Every row is checked and converted before openWith runs, so a bad packet throws while
        // the previous rows are still in place.
        if (row.size() != packet.columns.size())
            throw DataSetError(QStringLiteral("A row has %1 values for %2 columns").arg(row.size()).arg(packet.columns.size()));
        QVariantList values;
        values.reserve(row.size());
        for (int c = 0; c < row.size(); ++c)
            values.append(fieldvalue::coerced(row[c], packet.columns[c].type, packet.columns[c].name));
        records.push_back(newRecord(std::move(values), true));
    }
    openWith(packet.columns, std::move(records));
}

void ClientDataSet::open()
{
    // A second open() rereads nothing; refresh() does that.
    if (isActive())
        return;
    if (!m_remote)
        throw DataSetError(QStringLiteral("The dataset has no remote server to open from"));
    loadPacket(m_remote->read(m_providerName, m_commandText, m_params));
}

void ClientDataSet::close()
{
    if (!isActive())
        return;
    notifyAboutToReset();
    clearRows();
    m_state = DataSetState::Inactive;
    notifyReset();
    emit stateChanged(m_state);
    emit activeChanged(false);
    notifyCurrent();
}

// Drops the edit pointers together with the records they point into, and drops the columns. It
// leaves m_state alone and emits nothing; callers handle both.
void ClientDataSet::clearRows()
{
    m_pending = {};
    m_editRecord = nullptr;
    m_beforeInsert = nullptr;
    m_buffer.clear();
    m_view.clear();
    m_records.clear();
    m_columns.clear();
    m_cur = -1;
    m_bof = m_eof = true;
}

void ClientDataSet::refresh()
{
    checkActive();
    if (!m_remote)
        throw DataSetError(QStringLiteral("The dataset has no remote server to refresh from"));
    // Posting first matters: a posted edit counts as a change, and the check below then refuses
    // the refresh.
    checkBrowseMode();
    if (changeCount() > 0)
        throw DataSetError(QStringLiteral("Apply or cancel the pending changes before refreshing"));
    // Example: cursor on row 6 (recNo 7), reload yields 4 rows, so the cursor goes to row 3. Row 0
    // needs no move because openWith already starts there.
    const int row = m_cur;
    loadPacket(m_remote->read(m_providerName, m_commandText, m_params));
    if (row > 0 && !m_view.empty())
        moveTo(std::min(row, recordCount() - 1), false, false);
}

void ClientDataSet::setData(const DataPacket &packet)
{
    loadPacket(packet);
}

void ClientDataSet::defineField(const QString &name, FieldType type)
{
    // Compared without case, as columnIndex looks fields up.
    for (const Column &c : std::as_const(m_fieldDefs))
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            throw DataSetError(QStringLiteral("Field \"%1\" is defined twice").arg(name));
    m_fieldDefs.append(Column{name, type});
}

void ClientDataSet::createDataSet()
{
    if (m_fieldDefs.isEmpty())
        throw DataSetError(QStringLiteral("No fields are defined"));
    openWith(m_fieldDefs, {});
}

void ClientDataSet::emptyDataSet()
{
    checkActive();
    notifyAboutToReset();
    // The columns survive clearRows so the dataset stays open with the same fields; setState then
    // ends any Edit or Insert whose buffer was dropped.
    const QList<Column> columns = m_columns;
    clearRows();
    m_columns = columns;
    notifyReset();
    setState(DataSetState::Browse);
    notifyCurrent();
}

DataPacket ClientDataSet::toPacket() const
{
    DataPacket packet;
    packet.columns = m_columns;
    // Uses record values, not the buffer, so an unposted edit is left out, as are deleted rows and
    // inserts not yet posted.
    for (const auto &r : m_records)
        if (!r->deleted && !r->unposted)
            packet.rows.append(r->values);
    return packet;
}

// --- Fields

QStringList ClientDataSet::fieldNames() const
{
    QStringList names;
    for (const Column &c : m_columns)
        names.append(c.name);
    return names;
}

int ClientDataSet::columnIndex(const QString &name) const
{
    // Linear scan; with names differing only in case, the first one wins.
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Field ClientDataSet::fieldByName(const QString &name)
{
    return Field(this, requireColumnIndex(name));
}

Field ClientDataSet::field(int column)
{
    if (column < 0 || column >= fieldCount())
        throw DataSetError(QStringLiteral("Field number %1 out of range").arg(column));
    return Field(this, column);
}

QVariant ClientDataSet::fieldValue(const QString &name) const
{
    return fieldValue(requireColumnIndex(name));
}

QVariant ClientDataSet::fieldValue(int column) const
{
    if (column < 0 || column >= fieldCount())
        throw DataSetError(QStringLiteral("Field number %1 out of range").arg(column));
    // The column range is checked even when there is no current row, which gives a null value
    // rather than an error.
    if (m_cur < 0)
        return {};
    return shownValues(m_cur).at(column);
}

void ClientDataSet::setFieldValue(const QString &name, const QVariant &value)
{
    setFieldValue(requireColumnIndex(name), value);
}

void ClientDataSet::setFieldValue(int column, const QVariant &value)
{
    if (column < 0 || column >= fieldCount())
        throw DataSetError(QStringLiteral("Field number %1 out of range").arg(column));
    const Column &c = m_columns[column];
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        throw DataSetError(QStringLiteral("Field \"%1\": the dataset is not in Edit or Insert state").arg(c.name));
    // m_buffer holds one entry per column from edit() or startInsert(). If conversion throws,
    // m_bufferTouched stays unchanged.
    m_buffer[column] = fieldvalue::coerced(value, c.type, c.name);
    m_bufferTouched = true;
    notifyChanged(m_cur);
}

QVariant ClientDataSet::valueAt(int row, int column) const
{
    if (row < 0 || row >= recordCount())
        return {};
    // value() gives a null QVariant for a column out of range.
    return shownValues(row).value(column);
}

const QVariantList &ClientDataSet::shownValues(int row) const
{
    // Only the row under the cursor shows the buffer, and only while an edit or insert is under
    // way.
    if (row == m_cur && m_editRecord)
        return m_buffer;
    return m_view[size_t(row)]->values;
}

ClientDataSet::Record *ClientDataSet::currentRecord() const
{
    return m_cur >= 0 && size_t(m_cur) < m_view.size() ? m_view[size_t(m_cur)] : nullptr;
}

// --- Cursor

void ClientDataSet::moveTo(int row, bool bof, bool eof)
{
    // Only a change of row emits currentChanged; bof and eof change silently.
    const bool moved = row != m_cur;
    m_cur = row;
    m_bof = bof;
    m_eof = eof;
    if (moved)
        notifyCurrent();
}

void ClientDataSet::first()
{
    checkActive();
    checkBrowseMode();
    // On an empty view this is moveTo(-1, true, true).
    moveTo(m_view.empty() ? -1 : 0, true, m_view.empty());
}

void ClientDataSet::last()
{
    checkActive();
    checkBrowseMode();
    // On an empty view recordCount() - 1 is -1, so the cursor shows no row.
    moveTo(recordCount() - 1, m_view.empty(), true);
}

void ClientDataSet::next()
{
    checkActive();
    checkBrowseMode();
    // At the last row the cursor stays, eof is set and no signal is sent.
    if (m_cur + 1 < recordCount())
        moveTo(m_cur + 1, false, false);
    else
        m_eof = true;
}

void ClientDataSet::prior()
{
    checkActive();
    checkBrowseMode();
    if (m_cur > 0)
        moveTo(m_cur - 1, false, false);
    else
        m_bof = true;
}

void ClientDataSet::setRecNo(int recNo)
{
    checkActive();
    checkBrowseMode();
    // 1-based: recNo 3 selects view row 2. Values out of range are ignored.
    if (recNo >= 1 && recNo <= recordCount())
        moveTo(recNo - 1, false, false);
}

// --- Editing

void ClientDataSet::setState(DataSetState state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void ClientDataSet::startInsert(bool atEnd)
{
    checkActive();
    checkBrowseMode();
    QVariantList nulls;
    for (int i = 0; i < fieldCount(); ++i)
        nulls.append(QVariant());
    auto owned = newRecord(nulls, false);
    owned->unposted = true;
    Record *record = owned.get();
    Record *current = currentRecord();
    // Example: 5 visible rows with the cursor on row 2: insert() puts the new row at view row 2
    // and the old one moves to 3; append() or an empty view puts it at row 5.
    const int row = atEnd || !current ? recordCount() : m_cur;
    notifyAboutToInsert(row);
    if (atEnd || !current) {
        m_records.push_back(std::move(owned));
    } else {
        // Also placed before the current record in m_records, so toPacket keeps the insertion
        // position; index order is restored only when post() resorts.
        auto it = std::find_if(m_records.begin(), m_records.end(), [current](const auto &r) { return r.get() == current; });
        m_records.insert(it, std::move(owned));
    }
    m_view.insert(m_view.begin() + row, record);
    // Remembered so cancel() can return the cursor to the row that was current.
    m_beforeInsert = current;
    m_editRecord = record;
    m_buffer = nulls;
    m_bufferTouched = false;
    m_cur = row;
    m_bof = m_eof = false;
    notifyInserted(row);
    notifyCurrent();
    setState(DataSetState::Insert);
}

void ClientDataSet::append() { startInsert(true); }
void ClientDataSet::insert() { startInsert(false); }

void ClientDataSet::edit()
{
    checkActive();
    // Calling edit() during an edit keeps the buffer as it is.
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        return;
    if (m_view.empty())
        throw DataSetError(QStringLiteral("Cannot edit: the dataset is empty"));
    m_editRecord = currentRecord();
    // The record itself stays untouched until post(), which lets cancel() simply drop the buffer.
    m_buffer = m_editRecord->values;
    m_bufferTouched = false;
    setState(DataSetState::Edit);
}

void ClientDataSet::post()
{
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    Record *record = m_editRecord;
    const bool wasInsert = m_state == DataSetState::Insert;
    // The values before the post are kept to tell whether a sort key changed.
    const QVariantList before = record->values;
    record->values = m_buffer;
    record->unposted = false;
    updateChange(*record);
    m_editRecord = nullptr;
    m_beforeInsert = nullptr;
    m_buffer.clear();
    setState(DataSetState::Browse);
    // Runs after the switch to Browse, so listeners of the row signals already see Browse state.
    settlePosted(record, wasInsert, before);
}

void ClientDataSet::settlePosted(Record *record, bool wasInsert, const QVariantList &before)
{
    const int row = int(std::find(m_view.begin(), m_view.end(), record) - m_view.begin());
    // A posted row that fails the filter leaves the view but stays in m_records and in the change
    // log.
    if (m_filtered && !passesFilter(*record)) {
        notifyAboutToRemove(row);
        m_view.erase(m_view.begin() + row);
        // Clamps to the new last row; -1 when the view is empty.
        if (m_cur >= recordCount())
            m_cur = recordCount() - 1;
        m_bof = m_eof = m_view.empty();
        notifyRemoved(row);
        notifyCurrent();
        return;
    }
    const QList<SortKey> keys = sortKeys();
    bool resort = false;
    // With no sort keys nothing is resorted, not even an insert. Otherwise an insert always
    // resorts, and an edit resorts only when a key column's value changed: with a key on column 1,
    // editing only column 2 just emits rowChanged.
    for (const SortKey &k : keys)
        resort = resort || wasInsert || !fieldvalue::same(before.at(k.column), record->values.at(k.column));
    if (resort) {
        rebuildAndReset();
    } else {
        notifyChanged(row);
    }
}

void ClientDataSet::cancel()
{
    // The record never received the buffer, so dropping it suffices; rowChanged makes views
    // repaint from the record.
    if (m_state == DataSetState::Edit) {
        m_editRecord = nullptr;
        m_buffer.clear();
        setState(DataSetState::Browse);
        notifyChanged(m_cur);
    } else if (m_state == DataSetState::Insert) {
        Record *record = m_editRecord;
        Record *back = m_beforeInsert;
        const int row = m_cur;
        m_editRecord = nullptr;
        m_beforeInsert = nullptr;
        m_buffer.clear();
        notifyAboutToRemove(row);
        m_view.erase(m_view.begin() + row);
        std::erase_if(m_records, [record](const auto &r) { return r.get() == record; });
        // The cursor goes back to the row current before the insert if it is still visible, else
        // to the nearest row at or before the removed position.
        const auto it = std::find(m_view.begin(), m_view.end(), back);
        m_cur = it != m_view.end() ? int(it - m_view.begin()) : std::min(row, recordCount() - 1);
        m_bof = m_eof = m_view.empty();
        setState(DataSetState::Browse);
        notifyRemoved(row);
        notifyCurrent();
    }
}

void ClientDataSet::deleteRecord()
{
    checkActive();
    // Deleting an unposted insert is a cancel and leaves no trace in the change log.
    if (m_state == DataSetState::Insert) {
        cancel();
        return;
    }
    // A pending edit is dropped, not posted, before the row is deleted.
    if (m_state == DataSetState::Edit)
        cancel();
    if (m_view.empty())
        throw DataSetError(QStringLiteral("Cannot delete: the dataset is empty"));
    const int row = m_cur;
    Record *record = m_view[size_t(row)];
    notifyAboutToRemove(row);
    // The record stays in m_records flagged as deleted so the change log can report it; any old
    // server error is cleared.
    record->deleted = true;
    record->error.clear();
    updateChange(*record);
    m_view.erase(m_view.begin() + row);
    // A record whose change becomes Gone has nothing left to report and is removed from m_records.
    if (record->change == Change::Gone)
        purgeGone();
    if (m_cur >= recordCount())
        m_cur = recordCount() - 1;
    m_bof = m_eof = m_view.empty();
    notifyRemoved(row);
    notifyCurrent();
}

// --- Notifications

void ClientDataSet::beginUpdate()
{
    // Only the outermost beginUpdate announces the reset.
    if (m_updateDepth++ == 0)
        notifyAboutToReset();
}

void ClientDataSet::endUpdate()
{
    // An endUpdate without a matching beginUpdate is ignored.
    if (m_updateDepth == 0 || --m_updateDepth > 0)
        return;
    notifyReset();
    notifyCurrent();
}

// Within beginUpdate/endUpdate every change is covered by the one reset.

void ClientDataSet::notifyAboutToReset()
{
    // m_resetAnnounced keeps rowsAboutToBeReset from being sent twice before one rowsReset.
    if (m_updateDepth > 0 || m_resetAnnounced)
        return;
    m_resetAnnounced = true;
    emit rowsAboutToBeReset();
}

void ClientDataSet::notifyReset()
{
    if (m_updateDepth > 0)
        return;
    // A reset never announced is announced now, so the two signals always come as a pair.
    if (!m_resetAnnounced)
        emit rowsAboutToBeReset();
    m_resetAnnounced = false;
    emit rowsReset();
}

void ClientDataSet::notifyAboutToInsert(int row)
{
    if (m_updateDepth == 0) emit rowAboutToBeInserted(row);
}

void ClientDataSet::notifyInserted(int row)
{
    if (m_updateDepth == 0) emit rowInserted(row);
}

void ClientDataSet::notifyAboutToRemove(int row)
{
    if (m_updateDepth == 0) emit rowAboutToBeRemoved(row);
}

void ClientDataSet::notifyRemoved(int row)
{
    if (m_updateDepth == 0) emit rowRemoved(row);
}

void ClientDataSet::notifyChanged(int row)
{
    if (row >= 0 && m_updateDepth == 0) emit rowChanged(row);
}

void ClientDataSet::notifyCurrent()
{
    if (m_updateDepth == 0) emit currentChanged(m_cur);
}

} // namespace leaf
