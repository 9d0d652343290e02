// The change log of ClientDataSet: net changes per row, the delta, and
// merging what the server accepted.

#include "ClientDataSet.h"

#include "DataSetRecord.h"
#include "FieldValue.h"
#include "remote/RemoteData.h"

#include <QHash>
#include <algorithm>

namespace leaf {

namespace {

// Two rows match only if they have the same length and fieldvalue::same holds at every position.
bool sameRow(const QVariantList &a, const QVariantList &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!fieldvalue::same(a[i], b[i]))
            return false;
    return true;
}

} // namespace

void ClientDataSet::updateChange(Record &record)
{
    // The net change depends on three things: whether the row is unposted, whether it has a base
    // (the values as read), and whether it is deleted. An insert that is later deleted becomes
    // Gone, and a modified row whose values are set back to its base becomes None.
    Change change;
    if (record.unposted)
        change = Change::None;
    else if (!record.base)
        change = record.deleted ? Change::Gone : Change::Insert;
    else if (record.deleted)
        change = Change::Delete;
    else
        change = sameRow(record.values, *record.base) ? Change::None : Change::Modify;

    // A row gets a sequence number the first time it changes and keeps it through later edits, so
    // it keeps its first place among changes. The number goes back to 0 when the row has no net
    // change.
    if (change == Change::None || change == Change::Gone)
        record.seq = 0;
    else if (record.seq == 0)
        record.seq = m_nextSeq++;
    record.change = change;
}

void ClientDataSet::purgeGone()
{
    // A row sent in a batch not yet committed stays until the batch tells
    // whether the database has it.
    std::erase_if(m_records, [this](const auto &r) {
        // Gone rows are removed unless their id is in the pending batch.
        return r->change == Change::Gone
            && std::find(m_pending.ids.begin(), m_pending.ids.end(), r->id) == m_pending.ids.end();
    });
}

int ClientDataSet::changeCount() const
{
    // Gone and None rows are not counted.
    int n = 0;
    for (const auto &r : m_records)
        if (r->change == Change::Insert || r->change == Change::Modify || r->change == Change::Delete)
            ++n;
    return n;
}

Delta ClientDataSet::buildDelta(std::vector<quint64> *ids, QStringList *errors) const
{
    // When ids or errors are given, they are filled in step with delta.rows, so index i of each
    // list refers to the same record.
    std::vector<const Record *> changed;
    for (const auto &r : m_records)
        if (r->change == Change::Insert || r->change == Change::Modify || r->change == Change::Delete)
            changed.push_back(r.get());
    // Deletes free keys that modifies and inserts may take; modifies free
    // keys that inserts may take.
    const auto rank = [](Change c) { return c == Change::Delete ? 0 : (c == Change::Modify ? 1 : 2); };
    // Rows are ordered by kind first (deletes, then modifies, then inserts) and by sequence number
    // within a kind. For example, an insert with seq 2 and a delete with seq 5 are sent as the
    // delete first, then the insert.
    std::sort(changed.begin(), changed.end(), [&](const Record *a, const Record *b) {
        return rank(a->change) != rank(b->change) ? rank(a->change) < rank(b->change) : a->seq < b->seq;
    });

    Delta delta;
    delta.columns = m_columns;
    for (const Record *r : changed) {
        DeltaRow row;
        switch (r->change) {
        case Change::Insert:
            row.kind = DeltaRow::Kind::Insert;
            row.current = r->values;
            break;
        case Change::Modify:
            row.kind = DeltaRow::Kind::Modify;
            row.original = *r->base;
            row.current = r->values;
            break;
        // Only Delete reaches this case, because changed holds only Insert, Modify and Delete
        // rows.
        default:
            row.kind = DeltaRow::Kind::Delete;
            row.original = *r->base;
            break;
        }
        delta.rows.append(std::move(row));
        if (ids)
            ids->push_back(r->id);
        if (errors)
            errors->append(r->error);
    }
    return delta;
}

Delta ClientDataSet::delta() const
{
    return buildDelta(nullptr, nullptr);
}

// There is one entry per delta row, in delta() order, and it is empty for rows that have no error.
QStringList ClientDataSet::deltaErrors() const
{
    QStringList errors;
    buildDelta(nullptr, &errors);
    return errors;
}

QString ClientDataSet::recordError() const
{
    // The result is an empty string when there is no current record.
    const Record *r = currentRecord();
    return r ? r->error : QString();
}

// Takes every local change as accepted without contacting the server. Deleted rows (Gone ones
// included) are dropped, each remaining row's values become its base, and any pending batch is
// forgotten.
void ClientDataSet::mergeChangeLog()
{
    checkActive();
    checkBrowseMode();
    m_pending = {};
    std::erase_if(m_records, [](const auto &r) { return r->deleted; });
    for (const auto &r : m_records) {
        r->base = r->values;
        r->change = Change::None;
        r->seq = 0;
        r->error.clear();
    }
}

void ClientDataSet::cancelUpdates()
{
    checkActive();
    cancel();
    notifyAboutToReset();
    // A row with no base was inserted locally, so marking it deleted makes updateChange give Gone
    // and purgeGone removes it. Other rows go back to their base and end up with Change::None.
    for (const auto &r : m_records) {
        if (!r->base) {
            r->deleted = true;
        } else {
            r->deleted = false;
            r->values = *r->base;
        }
        r->error.clear();
        updateChange(*r);
    }
    purgeGone();
    rebuildAndReset();
}

int ClientDataSet::reconcileRows(const Delta &sent, const std::vector<quint64> &ids, const ApplyResult &result)
{
    // Server errors are keyed by their index into sent.rows, and any index outside that range is
    // ignored.
    QHash<int, QString> refused;
    for (const RowError &e : result.errors)
        if (e.row >= 0 && e.row < sent.rows.size())
            refused.insert(e.row, e.message);
    QHash<quint64, Record *> byId;
    for (const auto &r : m_records)
        byId.insert(r->id, r.get());

    // The loop stops at the shorter of sent.rows and ids. A record that no longer exists is
    // skipped.
    for (qsizetype i = 0; i < sent.rows.size() && size_t(i) < ids.size(); ++i) {
        Record *record = byId.value(ids[size_t(i)]);
        if (!record)
            continue;
        // A refused row keeps its change and its seq, and gets the server's message as its error.
        if (refused.contains(int(i))) {
            record->error = refused.value(int(i));
            continue;
        }
        // The database now holds what was sent; later local changes stay
        // pending against it.
        const DeltaRow &row = sent.rows[i];
        // The base becomes exactly what was sent, so updateChange then shows only edits made after
        // sending. An accepted delete loses its base, becomes Gone, and the caller's purgeGone
        // removes it.
        if (row.kind == DeltaRow::Kind::Delete)
            record->base.reset();
        else
            record->base = row.current;
        record->error.clear();
        updateChange(*record);
    }
    // The result is the larger of the server's own error count and the number of distinct refused
    // rows.
    return std::max(result.errorCount, int(refused.size()));
}

int ClientDataSet::applyUpdates(int /*maxErrors*/)
{
    checkActive();
    if (!m_remote)
        throw DataSetError(QStringLiteral("The dataset has no remote server to apply its changes to"));
    checkBrowseMode();
    std::vector<quint64> ids;
    // When nothing has changed, the method returns 0 without calling the remote server.
    const Delta sent = buildDelta(&ids, nullptr);
    if (sent.isEmpty())
        return 0;
    const ApplyResult result = m_remote->apply(m_providerName, m_commandText, sent);
    const int errors = reconcileRows(sent, ids, result);
    purgeGone();
    return errors;
}

// The delta is handed to the batch and kept as pending, so purgeGone spares its Gone rows until
// reconcile, commitBatch or cancelBatch runs. Any earlier pending delta is replaced.
void ClientDataSet::addToBatch(Batch &batch)
{
    checkActive();
    checkBrowseMode();
    PendingApply pending;
    pending.active = true;
    pending.delta = buildDelta(&pending.ids, nullptr);
    batch.apply(m_providerName, m_commandText, pending.delta);
    m_pending = std::move(pending);
}

int ClientDataSet::reconcile(const ApplyResult &result)
{
    if (!m_pending.active)
        throw DataSetError(QStringLiteral("No changes of this dataset were added to a batch"));
    // The pending state is cleared before reconciling, so the purgeGone that follows no longer
    // spares the batch's Gone rows.
    const PendingApply pending = std::move(m_pending);
    m_pending = {};
    const int errors = reconcileRows(pending.delta, pending.ids, result);
    purgeGone();
    return errors;
}

void ClientDataSet::commitBatch()
{
    // An empty result counts every sent row as accepted.
    reconcile(ApplyResult{});
}

void ClientDataSet::cancelBatch()
{
    // Records are left as they are, so their changes stay pending. Gone rows that only the batch
    // was keeping are now purged.
    m_pending = {};
    purgeGone();
}

} // namespace leaf
