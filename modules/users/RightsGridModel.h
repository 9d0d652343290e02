#pragma once

#include "TFuncCatalog.h"

#include <QAbstractTableModel>

namespace leaf::users {

// The rights grid: "功能组", "功能" and the check box column "打开", one
// row per catalog row. The boxes show rights and change only while the
// window edits; the catalog rows themselves are never written back.
class RightsGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { GroupColumn, FunctionColumn, CheckColumn };

    explicit RightsGridModel(QObject *parent = nullptr);

    TFuncCatalog &catalog() { return m_catalog; }
    void setRows(QList<FuncRow> rows);

    // Shows the right string in the boxes.
    void showRights(const QString &rights);
    // Empties the grid until rights are shown again.
    void clear();
    bool isShowing() const { return m_showing; }

    void setEditable(bool editable) { m_editable = editable; }
    bool isEditable() const { return m_editable; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    TFuncCatalog m_catalog;
    bool m_showing = false;
    bool m_editable = false;
};

} // namespace leaf::users
