/*
 * Adapts TFuncCatalog to a three-column Qt table. setRows, showRights and clear each reset the
 * whole model and set whether rows are shown. data reads the catalog rows directly, and setData
 * sends a check-box click to the catalog's toggle. The grid stays empty after setRows and clear
 * until showRights is called, and editing needs setEditable(true), which both flags and setData
 * check.
 */
#include "RightsGridModel.h"

namespace leaf::users {

RightsGridModel::RightsGridModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void RightsGridModel::setRows(QList<FuncRow> rows)
{
    beginResetModel();
    m_catalog.setRows(std::move(rows));
    // New rows arrive hidden, since no rights have been shown for them yet.
    m_showing = false;
    endResetModel();
}

void RightsGridModel::showRights(const QString &rights)
{
    beginResetModel();
    m_catalog.showRights(rights);
    m_showing = true;
    endResetModel();
}

void RightsGridModel::clear()
{
    beginResetModel();
    // Boxes are unchecked as well as hidden, and rowCount then reports 0.
    m_catalog.uncheckAll();
    m_showing = false;
    endResetModel();
}

int RightsGridModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat, so a valid parent has no children, and while nothing is shown the view
    // sees no rows at all.
    return parent.isValid() || !m_showing ? 0 : m_catalog.size();
}

int RightsGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant RightsGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_catalog.size())
        return {};
    const FuncRow &row = m_catalog.rows().at(index.row());
    switch (index.column()) {
    case GroupColumn:
        // The group and function columns answer only DisplayRole, and the check column answers
        // only CheckStateRole, so it shows a box with no text.
        return role == Qt::DisplayRole ? QVariant(row.group) : QVariant();
    case FunctionColumn:
        return role == Qt::DisplayRole ? QVariant(row.name) : QVariant();
    case CheckColumn:
        return role == Qt::CheckStateRole ? QVariant(row.checked ? Qt::Checked : Qt::Unchecked) : QVariant();
    default:
        return {};
    }
}

QVariant RightsGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case GroupColumn: return QStringLiteral("功能组");
    case FunctionColumn: return QStringLiteral("功能");
    case CheckColumn: return QStringLiteral("打开");
    default: return {};
    }
}

Qt::ItemFlags RightsGridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Boxes become user-checkable only while the grid is editable, so a read-only grid shows them
    // but does not let them change.
    if (index.column() == CheckColumn && m_editable)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool RightsGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!m_editable || role != Qt::CheckStateRole || index.column() != CheckColumn || index.row() >= m_catalog.size())
        return false;
    const bool wanted = value.toInt() == Qt::Checked;
    // Setting the state a box already has does nothing; otherwise a repeated set on a group would
    // flip its functions again.
    if (m_catalog.rows().at(index.row()).checked == wanted)
        return false;
    m_catalog.toggle(index.row());
    // A group's click changes the boxes of its functions too.
    emit dataChanged(this->index(0, CheckColumn), this->index(m_catalog.size() - 1, CheckColumn), { Qt::CheckStateRole });
    return true;
}

} // namespace leaf::users
