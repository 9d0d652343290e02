#pragma once

#include <QWidget>

class QTableView;

namespace leaf {
class ClientDataSet;
class DataSetModel;
}

namespace leaf::till {

// A read-only grid on a client dataset with a footer row under it: the
// footer of each column (a sum, a count or a fixed text, see
// DataSetModel::setFooter) sits under that column and follows its width
// and the grid's scrolling. Used by the till's member, return and
// cancellation windows.
class FooterGrid : public QWidget {
    Q_OBJECT
public:
    explicit FooterGrid(const QString &objectName, QWidget *parent = nullptr);

    QTableView *view() const { return m_view; }
    DataSetModel *model() const { return m_model; }
    void setDataSet(ClientDataSet *dataSet);

    // The footer text under a column, as shown.
    QString footerText(int column) const;

private:
    class Strip;
    QTableView *m_view = nullptr;
    DataSetModel *m_model = nullptr;
    Strip *m_strip = nullptr;
};

} // namespace leaf::till
