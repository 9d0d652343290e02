#pragma once

#include "dataset/ClientDataSet.h"
#include "goodspicker/GoodsPickerConfig.h"

#include <QDialog>
#include <optional>

class QTableView;

namespace leaf {
class DataSetModel;
class RemoteData;
}

namespace leaf::till {

// "商品列表": the goods rows that share a sale code, read only. "确定" or
// a double click on a row confirms the current row, "关闭" cancels.
class TGoodsListForm : public QDialog {
    Q_OBJECT
public:
    // Shows these rows (columns of Goods; IsProductText and UseFlagText are
    // added from the codes when missing).
    explicit TGoodsListForm(const DataPacket &rows, QWidget *parent = nullptr);
    ~TGoodsListForm() override;

    // Runs the list through leaf::ui::execDialog; the confirmed row's
    // BarCode, GoodsID and UnitName (trimmed), nothing when cancelled or
    // the list is empty.
    static std::optional<common::GoodsPick> ask(const DataPacket &rows, QWidget *parent = nullptr);
    // Reads every goods row with the sale code (all shops, any use flag)
    // and asks as above; a failed read shows the error and gives nothing.
    static std::optional<common::GoodsPick> ask(RemoteData &remote, const QString &saleCode, QWidget *parent = nullptr);

    std::optional<common::GoodsPick> currentPick() const;
    ClientDataSet &goods() { return m_goods; }
    QTableView *grid() const { return m_grid; }

private:
    ClientDataSet m_goods;
    DataSetModel *m_model = nullptr;
    QTableView *m_grid = nullptr;
};

} // namespace leaf::till
