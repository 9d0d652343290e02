#pragma once

#include "ShopAccounts.h"
#include "receipt/BillReceipt.h"

#include <QDate>
#include <QMainWindow>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QTimeEdit;
class QWidget;

namespace leaf {
class DataSetModel;
}

namespace leaf::till {

class TBill;
class TdmCon;
struct CheckoutResult;

// The till's main window: the bill being rung up, its member and money,
// and the quick box ("快 捷 框：") whose typed commands and goods codes
// drive everything. Works on the sale engine of the connection module.
class TFrontPayForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrontPayForm(TdmCon &dm, QWidget *parent = nullptr);
    ~TFrontPayForm() override;

    // --- Controls, for tests and the receipt
    QLineEdit *quickBox() const { return m_quick; }           // RzEdit7
    QLineEdit *billNoBox() const { return m_edit1; }          // Edit1
    QLineEdit *operatorBox() const { return m_edit2; }        // Edit2
    QLineEdit *refreshTimeBox() const { return m_edit3; }     // Edit3 (hidden)
    QDateEdit *saleDateBox() const { return m_saleDate; }     // dtpSailDate
    QTimeEdit *saleTimeBox() const { return m_saleTime; }     // dtpSailTime
    QTableView *grid() const { return m_grid; }               // DBGridEh1
    QLabel *footer() const { return m_footer; }
    QLabel *unitLabel() const { return m_unit; }              // lblUnitName
    QLineEdit *memberNoBox() const { return m_memberNo; }     // RzEdit9
    QLineEdit *memberNameBox() const { return m_memberName; } // RzEdit1
    QLineEdit *discountBox() const { return m_discount; }     // RzEdit2
    QLabel *amountDueBox() const { return m_amountDue; }      // RzLabel16
    QLineEdit *receivedBox() const { return m_received; }     // RzEdit8
    QLineEdit *changeBox() const { return m_change; }         // CurrencyEdit2
    QRadioButton *cashButton() const { return m_cash; }       // rbXJ
    QRadioButton *cardButton() const { return m_card; }       // rbSK
    QRadioButton *transferButton() const { return m_transfer; } // rbZZ
    QComboBox *bankBox() const { return m_bank; }             // cmbBank
    QPushButton *settleButton() const { return m_settle; }    // RzButton1
    QPushButton *cancelButton() const { return m_cancelBill; } // RzButton2
    QPushButton *receiptButton() const { return m_preview; }  // RzButton3
    QWidget *helpPanel() const { return m_help; }             // RzSizePanel1
    QLabel *statusOperator() const { return m_statusOperator; }
    QLabel *statusShop() const { return m_statusShop; }
    QLabel *statusTime() const { return m_statusTime; }

    const ShopAccounts &accounts() const { return m_accounts; }
    TBillReceipt &receipt() { return m_receipt; }
    TBill &bill() const;

    // --- What the window does, as the keys and buttons trigger it
    void quickEnter();          // Enter in the quick box
    void memberEnter();
    void pickMember();
    void receivedEnter();       // Enter in the money-received box
    void settle();              // "结算本单"
    void cancelBill();          // "取消"
    void previewReceipt();      // "预览收据"
    void changeLine();          // grid double-click, "修改"
    void deleteLineAsked();     // "删除"
    void choosePayment(QRadioButton *button);   // a payment button or its label

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    QWidget *buildHeader();
    QWidget *buildMemberAndMoney();
    QWidget *buildPayment();
    QWidget *buildHelp();
    void showBill();            // "Showing the window", also after a shift change
    void bindGrid();
    void moneyRefresh();
    void headerRefresh();
    void dispatch(const QString &text, const QString &unit);
    bool goodsEntry(const QString &code, QString unit, bool quietWhenMissing);
    void goodsPickerAction();
    void chargeBooking();
    void giftBooking();
    void shiftChange();
    void openSettings();
    void afterBooking(const CheckoutResult &result);
    void emptyHeaderMemberAndMoney();
    void saleDateChanged(const QDate &date);
    QDateTime saleDateTime() const;
    ReceiptValues receiptValues() const;
    // Runs an action; a server or dataset error is shown and ends it.
    void guarded(const std::function<void()> &action);

    TdmCon &m_dm;
    ShopAccounts m_accounts;
    TBillReceipt m_receipt;
    DataSetModel *m_model = nullptr;
    QDate m_rememberedDate;
    bool m_settingDate = false;
    bool m_closing = false;

    QLineEdit *m_edit1 = nullptr;
    QLineEdit *m_edit2 = nullptr;
    QLineEdit *m_edit3 = nullptr;
    QDateEdit *m_saleDate = nullptr;
    QTimeEdit *m_saleTime = nullptr;
    QTableView *m_grid = nullptr;
    QLabel *m_footer = nullptr;
    QLineEdit *m_quick = nullptr;
    QLabel *m_unit = nullptr;
    QLineEdit *m_memberNo = nullptr;
    QLineEdit *m_memberName = nullptr;
    QLineEdit *m_discount = nullptr;
    QLabel *m_amountDue = nullptr;
    QLineEdit *m_received = nullptr;
    QLineEdit *m_change = nullptr;
    QRadioButton *m_cash = nullptr;
    QRadioButton *m_card = nullptr;
    QRadioButton *m_transfer = nullptr;
    QComboBox *m_bank = nullptr;
    QPushButton *m_settle = nullptr;
    QPushButton *m_cancelBill = nullptr;
    QPushButton *m_preview = nullptr;
    QWidget *m_help = nullptr;
    QLabel *m_statusOperator = nullptr;
    QLabel *m_statusShop = nullptr;
    QLabel *m_statusTime = nullptr;
};

} // namespace leaf::till
