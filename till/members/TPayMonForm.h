#pragma once

#include "money/Money.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;

namespace leaf::till {

class ChargeAccountModel;

// "收款": a payment received from a member against the charge account.
// "确认收款" books it through the model and closes on success.
class TPayMonForm : public QDialog {
    Q_OBJECT
public:
    TPayMonForm(ChargeAccountModel &model, const QString &customerId, const QString &customerName, Money owed,
                QWidget *parent = nullptr);

    void confirm();   // "确认收款"

private:
    bool refuse(const QString &text, QWidget *focus);

    ChargeAccountModel &m_model;
    QString m_customerId;
    QString m_customerName;
    Money m_owed;

    QDateEdit *m_date = nullptr;
    QLineEdit *m_customer = nullptr;
    QComboBox *m_account = nullptr;
    QLineEdit *m_voucher = nullptr;
    QLineEdit *m_owedBox = nullptr;
    QDoubleSpinBox *m_amount = nullptr;
    QLineEdit *m_remark = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_close = nullptr;
};

} // namespace leaf::till
