#pragma once

#include "data/DataPacket.h"
#include "dataset/DataSetError.h"
#include "dataset/DataSetFilter.h"
#include "dataset/Field.h"

#include <QFlags>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace leaf {

class RemoteData;

enum class DataSetState { Inactive, Browse, Edit, Insert };

enum class LocateOption { CaseInsensitive = 0x1, PartialKey = 0x2 };
Q_DECLARE_FLAGS(LocateOptions, LocateOption)

// The in-memory table every window works on.
//
// Rows come from a provider of the application server (remoteServer,
// providerName, commandText, params, then open()), from a data packet
// (setData), from a local file (loadFromFile) or from locally defined fields
// (defineField ... createDataSet()).
//
// Field look-ups are by name without regard to case. The cursor, recNo and
// recordCount see the visible rows only: those that pass the filter (when
// filtered), in the order of the current index.
//
// Editing follows the RAD habit: edit()/append()/insert() start an edit
// buffer, setFieldValue writes into it (only in Edit or Insert state),
// post() stores it and cancel() drops it. Moving the cursor, locating,
// saving, applying or changing the index or filter first posts a pending
// edit, except that an inserted row no field was set on is cancelled.
//
// The change log keeps, per row, the values as read and the current ones;
// delta() gives the net changes: a row inserted and then modified is one
// Insert with its current values; a modified row is one Modify with the
// values as read; a row inserted and deleted again is gone; a modified and
// then deleted row is a Delete with the values as read. A row edited back
// to its values as read has no change. Delta rows come deletes first, then
// modifies, then inserts (so that a key freed by a delete or a modify can be
// taken by a later insert), each group in the order the rows were first
// changed.
class ClientDataSet : public QObject {
    Q_OBJECT
public:
    explicit ClientDataSet(QObject *parent = nullptr);
    ~ClientDataSet() override;

    // --- Where the rows come from
    void setRemoteServer(RemoteData *remote) { m_remote = remote; }
    RemoteData *remoteServer() const { return m_remote; }
    void setProviderName(const QString &name) { m_providerName = name; }
    QString providerName() const { return m_providerName; }
    void setCommandText(const QString &sql) { m_commandText = sql; }
    QString commandText() const { return m_commandText; }
    // Positional "?" parameters of the command text.
    void setParams(const QVariantList &params) { m_params = params; }
    QVariantList params() const { return m_params; }

    // Reads through the remote server; throws RemoteError when the server
    // refuses and DataSetError when there is no remote server. Does nothing
    // when already open.
    void open();
    // Drops the rows and the change log; fields defined with defineField stay.
    void close();
    bool isActive() const { return m_state != DataSetState::Inactive; }
    // Reads the rows again, keeping the cursor position where it can.
    // Throws DataSetError while changes are pending.
    void refresh();

    // Opens the dataset on the packet's columns and rows (no changes pending).
    void setData(const DataPacket &packet);
    // Local field definitions for in-memory lists; createDataSet() opens an
    // empty dataset with them.
    void defineField(const QString &name, FieldType type);
    void clearFieldDefs() { m_fieldDefs.clear(); }
    void createDataSet();
    // Removes every row and the change log; the dataset stays open.
    void emptyDataSet();
    // Current values of every row not deleted, in the order rows were read
    // or added (filter and index ignored).
    DataPacket toPacket() const;

    // --- Fields
    const QList<Column> &columns() const { return m_columns; }
    int fieldCount() const { return int(m_columns.size()); }
    QStringList fieldNames() const;
    int columnIndex(const QString &name) const;   // -1 when absent
    bool hasField(const QString &name) const { return columnIndex(name) >= 0; }
    // Throws DataSetError for an unknown name.
    Field fieldByName(const QString &name);
    Field field(int column);
    // The current record's value (the edit buffer in Edit/Insert state);
    // null when there is no current record.
    QVariant fieldValue(const QString &name) const;
    QVariant fieldValue(int column) const;
    // Only in Edit or Insert state. The value is converted to the field's
    // class; one that cannot be read as that class throws DataSetError.
    void setFieldValue(const QString &name, const QVariant &value);
    void setFieldValue(int column, const QVariant &value);
    // Value of a visible row (0-based), as a grid or report shows it.
    QVariant valueAt(int row, int column) const;

    // --- Cursor (visible rows only)
    // first() sets bof, last() sets eof (as the RAD platform does); next()
    // at the last row sets eof and prior() at the first row sets bof; any
    // other move clears both. An empty dataset is at bof and eof.
    void first();
    void next();
    void prior();
    void last();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    // 1-based position of the current row; 0 when there is none.
    int recNo() const { return m_cur + 1; }
    void setRecNo(int recNo);
    int recordCount() const { return int(m_view.size()); }
    bool isEmpty() const { return m_view.empty(); }

    // --- Editing
    DataSetState state() const { return m_state; }
    void append();        // new row at the end, Insert state
    void insert();        // new row before the current one, Insert state
    void edit();          // throws DataSetError on an empty dataset
    void post();          // stores the edit buffer; nothing in Browse state
    void cancel();        // drops the edit buffer (and an inserted row)
    // Deletes the current row; in Insert state it cancels the insert.
    // Throws DataSetError on an empty dataset.
    void deleteRecord();
    // Ends a pending edit as a cursor move does: posts it, or cancels an
    // inserted row no field was set on.
    void checkBrowseMode();

    // Batching of notifications: beginUpdate() announces a reset, attached
    // models hear nothing more until the matching endUpdate() resets them.
    void beginUpdate();
    void endUpdate();

    // --- Change log
    // Number of changed rows (the rows of delta()).
    int changeCount() const;
    Delta delta() const;
    // Error text the server gave each row of delta() (same order; empty
    // when the row was never refused).
    QStringList deltaErrors() const;
    // The server's refusal text for the current row; empty when none.
    QString recordError() const;
    // Accepts the current values as the values read; forgets deletions.
    void mergeChangeLog();
    // Reverts every row to the values as read (drops inserted rows,
    // restores deleted ones) and cancels a pending edit.
    void cancelUpdates();
    // Sends delta() through remote->apply(provider, commandText, delta).
    // Rows the server accepted leave the log; refused rows stay in it with
    // their error text (deltaErrors, recordError). Returns the number of
    // refused rows. Throws DataSetError without a remote server and passes
    // RemoteError on (the log is then untouched).
    // The server applies every row on its own, so maxErrors does not change
    // what is written; it stays for callers that pass the RAD limit (0, -1).
    // For all-or-nothing writes use addToBatch() and a batch.
    int applyUpdates(int maxErrors = 0);

    // Adds an apply step with delta() to the batch and remembers which rows
    // it holds. After the batch succeeded call commitBatch(): exactly those
    // rows leave the log (changes made since stay). After it failed call
    // cancelBatch(): nothing was written and the log stays as it is.
    void addToBatch(Batch &batch);
    void commitBatch();
    void cancelBatch();
    // For a caller that sent the delta of the last addToBatch() with its own
    // apply call: merges the accepted rows, keeps the refused ones with their
    // text. Returns the number of refused rows.
    int reconcile(const ApplyResult &result);

    // --- Filter
    // The filter text (see compileFilter) and an optional predicate; when
    // filtered, a row is visible when it passes both.
    void setFilter(const QString &text);
    QString filter() const { return m_filterText; }
    void setFilterPredicate(std::function<bool(const RecordView &)> predicate);
    void setFiltered(bool on);
    bool isFiltered() const { return m_filtered; }

    // --- Locate and look-up
    // Moves to the first visible row (in index order) whose fields
    // (";"-separated) equal the values (one value, or a list with one value
    // per field). CaseInsensitive and PartialKey (the field's text begins
    // with the value) apply to text fields. A value that cannot be read as
    // its field's class matches nothing. The cursor stays when none matches.
    bool locate(const QString &keyFields, const QVariant &keyValues, LocateOptions options = {});
    // The result field(s) of the first matching row without moving the
    // cursor; null (or a list of nulls) when none matches.
    QVariant lookup(const QString &keyFields, const QVariant &keyValues, const QString &resultFields) const;

    // --- Indexes (stable sorting; null before every value ascending and
    // after every value descending; text by plain code-unit comparison,
    // case-sensitive, so that every machine sorts alike).
    // "A;B" ascending; clears the index name. Empty: the order rows were
    // read or added.
    void setIndexFieldNames(const QString &fields);
    QString indexFieldNames() const { return m_indexFieldNames; }
    // A named index; descFields (";"-separated, a subset of fields) sort
    // descending.
    void addIndex(const QString &name, const QString &fields, const QString &descFields = {});
    void deleteIndex(const QString &name);
    bool hasIndex(const QString &name) const;
    QStringList indexNames() const;
    // Selects a named index and clears the field list; empty: no index.
    void setIndexName(const QString &name);
    QString indexName() const { return m_indexName; }

    // --- Footers
    // Sum over the visible rows, nulls skipped: Money for money, double for
    // float, qint64 for integer fields; zero of the class when no row has a
    // value. Throws DataSetError for other classes.
    QVariant sum(const QString &fieldName) const;

    // --- Local files in our own format: the columns, every row with its
    // values as read and current values, and the change log, so pending
    // changes survive. Errors throw DataSetError naming the file.
    void saveToFile(const QString &path);
    void loadFromFile(const QString &path);

signals:
    // Row signals come in pairs around the change, as item models need:
    // rowsAboutToBeReset/rowsReset, rowAboutToBeInserted/rowInserted,
    // rowAboutToBeRemoved/rowRemoved. Rows are visible rows, 0-based.
    void activeChanged(bool active);
    void stateChanged(leaf::DataSetState state);
    void currentChanged(int row);      // cursor moved; -1 when there is no row
    void rowsAboutToBeReset();
    void rowsReset();                  // the visible rows changed wholesale
    void rowAboutToBeInserted(int row);
    void rowInserted(int row);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);
    void rowChanged(int row);          // values of one visible row changed

private:
    struct Record;
    struct IndexDef {
        QString name;
        QStringList fields;
        QStringList descFields;
    };
    struct SortKey {
        int column;
        bool descending;
    };
    struct PendingApply {
        bool active = false;
        Delta delta;
        std::vector<quint64> ids;
    };
    enum class Change { None, Insert, Modify, Delete, Gone };

    void checkActive() const;
    void openWith(const QList<Column> &columns, std::vector<std::unique_ptr<Record>> records);
    std::unique_ptr<Record> newRecord(QVariantList values, bool asRead);
    void loadPacket(const DataPacket &packet);
    Record *currentRecord() const;
    const QVariantList &shownValues(int row) const;
    void setState(DataSetState state);
    void moveTo(int row, bool bof, bool eof);
    void startInsert(bool atEnd);
    void settlePosted(Record *record, bool wasInsert, const QVariantList &before);

    void updateChange(Record &record);
    void purgeGone();
    Delta buildDelta(std::vector<quint64> *ids, QStringList *errors) const;
    int reconcileRows(const Delta &sent, const std::vector<quint64> &ids, const ApplyResult &result);

    int requireColumnIndex(const QString &name) const;
    bool passesFilter(const Record &record) const;
    QList<SortKey> sortKeys() const;
    QList<SortKey> parseKeys(const QStringList &fields, const QStringList &descFields) const;
    void rebuildView();
    void rebuildAndReset();
    void clearRows();

    int findRow(const QString &keyFields, const QVariant &keyValues, LocateOptions options) const;

    void notifyAboutToReset();
    void notifyReset();
    void notifyAboutToInsert(int row);
    void notifyInserted(int row);
    void notifyAboutToRemove(int row);
    void notifyRemoved(int row);
    void notifyChanged(int row);
    void notifyCurrent();

    RemoteData *m_remote = nullptr;
    QString m_providerName;
    QString m_commandText;
    QVariantList m_params;

    QList<Column> m_fieldDefs;
    QList<Column> m_columns;
    std::vector<std::unique_ptr<Record>> m_records;   // the order rows were read or added
    std::vector<Record *> m_view;                      // visible rows in index order
    int m_cur = -1;
    bool m_bof = true;
    bool m_eof = true;
    DataSetState m_state = DataSetState::Inactive;
    QVariantList m_buffer;
    bool m_bufferTouched = false;   // a field was set since edit/insert began
    Record *m_editRecord = nullptr;
    Record *m_beforeInsert = nullptr;
    quint64 m_nextId = 1;
    quint64 m_nextSeq = 1;

    QString m_filterText;
    RowPredicate m_filterCompiled;
    std::function<bool(const RecordView &)> m_filterPredicate;
    bool m_filtered = false;

    QList<IndexDef> m_indexes;
    QString m_indexName;
    QString m_indexFieldNames;

    PendingApply m_pending;
    int m_updateDepth = 0;
    bool m_resetAnnounced = false;
};

} // namespace leaf

Q_DECLARE_OPERATORS_FOR_FLAGS(leaf::LocateOptions)
