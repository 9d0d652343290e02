#pragma once

#include "SaleReturnModel.h"

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace leaf::till {

class FooterGrid;
class TdmCon;

// "茶叶退货": takes goods back against an earlier sale bill of the shop.
// "   新增   " opens a return, "查找" finds the sale bill and lists its
// lines, "删除" in the grid's popup drops a line that is not returned,
// "保存" books the rest. Opened by the quick-box command "9.".
class TSailBackForm : public QDialog {
    Q_OBJECT
public:
    TSailBackForm(RemoteConnection &connection, const TillLogin &login, QWidget *parent = nullptr);

    // Shows the window modally with the login's shop and operator.
    static void run(TdmCon &dm, QWidget *parent = nullptr);

    SaleReturnModel &model() { return m_model; }
    FooterGrid *grid() const { return m_grid; }
    bool returnOpen() const { return m_open; }

    void startReturn();   // "   新增   "
    void findSale();      // "查找", Enter in the sale bill number box
    void clearSaleNo();   // "清除"
    void deleteLine();    // "删除" in the grid's popup
    void saveReturn();    // "保存"
    void undoReturn();    // "撤销"

    // "退出", Esc and closing the window: while a return is open, only
    // after Yes to "退货单未保存是否要退出".
    void reject() override;

private:
    void buildUi();
    QGroupBox *group(const QString &title, const char *name);
    void setReturnControls(bool open);
    void emptyBoxes();
    void showSale(const ReturnedSale &sale);
    bool mayLeave();

    TillLogin m_login;
    SaleReturnModel m_model;
    bool m_open = false;

    QPushButton *m_new = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_undo = nullptr;
    QPushButton *m_exit = nullptr;
    QList<QGroupBox *> m_groups;
    QLineEdit *m_returnNo = nullptr;
    QLineEdit *m_returnDate = nullptr;
    QLineEdit *m_operator = nullptr;
    QLineEdit *m_remark = nullptr;
    QLineEdit *m_saleNo = nullptr;
    QPushButton *m_find = nullptr;
    QPushButton *m_clear = nullptr;
    QLineEdit *m_saleDate = nullptr;
    QLineEdit *m_customerId = nullptr;
    QLineEdit *m_customerName = nullptr;
    QLineEdit *m_saleMan = nullptr;
    QLineEdit *m_discount = nullptr;
    FooterGrid *m_grid = nullptr;
};

} // namespace leaf::till
