/*
 * Presents a ClientDataSet as a Qt table model and keeps the two in step. setDataSet wires the
 * dataset's about-to and done signals to the model's begin and end reset, insert and remove calls,
 * raising m_rowsMoving in between so cursor requests from views are dropped while rows shift. Each
 * model column maps back to a dataset column by field name on every access. setData moves the
 * dataset cursor to the row first, then edits, posts or cancels there, and refusals go to fail.
 */
#include "DataSetModel.h"

#include "ClientDataSet.h"
#include "DisplayFormat.h"
#include "FieldValue.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

namespace leaf {

DataSetModel::DataSetModel(QObject *parent) : QAbstractTableModel(parent) {}

DataSetModel::DataSetModel(ClientDataSet *dataSet, QObject *parent) : QAbstractTableModel(parent)
{
    setDataSet(dataSet);
}

DataSetModel::~DataSetModel()
{
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
}

void DataSetModel::setDataSet(ClientDataSet *dataSet)
{
    // Old links go first, so after a switch no signal from the previous dataset reaches this
    // model.
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    beginResetModel();
    m_dataSet = dataSet;
    endResetModel();
    emit footerChanged();
    if (!dataSet)
        return;
    // While rows move, a view's selection model may pick a new current row
    // on its own; the dataset decides the cursor and says so afterwards.
    m_connections << connect(dataSet, &ClientDataSet::rowsAboutToBeReset, this, [this] {
        m_rowsMoving = true;
        beginResetModel();
    });
    m_connections << connect(dataSet, &ClientDataSet::rowsReset, this, [this] {
        endResetModel();
        m_rowsMoving = false;
        emit footerChanged();
    });
    m_connections << connect(dataSet, &ClientDataSet::rowAboutToBeInserted, this, [this](int row) {
        m_rowsMoving = true;
        beginInsertRows({}, row, row);
    });
    m_connections << connect(dataSet, &ClientDataSet::rowInserted, this, [this] {
        endInsertRows();
        m_rowsMoving = false;
        emit footerChanged();
    });
    m_connections << connect(dataSet, &ClientDataSet::rowAboutToBeRemoved, this, [this](int row) {
        m_rowsMoving = true;
        beginRemoveRows({}, row, row);
    });
    m_connections << connect(dataSet, &ClientDataSet::rowRemoved, this, [this] {
        endRemoveRows();
        m_rowsMoving = false;
        emit footerChanged();
    });
    // A change inside a row repaints every shown column of it, and a row number past the current
    // count is skipped. Footers are re-read because sums may have changed.
    m_connections << connect(dataSet, &ClientDataSet::rowChanged, this, [this](int row) {
        if (row < rowCount() && columnCount() > 0)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        emit footerChanged();
    });
    m_connections << connect(dataSet, &ClientDataSet::currentChanged, this, &DataSetModel::currentRowChanged);
    m_connections << connect(dataSet, &QObject::destroyed, this, [this] { setDataSet(nullptr); });
}

// --- Columns

int DataSetModel::addColumn(const QString &field, const QString &title, const QString &displayFormat)
{
    beginResetModel();
    // An empty title falls back to the field name. The reset tells views that the column count
    // changed, and the returned number is the new column's position, for example 0 after the first
    // call.
    m_columns.append(ColumnDef{field, title.isEmpty() ? field : title, displayFormat, false});
    endResetModel();
    return int(m_columns.size()) - 1;
}

void DataSetModel::clearColumns()
{
    beginResetModel();
    m_columns.clear();
    endResetModel();
}

QList<DataSetModel::ColumnDef> DataSetModel::shownColumns() const
{
    // Added columns win. Only when none were added does the grid show every field, rebuilt from
    // fieldNames on each call so those columns always match the dataset.
    if (!m_columns.isEmpty() || !m_dataSet)
        return m_columns;
    QList<ColumnDef> all;
    for (const QString &name : m_dataSet->fieldNames())
        all.append(ColumnDef{name, name, QString(), false});
    return all;
}

QString DataSetModel::columnField(int column) const
{
    const QList<ColumnDef> cols = shownColumns();
    return column >= 0 && column < cols.size() ? cols[column].field : QString();
}

int DataSetModel::columnOf(const QString &field) const
{
    const QList<ColumnDef> cols = shownColumns();
    for (int i = 0; i < cols.size(); ++i)
        if (cols[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void DataSetModel::setColumnReadOnly(int column, bool readOnly)
{
    if (column >= 0 && column < m_columns.size())
        m_columns[column].readOnly = readOnly;
}

int DataSetModel::fieldColumn(int column) const
{
    return m_dataSet ? m_dataSet->columnIndex(columnField(column)) : -1;
}

// --- Footers

void DataSetModel::setFooter(const QString &field, FooterKind kind, const QString &format)
{
    // The key is the lower-case name, so "Amount" and "amount" name the same footer, and every
    // column of that field shows it.
    m_footers.insert(field.toLower(), Footer{kind, format});
    emit footerChanged();
}

QString DataSetModel::footerText(int column) const
{
    const QString field = columnField(column);
    const Footer footer = m_footers.value(field.toLower());
    if (footer.kind == FooterKind::Text)
        return footer.format;
    if (footer.kind == FooterKind::None || !m_dataSet || !m_dataSet->isActive())
        return {};
    if (footer.kind == FooterKind::Count)
        return formatValue(qint64(m_dataSet->recordCount()), footer.format);
    try {
        // An empty footer format borrows the column's display format, but only for an added
        // column; the default columns have no format.
        const QString format = footer.format.isEmpty() && column < m_columns.size() ? m_columns[column].format : footer.format;
        return formatValue(m_dataSet->sum(field), format);
    } catch (const DataSetError &) {
        return {};
    }
}

// --- Cursor

int DataSetModel::currentRow() const
{
    return m_dataSet ? m_dataSet->recNo() - 1 : -1;
}

void DataSetModel::setCurrentRow(int row)
{
    // A row in motion, a negative row or the row that is already current leaves the cursor alone.
    // The last case also ends the loop when a view echoes a cursor move back through attachView.
    if (!m_dataSet || !m_dataSet->isActive() || m_rowsMoving || row < 0 || row == currentRow())
        return;
    try {
        if (m_dataSet->state() != DataSetState::Browse) {
            // Ending the edit may drop or move rows; follow the row asked for.
            const QPersistentModelIndex target(index(row, 0));
            m_dataSet->checkBrowseMode();
            // An invalid index means the asked-for row is gone, so the cursor stays wherever
            // ending the edit left it.
            if (!target.isValid())
                return;
            row = target.row();
        }
        m_dataSet->setRecNo(row + 1);
    } catch (const DataSetError &e) {
        fail(e.message());
    }
}

void DataSetModel::attachView(QAbstractItemView *view)
{
    if (view->model() != this)
        view->setModel(this);
    // View to dataset: a new current row in the view moves the dataset cursor, unless one of
    // setCurrentRow's guards drops the request.
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid())
                    setCurrentRow(current.row());
            });
    // Dataset to view: the view keeps its current column when the row changes. Nothing happens
    // when the view is already on that row or the row lies outside the model.
    connect(this, &DataSetModel::currentRowChanged, view, [this, view](int row) {
        const QModelIndex current = view->currentIndex();
        if (row < 0 || row >= rowCount() || (current.isValid() && current.row() == row))
            return;
        view->setCurrentIndex(index(row, current.isValid() ? current.column() : 0));
    });
    // A reset clears the view's current index; this puts it back on the dataset's cursor row, at
    // column 0.
    connect(this, &QAbstractItemModel::modelReset, view, [this, view] {
        const int row = currentRow();
        if (row >= 0 && row < rowCount())
            view->setCurrentIndex(index(row, 0));
    });
}

// --- The model

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_dataSet ? 0 : m_dataSet->recordCount();
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(shownColumns().size());
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_dataSet || index.row() >= m_dataSet->recordCount())
        return {};
    const int column = fieldColumn(index.column());
    if (column < 0)
        return {};
    const FieldType type = m_dataSet->columns().at(column).type;
    const QVariant value = m_dataSet->valueAt(index.row(), column);
    switch (role) {
    case Qt::DisplayRole:
        if (type == FieldType::Boolean)
            return {};
        return formatValue(value, index.column() < m_columns.size() ? m_columns[index.column()].format : QString());
    case Qt::EditRole:
        // Money is edited as plain text from fieldvalue::toText. A null value stays null, so the
        // editor opens empty.
        if (type == FieldType::Money)
            return isNull(value) ? QVariant() : QVariant(fieldvalue::toText(value));
        return value;
    case Qt::CheckStateRole:
        if (type != FieldType::Boolean)
            return {};
        return fieldvalue::toBool(value, QString()) ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        if (type == FieldType::Money || type == FieldType::Float || type == FieldType::Integer)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        const QList<ColumnDef> cols = shownColumns();
        return section >= 0 && section < cols.size() ? QVariant(cols[section].title) : QVariant();
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    const int column = fieldColumn(index.column());
    // A cell is read-only when the whole model is, when its field is not in the dataset, or when
    // its added column was flagged. Such a cell can still be selected.
    const bool readOnly = m_readOnly || column < 0
        || (index.column() < m_columns.size() && m_columns[index.column()].readOnly);
    if (readOnly)
        return f;
    if (m_dataSet->columns().at(column).type == FieldType::Boolean)
        return f | Qt::ItemIsUserCheckable;
    return f | Qt::ItemIsEditable;
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || !m_dataSet || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    if (role != Qt::EditRole && role != Qt::CheckStateRole)
        return false;
    const int column = fieldColumn(index.column());
    const FieldType type = m_dataSet->columns().at(column).type;
    QVariant v = value;
    if (role == Qt::CheckStateRole)
        v = value.toInt() == Qt::Checked;
    else if (type != FieldType::Text && v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())
        v = QVariant();   // an emptied number or date cell holds no value
    bool started = false;
    try {
        // The cursor must be on the row before editing. Moving it can end a pending edit and shift
        // rows, so a persistent index checks that the row is still the one asked for.
        const QPersistentModelIndex target(index);
        setCurrentRow(index.row());
        if (!target.isValid() || currentRow() != target.row())
            return false;
        // Only an edit that this call starts is posted; an edit that was already open stays open
        // for whoever opened it.
        started = m_dataSet->state() == DataSetState::Browse;
        m_dataSet->edit();
        m_dataSet->setFieldValue(column, v);
        if (started)
            m_dataSet->post();
        return true;
    } catch (const DataSetError &e) {
        // Only the edit begun here is cancelled; an edit that was already open is left as it was.
        if (started && m_dataSet->state() == DataSetState::Edit)
            m_dataSet->cancel();
        fail(e.message());
        return false;
    }
}

void DataSetModel::sort(int column, Qt::SortOrder order)
{
    const QString field = columnField(column);
    if (!m_dataSet || field.isEmpty())
        return;
    try {
        if (order == Qt::AscendingOrder) {
            m_dataSet->setIndexFieldNames(field);
        } else {
            // Each field gets its own descending index, built on the first descending sort and
            // reused afterwards; for example, field "Amount" uses index "iAmount".
            const QString name = QStringLiteral("i") + field;
            if (!m_dataSet->hasIndex(name))
                m_dataSet->addIndex(name, field, field);
            m_dataSet->setIndexName(name);
        }
    } catch (const DataSetError &e) {
        fail(e.message());
    }
}

void DataSetModel::fail(const QString &message)
{
    m_lastError = message;
    emit errorOccurred(message);
}

} // namespace leaf
