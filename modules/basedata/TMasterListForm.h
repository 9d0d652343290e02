#pragma once

#include <QWidget>

class QAction;
class QMenu;
class QTableView;
class QToolButton;

namespace leaf {
class ClientDataSet;
class DataSetModel;
}

namespace leaf::basedata {

class TMasterModel;

// A master-data list window shown as a child of the main window: tool bar
// (新增, 修改, 删除, 保存, 查询, 打印, 关闭), a read-only grid with a pop-up
// menu repeating the buttons, and the pattern's behaviour: rows change in
// the datasets only, Save sends them, Query and Close ask before losing
// anything, a title click sorts ascending and descending in turn.
//
// A family supplies its model, its edit dialog (editInDialog), its grid
// columns and its print template.
class TMasterListForm : public QWidget {
    Q_OBJECT
public:
    // Save is enabled: there are changes the server has not seen.
    bool isDirty() const;

protected:
    TMasterListForm(const QString &caption, QWidget *parent = nullptr);

    // Binds the grid to the model's grid dataset and loads the rows.
    void start(TMasterModel &model);
    DataSetModel &gridModel() const { return *m_gridModel; }
    QTableView &grid() const { return *m_grid; }

    virtual TMasterModel &model() = 0;
    // Runs the edit dialog on a new row (adding) or the current one and
    // posts it on OK; true when a row was posted.
    virtual bool editInDialog(bool adding) = 0;
    // The template file under Report/ ("ppEmployees.html").
    virtual QString reportTemplate() const = 0;
    // Frees the model when the window closes.
    virtual void releaseModel() = 0;

    void closeEvent(QCloseEvent *event) override;

private:
    QToolButton *toolButton(const char *name, const QString &caption, int icon);
    QAction *menuItem(const char *name, const QString &text, const QKeySequence &keys, QToolButton *button);
    void run(void (TMasterListForm::*handler)());
    void addRecord();
    void modifyRecord();
    void deleteRecord();
    void saveRecords();
    void queryRecords();
    void printRecords();
    void sortByColumn(int column);
    void setSaveEnabled(bool enabled);
    void updateRecordButtons();
    // Asks "是否保存对记录的更改？" when dirty; false when the pending changes
    // must stay (Cancel, or a save the server refused).
    bool settlePendingChanges(bool *discarded);
    void closeWindow();

    QTableView *m_grid;
    DataSetModel *m_gridModel;
    QMenu *m_popup;
    QToolButton *btnAdd;
    QToolButton *btnMod;
    QToolButton *btnDel;
    QToolButton *btnSave;
    QToolButton *btnQuery;
    QToolButton *btnPrint;
    QToolButton *btnClose;
    QAction *actAdd;
    QAction *actMod;
    QAction *actDel;
    QAction *actSave;
    bool m_closed = false;
};

} // namespace leaf::basedata
