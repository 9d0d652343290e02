#pragma once

#include "BillCancelModel.h"

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QLineEdit;

namespace leaf::till {

class FooterGrid;
class TdmCon;

// "销单": the shop's paid sale bills; "消  单" cancels the current one
// after an operator of the shop with the cancellation right confirms with
// name and password (whoever is logged in). Opened by the quick-box
// command "5.".
class TDelBillForm : public QDialog {
    Q_OBJECT
public:
    TDelBillForm(RemoteConnection &connection, const TillLogin &login, QWidget *parent = nullptr);

    // Shows the window modally.
    static void run(TdmCon &dm, QWidget *parent = nullptr);

    BillCancelModel &model() { return m_model; }
    FooterGrid *billGrid() const { return m_billGrid; }
    FooterGrid *detailGrid() const { return m_detailGrid; }

    void query();         // "查  询"
    void billClicked();   // a click on a bill
    void cancelBill();    // "消  单", "消单"

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();

    BillCancelModel m_model;
    bool m_shown = false;
    QCheckBox *m_byNo = nullptr;
    QLineEdit *m_billNo = nullptr;
    QCheckBox *m_byFrom = nullptr;
    QDateEdit *m_from = nullptr;
    QCheckBox *m_byTo = nullptr;
    QDateEdit *m_to = nullptr;
    FooterGrid *m_billGrid = nullptr;
    FooterGrid *m_detailGrid = nullptr;
};

} // namespace leaf::till
