/*
 * Edits one sale line's quantity, unit, price and complimentary flag in a modal dialog and hands
 * them back as a QtyPriceResult. The constructor fills the unit list from the server by bar code
 * and seeds the boxes from QtyPriceInput, connecting the unit combo only afterwards so that
 * loading triggers no price read. A later change of unit calls unitChosen, which asks the server
 * for that unit's sale price at the shop. confirm checks the quantity and sets m_confirmed, which
 * showEvent clears, and ask returns value only when the dialog was accepted and m_confirmed is
 * set. An event filter on the two number boxes decides what Enter does and selects text on
 * keyboard focus.
 */
#include "TRecordNPForm.h"

#include "EntryQueries.h"
#include "TillDialogsLog.h"
#include "dataset/DisplayFormat.h"
#include "remote/RemoteData.h"
#include "ui/DialogService.h"
#include "ui/MessageService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace leaf::till {

namespace {

// Caption of every warning and error box this dialog shows.
const QString AdminCaption = QStringLiteral("管理员提示");

QLineEdit *numberBox(const char *name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    // Digits and one decimal point only.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), box));
    return box;
}

// Formats with the pattern 0.00, i.e. two decimals, for both the initial price and prices read
// later.
QString priceText(const Money &price)
{
    return formatValue(QVariant::fromValue(price), QStringLiteral("0.00"));
}

// Logs the failure under lcTillDialogs and shows the server's message to the cashier; the dialog
// carries on afterwards.
void showError(const QString &what, const QString &message)
{
    qCWarning(lcTillDialogs) << what << message;
    ui::messageService().error(AdminCaption, message);
}

} // namespace

TRecordNPForm::TRecordNPForm(RemoteData &remote, const QString &shopCode, const QtyPriceInput &input, QWidget *parent)
    : QDialog(parent)
    , m_remote(remote)
    , m_shopCode(shopCode)
    , m_barcode(input.barcode)
{
    setObjectName(QStringLiteral("TRecordNPForm"));
    setWindowTitle(QStringLiteral("数量价格输入框"));

    m_edtBakcode = new QLineEdit(input.barcode, this);
    m_edtBakcode->setObjectName(QStringLiteral("edtBakcode"));
    m_edtGoodsName = new QLineEdit(input.goodsName, this);
    m_edtGoodsName->setObjectName(QStringLiteral("edtGoodsName"));
    // Bar code and name are display only: read-only and out of the focus chain, so Tab and clicks
    // never land on them.
    for (QLineEdit *shown : { m_edtBakcode, m_edtGoodsName }) {
        shown->setReadOnly(true);
        shown->setFocusPolicy(Qt::NoFocus);
    }
    m_edtNum = numberBox("edtNum", this);
    m_cmbUnit1 = new QComboBox(this);
    m_cmbUnit1->setObjectName(QStringLiteral("cmbUnit1"));
    m_edtPrice = numberBox("edtPrice", this);
    m_chkSubJoin = new QCheckBox(QStringLiteral("附送"), this);
    m_chkSubJoin->setObjectName(QStringLiteral("chkSubJoin"));
    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    // OK goes through confirm rather than straight to accept, so the quantity check runs first.
    connect(ok, &QPushButton::clicked, this, &TRecordNPForm::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("商品编号："), this), 0, 0);
    grid->addWidget(m_edtBakcode, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("商品名称："), this), 1, 0);
    grid->addWidget(m_edtGoodsName, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("请输入数量："), this), 2, 0);
    grid->addWidget(m_edtNum, 2, 1);
    grid->addWidget(m_cmbUnit1, 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("请输入价格："), this), 3, 0);
    grid->addWidget(m_edtPrice, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("元"), this), 3, 2);
    grid->addWidget(m_chkSubJoin, 4, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // Tab runs quantity, unit, price, complimentary, OK, Cancel.
    setTabOrder(m_edtNum, m_cmbUnit1);
    setTabOrder(m_cmbUnit1, m_edtPrice);
    setTabOrder(m_edtPrice, m_chkSubJoin);
    setTabOrder(m_chkSubJoin, ok);
    setTabOrder(ok, cancel);

    QStringList units;
    try {
        // A failed read leaves the list empty and only shows the error; the dialog still opens.
        units = goodsUnits(m_remote, input.barcode);
    } catch (const RemoteError &e) {
        showError("units not read:", e.message());
    }
    // A unit the list does not know stays what it is rather than change
    // silently to another.
    if (!input.unit.isEmpty() && !units.contains(input.unit))
        units.append(input.unit);
    {
        const QSignalBlocker quiet(m_cmbUnit1);
        m_cmbUnit1->addItems(units);
        // An empty input unit picks index 0; otherwise the step above guarantees the unit is
        // present, e.g. list {kg, box} with unit jar becomes {kg, box, jar} at index 2. Signals
        // are blocked meanwhile, so this does not replace input.price with a fetched one.
        m_cmbUnit1->setCurrentIndex(input.unit.isEmpty() ? 0 : int(units.indexOf(input.unit)));
    }
    // Quantity shows four decimals, price two.
    m_edtNum->setText(formatValue(input.quantity, QStringLiteral("0.0000")));
    m_edtPrice->setText(priceText(input.price));
    m_chkSubJoin->setChecked(input.complimentary);
    connect(m_cmbUnit1, &QComboBox::currentIndexChanged, this, &TRecordNPForm::unitChosen);

    // Only the two number boxes are filtered; eventFilter relies on this when it casts watched to
    // QLineEdit.
    for (QLineEdit *box : { m_edtNum, m_edtPrice })
        box->installEventFilter(this);
}

std::optional<QtyPriceResult> TRecordNPForm::ask(RemoteData &remote, const QString &shopCode,
                                                 const QtyPriceInput &input, QWidget *parent)
{
    TRecordNPForm form(remote, shopCode, input, parent);
    // Requires both an Accepted result and m_confirmed, which only confirm sets.
    if (ui::execDialog(form) != QDialog::Accepted || !form.confirmed())
        return std::nullopt;
    return form.value();
}

QtyPriceResult TRecordNPForm::value() const
{
    QtyPriceResult r;
    // Text that does not parse becomes 0 here; a confirmed dialog has already refused that case in
    // confirm.
    r.quantity = m_edtNum->text().trimmed().toDouble();
    Money::fromString(m_edtPrice->text(), &r.price);
    r.complimentary = m_chkSubJoin->isChecked();
    // The combo's text, which is empty when no unit could be read.
    r.unit = m_cmbUnit1->currentText();
    return r;
}

void TRecordNPForm::confirm()
{
    bool ok = false;
    const double quantity = m_edtNum->text().trimmed().toDouble(&ok);
    // Refuses text that does not parse and any value not above 0; e.g. "" fails to parse and
    // "0.000" parses to 0, both leading to the warning.
    if (!ok || !(quantity > 0)) {
        ui::messageService().warning(AdminCaption, QStringLiteral("请输入商品的数量(数量>0)！"));
        focusQuantity();
        return;
    }
    // An empty price is written out as 0.00 so the box shows the 0 that value() reads from it.
    if (m_edtPrice->text().trimmed().isEmpty())
        m_edtPrice->setText(QStringLiteral("0.00"));
    // Set just before accept, so ask sees it once execDialog returns.
    m_confirmed = true;
    accept();
}

void TRecordNPForm::unitChosen()
{
    // With no quantity entered, a unit change leaves the price alone.
    if (m_edtNum->text().trimmed().isEmpty())
        return;
    try {
        // A unit with no price on the server puts 0.00 in the box; a read error leaves the old
        // price there.
        const std::optional<Money> price = unitSalePrice(m_remote, m_barcode, m_shopCode, m_cmbUnit1->currentText());
        m_edtPrice->setText(priceText(price.value_or(Money())));
    } catch (const RemoteError &e) {
        showError("unit price not read:", e.message());
    }
    focusQuantity();
}

void TRecordNPForm::focusQuantity()
{
    m_edtNum->setFocus();
    m_edtNum->selectAll();
}

void TRecordNPForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Reset on every show, so a dialog shown again does not carry an earlier confirmation.
    m_confirmed = false;
    focusQuantity();
}

bool TRecordNPForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter in the quantity box moves to the next box in tab order, the unit combo; Enter
            // in the price box confirms.
            if (watched == m_edtNum)
                focusNextChild();
            else
                confirm();
            // The key is consumed, so the line edit and the dialog's default OK button do not also
            // act on it.
            return true;
        }
    } else if (event->type() == QEvent::FocusIn && static_cast<QFocusEvent *>(event)->reason() != Qt::MouseFocusReason) {
        // Entering a box selects its text, so that typing replaces it.
        static_cast<QLineEdit *>(watched)->selectAll();
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace leaf::till
