#pragma once

#include <QWidget>

class QTableView;

namespace leaf {
class DataSetModel;
}

namespace leaf::common {

// A read-only grid whose first columns stay in place when the others
// scroll sideways: two views side by side on one model and one selection.
// Double-clicking anywhere (also below the last row) or pressing Enter
// raises `chosen`; the grid's own Enter does nothing else.
class FrozenColumnsGrid : public QWidget {
    Q_OBJECT
public:
    explicit FrozenColumnsGrid(QWidget *parent = nullptr);

    // Shows the model; its cursor follows the current row (attachView).
    void setModel(DataSetModel *model);
    void setFrozenColumns(int count);
    int frozenColumns() const { return m_frozen; }

    // The scrolling part (the current row lives here) and the fixed part.
    QTableView *mainView() const { return m_main; }
    QTableView *frozenView() const { return m_fixed; }

signals:
    void chosen();
    void titleClicked(int column);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyColumns();

    QTableView *m_main;
    QTableView *m_fixed;
    DataSetModel *m_model = nullptr;
    int m_frozen = 0;
};

} // namespace leaf::common
