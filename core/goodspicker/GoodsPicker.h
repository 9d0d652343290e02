#pragma once

#include "GoodsPickerConfig.h"
#include "GoodsQuery.h"
#include "dataset/ClientDataSet.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QDateEdit;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace leaf {
class DataSetModel;
class RemoteData;
}

namespace leaf::common {

class FrozenColumnsGrid;

// The goods picker "查询窗口": the goods-sort tree at the left, optional
// conditions on top, the goods of the shop in a grid. A click on a tree
// node lists that part of the tree, "确定" lists by the conditions checked,
// a double click or Enter in the grid closes the window with OK, "关闭"
// cancels. The office modules and the till use it with their own
// configuration. Reads go through the caller's connection; every typed
// value is a bound parameter.
class GoodsPicker : public QDialog {
    Q_OBJECT
public:
    GoodsPicker(RemoteData &remote, const QString &shopCode, const GoodsPickerConfig &config = {},
                QWidget *parent = nullptr);
    ~GoodsPicker() override;
    GoodsPicker(const GoodsPicker &) = delete;
    GoodsPicker &operator=(const GoodsPicker &) = delete;

    // Runs the picker through leaf::ui::execDialog; the row chosen, or
    // nothing when cancelled or when OK was given on an empty list.
    static std::optional<GoodsPick> pick(RemoteData &remote, const QString &shopCode,
                                         const GoodsPickerConfig &config = {}, QWidget *parent = nullptr);

    // The grid's current row; nothing when the list is empty.
    std::optional<GoodsPick> currentPick() const;

    const GoodsPickerConfig &config() const { return m_config; }
    ClientDataSet &goods() { return m_goods; }
    QTreeWidget *sortTree() const { return m_tree; }
    FrozenColumnsGrid *grid() const { return m_grid; }

public slots:
    // "确定": lists the goods that meet the conditions checked.
    void listByConditions();
    // A click on a tree node.
    void listNode(QTreeWidgetItem *item);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildConditions();
    void loadTree();
    GoodsListing listing() const;
    bool list(const SqlStatement &statement);
    bool failed(const QString &message);
    void titleClicked(int column);

    RemoteData &m_remote;
    QString m_shopCode;
    GoodsPickerConfig m_config;
    ClientDataSet m_goods;
    DataSetModel *m_model = nullptr;
    QTreeWidget *m_tree = nullptr;
    FrozenColumnsGrid *m_grid = nullptr;
    QCheckBox *m_chkBarCode = nullptr;
    QLineEdit *m_edtBarCode = nullptr;
    QCheckBox *m_chkGoodsName = nullptr;
    QLineEdit *m_edtGoodsName = nullptr;
    QCheckBox *m_chkGoodsExpr = nullptr;
    QLineEdit *m_edtGoodsExpr = nullptr;
    QCheckBox *m_chkSaleCode = nullptr;
    QLineEdit *m_edtSaleCode = nullptr;
    QCheckBox *m_chkPrice = nullptr;
    QDoubleSpinBox *m_edtPriceFrom = nullptr;
    QDoubleSpinBox *m_edtPriceTo = nullptr;
    QCheckBox *m_chkDate = nullptr;
    QDateEdit *m_dtpFrom = nullptr;
    QDateEdit *m_dtpTo = nullptr;
    bool m_shown = false;
};

} // namespace leaf::common
