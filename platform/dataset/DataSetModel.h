#pragma once

#include "ClientDataSet.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QMetaObject>
#include <QPointer>

class QAbstractItemView;

namespace leaf {


enum class FooterKind { None, Sum, Count, Text };

// Shows a ClientDataSet in a grid: chosen columns with titles and display
// formats (see formatValue), footers with sums, counts or fixed text,
// sorting by a title click, edits that go to the dataset, and a current row
// that follows the dataset's cursor.
//
// Roles: DisplayRole the formatted text (booleans show as a check box
// through CheckStateRole instead); EditRole the value to edit (money as
// plain decimal text); TextAlignmentRole right for numbers.
class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(QObject *parent = nullptr);
    explicit DataSetModel(ClientDataSet *dataSet, QObject *parent = nullptr);
    ~DataSetModel() override;

    void setDataSet(ClientDataSet *dataSet);
    ClientDataSet *dataSet() const { return m_dataSet; }

    // Columns in the order added; with none added, every field shows with
    // its name as the title. Returns the column's number.
    int addColumn(const QString &field, const QString &title = {}, const QString &displayFormat = {});
    void clearColumns();
    QString columnField(int column) const;
    int columnOf(const QString &field) const;   // first column of the field, -1
    void setColumnReadOnly(int column, bool readOnly);
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }

    // A footer under every column of the field. Sum and Count use `format`
    // as their display format (Sum falls back to the column's); Text shows
    // `format` itself ("合计：").
    void setFooter(const QString &field, FooterKind kind, const QString &format = {});
    QString footerText(int column) const;

    // The dataset's cursor as a 0-based row, -1 when there is none.
    int currentRow() const;
    void setCurrentRow(int row);
    // Sets this model on the view and keeps the view's current row and the
    // dataset's cursor together both ways.
    void attachView(QAbstractItemView *view);

    // The text of the last edit the dataset refused.
    QString lastError() const { return m_lastError; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    // Ascending sets the dataset's index field list to the column's field;
    // descending selects the named index "i" + field (created on first use).
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

signals:
    void currentRowChanged(int row);
    void footerChanged();
    void errorOccurred(const QString &message);

private:
    struct ColumnDef {
        QString field;
        QString title;
        QString format;
        bool readOnly = false;
    };
    struct Footer {
        FooterKind kind = FooterKind::None;
        QString format;
    };

    QList<ColumnDef> shownColumns() const;
    int fieldColumn(int column) const;   // dataset column of a model column, -1
    void fail(const QString &message);

    QPointer<ClientDataSet> m_dataSet;
    QList<QMetaObject::Connection> m_connections;
    QList<ColumnDef> m_columns;
    QHash<QString, Footer> m_footers;   // by lower-case field name
    bool m_rowsMoving = false;          // between a dataset's about-to and done signals
    bool m_readOnly = false;
    QString m_lastError;
};

} // namespace leaf
