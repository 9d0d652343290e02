/*
 * Dialog editing the shop name, address and phone printed on receipts. showEvent reloads them from
 * TillSettings each time the dialog is shown. save writes them to the settings file and then hands
 * the same texts to TdmCon as the receipt header.
 */
#include "SetForm.h"

#include "TillLog.h"
#include "TillSettings.h"
#include "common/Errors.h"
#include "common/Messages.h"
#include "connection/DmCon.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace leaf::till {

TSetForm::TSetForm(TdmCon &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("TSetForm"));
    setWindowTitle(QStringLiteral("前台设置"));
    m_shopName = new QLineEdit(this);
    m_shopName->setObjectName(QStringLiteral("edtShopName"));
    m_address = new QLineEdit(this);
    m_address->setObjectName(QStringLiteral("edtShopPlace"));
    m_phone = new QLineEdit(this);
    m_phone->setObjectName(QStringLiteral("edtShopTel"));
    m_ok = new QPushButton(QStringLiteral("确定"), this);
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("分店名称："), m_shopName);
    form->addRow(QStringLiteral("分店地址："), m_address);
    form->addRow(QStringLiteral("联系电话："), m_phone);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(360);

    connect(m_ok, &QPushButton::clicked, this, &TSetForm::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TSetForm::showEvent(QShowEvent *event)
{
    // Read on every show, so edits left in the boxes by a cancelled showing are replaced.
    const TillSettings s = TillSettings::read();
    m_shopName->setText(s.shopName);
    // The address is kept in addParam and the phone in addParam2.
    m_address->setText(s.addParam);
    m_phone->setText(s.addParam2);
    QDialog::showEvent(event);
}

void TSetForm::save()
{
    // Only common::FileError is caught and reported; any other exception leaves save before the
    // header is set.
    try {
        writeReceiptSettings(m_shopName->text(), m_address->text(), m_phone->text());
    } catch (const common::FileError &e) {
        qCWarning(lcTill).noquote() << e.text();
        common::ShowMyError(e.text());
    }
    // The receipt takes the texts even when the file could not be written.
    m_dm.setReceiptHeader(ReceiptHeader::from(m_shopName->text(), m_address->text(), m_phone->text()));
    // Accepted even after a FileError, once the header is set.
    accept();
}

} // namespace leaf::till
