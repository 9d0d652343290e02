#pragma once

#include "money/Money.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace leaf {
class RemoteData;
}

namespace leaf::till {

// What the quantity and price dialog starts with.
struct QtyPriceInput {
    double quantity = 0;
    QString unit;            // empty: the first unit of the goods
    Money price;
    bool complimentary = false;
    QString barcode;
    QString goodsName;
};

// What it gives back when confirmed.
struct QtyPriceResult {
    double quantity = 0;
    QString unit;
    Money price;
    bool complimentary = false;
};

// "数量价格输入框": asks for the quantity, unit, price and complimentary
// flag of a line. The unit list holds every unit the goods is kept in (all
// shops); choosing another unit while a quantity is entered puts that
// unit's sale price of the shop into the price box. Enter in the quantity
// box moves on, Enter in the price box confirms, Esc cancels. A quantity
// that is empty or not above 0 is refused with a warning.
class TRecordNPForm : public QDialog {
    Q_OBJECT
public:
    TRecordNPForm(RemoteData &remote, const QString &shopCode, const QtyPriceInput &input, QWidget *parent = nullptr);

    // Runs the dialog through leaf::ui::execDialog; the values when the
    // cashier confirmed, nothing when cancelled.
    static std::optional<QtyPriceResult> ask(RemoteData &remote, const QString &shopCode, const QtyPriceInput &input,
                                             QWidget *parent = nullptr);

    bool confirmed() const { return m_confirmed; }
    // The boxes' values (an empty or unreadable price is 0).
    QtyPriceResult value() const;

public slots:
    void confirm();   // "确定"

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void unitChosen();
    void focusQuantity();

    RemoteData &m_remote;
    QString m_shopCode;
    QString m_barcode;
    bool m_confirmed = false;
    QLineEdit *m_edtBakcode = nullptr;
    QLineEdit *m_edtGoodsName = nullptr;
    QLineEdit *m_edtNum = nullptr;
    QComboBox *m_cmbUnit1 = nullptr;
    QLineEdit *m_edtPrice = nullptr;
    QCheckBox *m_chkSubJoin = nullptr;
};

} // namespace leaf::till
