/*
 * Builds the payment dialog for one member: date, the member's name and owed amount shown
 * read-only, an account from the model's money accounts, a voucher number, the amount and a
 * remark. confirm() checks the account and amount, fills a ChargePayment and hands it to the
 * model, closing the dialog only when the model reports it booked.
 */
#include "TPayMonForm.h"

#include "ChargeAccountModel.h"
#include "Guarded.h"
#include "TillWidgets.h"
#include "common/Messages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace leaf::till {

TPayMonForm::TPayMonForm(ChargeAccountModel &model, const QString &customerId, const QString &customerName, Money owed,
                         QWidget *parent)
    : QDialog(parent)
    , m_model(model)
    , m_customerId(customerId)
    , m_customerName(customerName)
    , m_owed(owed)
{
    setObjectName(QStringLiteral("TPayMonForm"));
    setWindowTitle(QStringLiteral("收款"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);

    // The date starts at today.
    m_date = new QDateEdit(QDate::currentDate(), this);
    m_date->setObjectName(QStringLiteral("dtpDate"));
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_date->setCalendarPopup(true);
    m_customer = new QLineEdit(customerName, this);
    m_customer->setObjectName(QStringLiteral("edtCustomer"));
    m_customer->setReadOnly(true);
    m_account = new QComboBox(this);
    m_account->setObjectName(QStringLiteral("cmbAccount"));
    m_voucher = new QLineEdit(this);
    m_voucher->setObjectName(QStringLiteral("edtTickeSn"));
    m_owedBox = new QLineEdit(owed.toDisplay(), this);
    m_owedBox->setObjectName(QStringLiteral("edtOweMoney"));
    m_owedBox->setReadOnly(true);
    m_amount = new QDoubleSpinBox(this);
    m_amount->setObjectName(QStringLiteral("edtMoney"));
    m_amount->setPrefix(QStringLiteral("￥"));
    m_amount->setDecimals(2);
    // The range keeps the amount from ever going negative, and with two decimals it matches money
    // precision.
    m_amount->setRange(0, 999999999.99);
    m_amount->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_remark = new QLineEdit(this);
    m_remark->setObjectName(QStringLiteral("edtReMark"));

    form->addRow(QStringLiteral("收款日期："), m_date);
    form->addRow(QStringLiteral("记帐客户："), m_customer);
    form->addRow(QStringLiteral("收款帐号："), m_account);
    form->addRow(QStringLiteral("票 据 号："), m_voucher);
    form->addRow(QStringLiteral("未付金额："), m_owedBox);
    form->addRow(QStringLiteral("本次收款："), m_amount);
    form->addRow(QStringLiteral("备    注："), m_remark);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = commandButton(QStringLiteral("确认收款"), "btnOk", this);
    m_close = commandButton(QStringLiteral("关  闭"), "btnClose", this);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &TPayMonForm::confirm);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    guarded([this] {
        // Each item shows the account name and carries its accountId as item data, which confirm()
        // sends as the payment account.
        for (const MoneyAccount &a : m_model.accounts())
            m_account->addItem(a.name, a.accountId);
    });
    // No account is preselected, so the user must choose one; confirm() refuses while the index
    // stays -1.
    m_account->setCurrentIndex(-1);
}

// Shows the reason, moves focus to the field at fault and returns false; confirm() discards the
// result.
bool TPayMonForm::refuse(const QString &text, QWidget *focus)
{
    common::ShowMyInfo(text);
    focus->setFocus();
    return false;
}

void TPayMonForm::confirm()
{
    if (m_account->currentIndex() < 0)
        return void(refuse(QStringLiteral("请选择收款帐号！"), m_account));
    // Example: with 120.00 owed, 0.00 is refused as missing, 150.00 is refused as too much, and
    // 120.00 is accepted.
    const Money amount = Money::fromDouble(m_amount->value());
    if (amount.isZero())
        return void(refuse(QStringLiteral("请输入收款金额！"), m_amount));
    if (amount > m_owed)
        return void(refuse(QStringLiteral("请输入正确的收款金额！"), m_amount));

    ChargePayment pay;
    pay.customerId = m_customerId;
    pay.customerName = m_customerName;
    pay.amount = amount;
    pay.voucher = m_voucher->text();
    pay.account = m_account->currentData().toString();
    pay.remark = m_remark->text();
    // Only Booked closes the dialog; NoAccount and Failed leave it open with the entries kept, so
    // the user can try again.
    switch (m_model.bookPayment(pay)) {
    case ChargeAccountModel::PaymentResult::Booked:
        common::ShowMyInfo(QStringLiteral("入账成功！"));
        accept();
        break;
    case ChargeAccountModel::PaymentResult::NoAccount:
        common::ShowMyInfo(QStringLiteral("账户参数查询失败！"));
        break;
    case ChargeAccountModel::PaymentResult::Failed:
        common::ShowMyError(QStringLiteral("还款失败！"));
        break;
    }
}

} // namespace leaf::till
