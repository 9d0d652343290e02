// What ClientDataSet shows: filter, indexes, locate, look-up and sums.

#include "ClientDataSet.h"

#include "DataSetRecord.h"
#include "FieldValue.h"

#include <algorithm>

namespace leaf {

namespace {

QStringList splitFields(const QString &fields)
{
    // The text is split on ';', each part is trimmed, and empty parts are dropped, so "a; ;b"
    // gives ["a", "b"].
    QStringList out;
    for (const QString &f : fields.split(u';'))
        if (!f.trimmed().isEmpty())
            out.append(f.trimmed());
    return out;
}

} // namespace

// --- The visible rows

bool ClientDataSet::passesFilter(const Record &record) const
{
    // While filtering is on, a row must pass both the compiled text filter and the predicate, and
    // each is tested only if it is set.
    if (!m_filtered)
        return true;
    if (m_filterCompiled && !m_filterCompiled(record.values))
        return false;
    return !m_filterPredicate || m_filterPredicate(RecordView(m_columns, record.values));
}

void ClientDataSet::rebuildView()
{
    // The current record is noted before the view is rebuilt, so the cursor can follow it to its
    // new position.
    Record *current = currentRecord();
    const QList<SortKey> keys = sortKeys();
    std::vector<Record *> view;
    view.reserve(m_records.size());
    // Deleted rows are never shown. The record being edited is always kept, even if it fails the
    // filter.
    for (const auto &r : m_records)
        if (!r->deleted && (r.get() == m_editRecord || passesFilter(*r)))
            view.push_back(r.get());
    if (!keys.isEmpty()) {
        // A stable sort keeps rows with equal keys in m_records order. Each key is compared in
        // turn, and the first key that differs decides the order.
        std::stable_sort(view.begin(), view.end(), [&keys](const Record *a, const Record *b) {
            for (const SortKey &k : keys) {
                const int c = fieldvalue::compare(a->values.at(k.column), b->values.at(k.column));
                if (c != 0)
                    return k.descending ? c > 0 : c < 0;
            }
            return false;
        });
    }
    m_view = std::move(view);
    // If the previous current record is still visible, the cursor moves to its new index.
    // Otherwise the old index is clamped into the view's range, with -1 as the lower bound when
    // the view is empty.
    const auto it = std::find(m_view.begin(), m_view.end(), current);
    if (current && it != m_view.end())
        m_cur = int(it - m_view.begin());
    else
        m_cur = std::clamp(m_cur, m_view.empty() ? -1 : 0, recordCount() - 1);
    if (m_view.empty())
        m_bof = m_eof = true;
}

void ClientDataSet::rebuildAndReset()
{
    // notifyReset always follows notifyAboutToReset, even when rebuildView throws (for example,
    // because an index field is missing). notifyCurrent is sent only when the rebuild succeeds.
    notifyAboutToReset();
    try {
        rebuildView();
    } catch (...) {
        notifyReset();
        throw;
    }
    notifyReset();
    notifyCurrent();
}

// --- Filter

void ClientDataSet::setFilter(const QString &text)
{
    // The text is compiled before it is stored, so a bad filter throws and the old filter stays.
    // While inactive, the text is stored without being compiled.
    if (isActive()) {
        checkBrowseMode();
        m_filterCompiled = compileFilter(text, m_columns);
    }
    m_filterText = text;
    // The view is rebuilt only while filtering is on, and the cursor then moves to the first row.
    if (isActive() && m_filtered) {
        rebuildAndReset();
        first();
    }
}

void ClientDataSet::setFilterPredicate(std::function<bool(const RecordView &)> predicate)
{
    if (isActive())
        checkBrowseMode();
    m_filterPredicate = std::move(predicate);
    if (isActive() && m_filtered) {
        rebuildAndReset();
        first();
    }
}

void ClientDataSet::setFiltered(bool on)
{
    // Setting the same state again does nothing.
    if (on == m_filtered)
        return;
    if (isActive())
        checkBrowseMode();
    m_filtered = on;
    if (isActive()) {
        rebuildAndReset();
        first();
    }
}

// --- Indexes

QList<ClientDataSet::SortKey> ClientDataSet::parseKeys(const QStringList &fields, const QStringList &descFields) const
{
    // Each field must name a column. A field is descending if descFields contains it, ignoring
    // case.
    QList<SortKey> keys;
    for (const QString &f : fields) {
        const int column = columnIndex(f);
        if (column < 0)
            throw DataSetError(QStringLiteral("Index field \"%1\" not found").arg(f));
        keys.append(SortKey{column, descFields.contains(f, Qt::CaseInsensitive)});
    }
    return keys;
}

QList<ClientDataSet::SortKey> ClientDataSet::sortKeys() const
{
    // A named index takes precedence, but a name that matches no index gives no ordering.
    // Otherwise the field-name list is used, with every key ascending.
    if (!m_indexName.isEmpty()) {
        for (const IndexDef &d : m_indexes)
            if (d.name.compare(m_indexName, Qt::CaseInsensitive) == 0)
                return parseKeys(d.fields, d.descFields);
        return {};
    }
    return parseKeys(splitFields(m_indexFieldNames), {});
}

void ClientDataSet::setIndexFieldNames(const QString &fields)
{
    if (isActive()) {
        checkBrowseMode();
        // The keys are parsed only to check them, so a missing field throws before anything
        // changes.
        parseKeys(splitFields(fields), {});
    }
    // Field names and an index name exclude each other, so setting one clears the other.
    m_indexFieldNames = fields;
    m_indexName.clear();
    if (isActive())
        rebuildAndReset();
}

void ClientDataSet::addIndex(const QString &name, const QString &fields, const QString &descFields)
{
    if (name.trimmed().isEmpty())
        throw DataSetError(QStringLiteral("An index needs a name"));
    if (hasIndex(name))
        throw DataSetError(QStringLiteral("Index \"%1\" already exists").arg(name));
    IndexDef def{name, splitFields(fields), splitFields(descFields)};
    if (def.fields.isEmpty())
        throw DataSetError(QStringLiteral("Index \"%1\" has no fields").arg(name));
    // Every descending field must be one of the index's fields, compared ignoring case.
    for (const QString &d : std::as_const(def.descFields))
        if (!def.fields.contains(d, Qt::CaseInsensitive))
            throw DataSetError(QStringLiteral("Index \"%1\": descending field \"%2\" is not one of its fields").arg(name, d));
    // Columns can be checked only while the dataset is active. An index added while inactive is
    // checked when sortKeys uses it.
    if (isActive())
        parseKeys(def.fields, def.descFields);
    m_indexes.append(def);
}

void ClientDataSet::deleteIndex(const QString &name)
{
    // The view changes only when the index being removed is the current one. A name that matches
    // no index removes nothing.
    const bool wasCurrent = !m_indexName.isEmpty() && m_indexName.compare(name, Qt::CaseInsensitive) == 0;
    if (wasCurrent && isActive())
        checkBrowseMode();
    m_indexes.removeIf([&name](const IndexDef &d) { return d.name.compare(name, Qt::CaseInsensitive) == 0; });
    if (wasCurrent) {
        m_indexName.clear();
        if (isActive())
            rebuildAndReset();
    }
}

bool ClientDataSet::hasIndex(const QString &name) const
{
    return std::any_of(m_indexes.begin(), m_indexes.end(),
                       [&name](const IndexDef &d) { return d.name.compare(name, Qt::CaseInsensitive) == 0; });
}

QStringList ClientDataSet::indexNames() const
{
    QStringList names;
    for (const IndexDef &d : m_indexes)
        names.append(d.name);
    return names;
}

void ClientDataSet::setIndexName(const QString &name)
{
    // An empty name is accepted. Because it also clears the field names, the view is left in
    // m_records order.
    if (!name.isEmpty() && !hasIndex(name))
        throw DataSetError(QStringLiteral("Index \"%1\" not found").arg(name));
    if (isActive())
        checkBrowseMode();
    m_indexName = name;
    m_indexFieldNames.clear();
    if (isActive())
        rebuildAndReset();
}

// --- Locate and look-up

int ClientDataSet::findRow(const QString &keyFields, const QVariant &keyValues, LocateOptions options) const
{
    // Returns the index of the first visible row, in view order, that matches every key, or -1 if
    // none does.
    checkActive();
    const QStringList fields = splitFields(keyFields);
    if (fields.isEmpty())
        throw DataSetError(QStringLiteral("Locate needs at least one field"));
    QVariantList values;
    // With one field, either a bare value or a one-element list is accepted. With several fields,
    // a list with one value per field is required, so "a;b" needs something like ["x", 2].
    if (fields.size() == 1)
        values = keyValues.typeId() == QMetaType::QVariantList && keyValues.toList().size() == 1 ? keyValues.toList()
                                                                                                 : QVariantList{keyValues};
    else
        values = keyValues.toList();
    if (values.size() != fields.size())
        throw DataSetError(QStringLiteral("Locate on \"%1\" needs %2 values, got %3").arg(keyFields).arg(fields.size()).arg(values.size()));

    struct Key {
        int column;
        QVariant value;
        bool text;
    };
    QList<Key> keys;
    for (int i = 0; i < fields.size(); ++i) {
        const int column = requireColumnIndex(fields[i]);
        const FieldType type = m_columns[column].type;
        QVariant value;
        // A value that cannot be coerced to the column's type gives -1 rather than an error.
        if (!coerceValue(values[i], type, &value))
            return -1;   // no row can hold a value of the wrong class
        keys.append(Key{column, value, type == FieldType::Text});
    }
    const Qt::CaseSensitivity cs = options.testFlag(LocateOption::CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const bool partial = options.testFlag(LocateOption::PartialKey);

    for (int row = 0; row < recordCount(); ++row) {
        const QVariantList &rowValues = shownValues(row);
        const bool match = std::all_of(keys.begin(), keys.end(), [&](const Key &k) {
            const QVariant &v = rowValues.at(k.column);
            // Null matches only null.
            if (isNull(k.value) || isNull(v))
                return isNull(k.value) && isNull(v);
            // A partial key applies only to text columns and matches a prefix, using the chosen
            // case rule, so "Sm" matches "Smith".
            if (k.text && partial)
                return v.toString().startsWith(k.value.toString(), cs);
            return fieldvalue::compare(v, k.value, cs) == 0;
        });
        if (match)
            return row;
    }
    return -1;
}

int ClientDataSet::requireColumnIndex(const QString &name) const
{
    const int c = columnIndex(name);
    if (c < 0)
        throw DataSetError(QStringLiteral("Field \"%1\" not found").arg(name));
    return c;
}

bool ClientDataSet::locate(const QString &keyFields, const QVariant &keyValues, LocateOptions options)
{
    checkActive();
    checkBrowseMode();
    const int row = findRow(keyFields, keyValues, options);
    // On a miss, the cursor stays where it is.
    if (row < 0)
        return false;
    moveTo(row, false, false);
    return true;
}

QVariant ClientDataSet::lookup(const QString &keyFields, const QVariant &keyValues, const QString &resultFields) const
{
    // The result fields are checked before the search, so an unknown field throws even when no row
    // matches.
    const QStringList results = splitFields(resultFields);
    QList<int> columns;
    for (const QString &f : results)
        columns.append(requireColumnIndex(f));
    const int row = findRow(keyFields, keyValues, {});
    // One result field gives a single value. Several give a list, in which each entry is an
    // invalid QVariant when no row matches. The search is exact and case sensitive, and the cursor
    // does not move.
    if (columns.size() == 1)
        return row < 0 ? QVariant() : shownValues(row).at(columns.first());
    QVariantList out;
    for (int c : std::as_const(columns))
        out.append(row < 0 ? QVariant() : shownValues(row).at(c));
    return out;
}

// --- Footers

QVariant ClientDataSet::sum(const QString &fieldName) const
{
    // The sum covers the visible rows only, and null values are skipped. The accumulator's type
    // follows the column type, so an empty view gives a zero of that type.
    checkActive();
    const int column = requireColumnIndex(fieldName);
    const FieldType type = m_columns[column].type;
    const auto total = [&](auto acc, auto read) {
        for (int row = 0; row < recordCount(); ++row)
            if (const QVariant &v = shownValues(row).at(column); !isNull(v))
                acc += read(v);
        return QVariant::fromValue(acc);
    };
    switch (type) {
    case FieldType::Money:
        return total(Money(), [](const QVariant &v) { return v.value<Money>(); });
    case FieldType::Float:
        return total(0.0, [](const QVariant &v) { return v.toDouble(); });
    case FieldType::Integer:
        // Integer values are added up as qint64.
        return total(qint64(0), [](const QVariant &v) { return v.toLongLong(); });
    default:
        throw DataSetError(QStringLiteral("Field \"%1\" (%2) cannot be summed").arg(m_columns[column].name, fieldTypeName(type)));
    }
}

} // namespace leaf
