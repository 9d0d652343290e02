#pragma once

#include "ChargeAccountModel.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace leaf::till {

class FooterGrid;
class TdmCon;

// "记帐还账": the members' charge accounts at the shop and their open
// bills on account; takes payments ("收  款", through "收款") and settles
// bills ("结  算"). Opened by the quick-box command "4.".
class TPayAForm : public QDialog {
    Q_OBJECT
public:
    TPayAForm(RemoteConnection &connection, const TillLogin &login, QWidget *parent = nullptr);

    // Shows the window modally.
    static void run(TdmCon &dm, QWidget *parent = nullptr);

    ChargeAccountModel &model() { return m_model; }
    FooterGrid *memberGrid() const { return m_memberGrid; }
    FooterGrid *billGrid() const { return m_billGrid; }

    void query();          // "查  询"
    void memberClicked();  // a click on a cell of the member list
    void takePayment();    // "收  款", "收款"
    void settleBill();     // "结  算", "结算"

private:
    ChargeAccountModel m_model;
    QCheckBox *m_byName = nullptr;
    QLineEdit *m_name = nullptr;
    QCheckBox *m_byId = nullptr;
    QLineEdit *m_id = nullptr;
    FooterGrid *m_memberGrid = nullptr;
    FooterGrid *m_billGrid = nullptr;
};

} // namespace leaf::till
