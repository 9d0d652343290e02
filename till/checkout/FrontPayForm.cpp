/*
 * Runs the till's main window: the bill being rung up in the grid, its member, the money boxes,
 * the payment choice and the quick box. Typed quick-box text is parsed into a command by
 * QuickCommand and handed out by dispatch to the sale engine (TBill from the connection module) or
 * to the other windows. After most changes moneyRefresh reloads the member and money boxes from
 * the bill. Every user action runs through guarded, so a server or dataset error is shown and ends
 * only that action. An application-wide event filter adds the mouse and key shortcuts.
 */
#include "cancel/TDelBillForm.h"
#include "members/TGuestForm.h"
#include "members/TPayAForm.h"
#include "returns/TSailBackForm.h"
#include "tasting/TWastForm.h"
#include "FrontPayForm.h"

#include "EntryDialogs.h"
#include "QuickCommand.h"
#include "SaleManForm.h"
#include "TillLog.h"
#include "bill/BillLines.h"
#include "bill/TBill.h"
#include "common/Messages.h"
#include "connection/DmCon.h"
#include "connection/TillMessages.h"
#include "dataset/DataSetError.h"
#include "dataset/DataSetModel.h"
#include "dataset/FieldValue.h"
#include "login/LoginForm.h"
#include "settings/SetForm.h"
#include "ui/DialogService.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimeEdit>
#include <QUrl>

namespace leaf::till {

namespace {

// Used for the hidden refresh-time box whenever a bill's header is filled in.
const QString timeFormat = QStringLiteral("yyyy年MM月dd日 hh:mm:ss");

QString moneyText(Money m)
{
    // Formats money the way the dataset fields do, so a prefilled received amount can be parsed
    // back by Money::fromString.
    return fieldvalue::toText(QVariant::fromValue(m));
}

} // namespace

TFrontPayForm::TFrontPayForm(TdmCon &dm, QWidget *parent)
    : QMainWindow(parent)
    , m_dm(dm)
{
    buildUi();

    // Each handler is wrapped in guarded, so an exception from the engine never leaves a Qt slot.
    connect(m_quick, &QLineEdit::returnPressed, this, [this] { guarded([this] { quickEnter(); }); });
    connect(m_memberNo, &QLineEdit::returnPressed, this, [this] { guarded([this] { memberEnter(); }); });
    connect(m_received, &QLineEdit::returnPressed, this, [this] { guarded([this] { receivedEnter(); }); });
    connect(m_settle, &QPushButton::clicked, this, [this] { guarded([this] { settle(); }); });
    connect(m_cancelBill, &QPushButton::clicked, this, [this] { guarded([this] { cancelBill(); }); });
    connect(m_preview, &QPushButton::clicked, this, [this] { guarded([this] { previewReceipt(); }); });
    // Only switching cash on clears and locks the bank list; card and transfer unlock it in
    // choosePayment.
    connect(m_cash, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            m_bank->setCurrentIndex(-1);
            m_bank->setEnabled(false);
        }
    });
    for (QRadioButton *b : { m_card, m_transfer })
        connect(b, &QRadioButton::clicked, this, [this, b] { guarded([this, b] { choosePayment(b); }); });
    connect(m_grid, &QTableView::doubleClicked, this, [this] { guarded([this] { changeLine(); }); });
    // Pressing a row tells the engine which line is current, before a double-click or the context
    // menu acts on it.
    connect(m_grid, &QTableView::pressed, this, [this] { bill().lineChosen(); });
    connect(m_grid, &QTableView::customContextMenuRequested, this, [this](const QPoint &at) {
        // With no lines there is nothing to change or delete, so no menu appears.
        if (!bill().hasLines())
            return;
        QMenu menu(this);
        menu.addAction(QStringLiteral("修改"), this, [this] { guarded([this] { changeLine(); }); });
        menu.addAction(QStringLiteral("删除"), this, [this] { guarded([this] { deleteLineAsked(); }); });
        menu.exec(m_grid->viewport()->mapToGlobal(at));
    });
    connect(m_saleDate, &QDateEdit::dateChanged, this, &TFrontPayForm::saleDateChanged);

    // The filter is installed on the whole application, because it must see key presses in every
    // child box; the destructor removes it again.
    qApp->installEventFilter(this);
    showBill();
}

TFrontPayForm::~TFrontPayForm()
{
    qApp->removeEventFilter(this);
}

TBill &TFrontPayForm::bill() const
{
    return *m_dm.bill();
}

// Only RemoteError and DataSetError are caught; any other exception still leaves the action.
void TFrontPayForm::guarded(const std::function<void()> &action)
{
    try {
        action();
    } catch (const RemoteError &e) {
        qCWarning(lcTill).noquote() << e.message();
        common::ShowMyError(e.message());
    } catch (const DataSetError &e) {
        qCWarning(lcTill).noquote() << e.message();
        common::ShowMyError(e.message());
    }
}

// --- Showing

void TFrontPayForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    m_quick->setFocus();
}

void TFrontPayForm::showBill()
{
    bindGrid();
    const TillLogin &who = m_dm.login();
    m_statusTime->setText(QStringLiteral("登入时间：") + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    m_statusOperator->setText(QStringLiteral("操作员：") + who.operName);
    m_statusShop->setText(QStringLiteral("登入店址：") + who.shopName);

    m_bank->clear();
    guarded([&] {
        // If loading fails, the error is shown and the bank list stays empty, so card and transfer
        // are then refused by choosePayment.
        m_accounts = ShopAccounts::load(m_dm.skcConn(), who.shopCode, m_accounts.cashAccount);
        for (const ShopAccounts::Bank &b : std::as_const(m_accounts.banks))
            m_bank->addItem(b.name, b.accountId);
    });
    m_cash->setChecked(true);
    m_bank->setCurrentIndex(-1);
    m_bank->setEnabled(false);
    m_settle->setEnabled(false);
    m_preview->setEnabled(false);

    // The flag keeps saleDateChanged from treating this reset as a user change, which would
    // otherwise be reverted while the bill has lines.
    m_settingDate = true;
    m_saleDate->setDate(QDate::currentDate());
    m_settingDate = false;
    m_rememberedDate = m_saleDate->date();
    m_saleTime->setTime(QTime::currentTime());
}

void TFrontPayForm::bindGrid()
{
    // The old model views the bill's line dataset; it is replaced so that the grid follows the
    // bill's current dataset, for instance after a shift change.
    delete m_model;
    m_model = new DataSetModel(&bill().BillListQuery(), this);
    m_model->addColumn(line::BarCode, QStringLiteral("商品编号"));
    m_model->addColumn(line::GoodsName, QStringLiteral("商品名称"));
    m_model->addColumn(line::Price, QStringLiteral("商品单价"), QStringLiteral("￥ 0.00"));
    m_model->addColumn(line::GoodsNum, QStringLiteral("数量"));
    m_model->addColumn(line::UnitName, QStringLiteral("单位"));
    m_model->addColumn(line::BillSum, QStringLiteral("金额"), QStringLiteral("￥0.00"));
    m_model->addColumn(line::IsSubJoin, QStringLiteral("附送品"));
    m_model->setFooter(line::GoodsName, FooterKind::Text, QStringLiteral("金额总计："));
    m_model->setFooter(line::BillSum, FooterKind::Sum, QStringLiteral("￥0.00"));
    m_model->setReadOnly(true);
    m_model->attachView(m_grid);
    // The footer shows the summed BillSum column only while the line dataset is open; otherwise it
    // shows zero money, since a closed dataset has no sum.
    const auto footer = [this] {
        const int sum = m_model->columnOf(line::BillSum);
        const bool open = bill().BillListQuery().isActive();
        m_footer->setText(QStringLiteral("金额总计：") + (open ? m_model->footerText(sum) : Money().toDisplay()));
    };
    connect(m_model, &DataSetModel::footerChanged, this, footer);
    connect(m_model, &QAbstractItemModel::modelReset, this, footer);
    footer();
}

// --- Refreshing boxes

void TFrontPayForm::moneyRefresh()
{
    // After a booking the engine keeps the last total until the next bill
    // starts; nothing is due then.
    const Money due = bill().isNewBill() ? Money() : bill().amountDue();
    m_amountDue->setText(due.toDisplay());
    m_received->clear();
    m_change->setText(Money().toDisplay());
    m_memberNo->setText(bill().memberNo());
    m_memberName->setText(bill().memberName());
    // A discount is shown only when a member is set; without one the box stays empty rather than
    // showing a number.
    m_discount->setText(bill().memberNo().isEmpty() ? QString() : QString::number(bill().discount()));
}

void TFrontPayForm::headerRefresh()
{
    m_edit1->setText(bill().billNo());
    m_edit2->setText(bill().context().operName);
    const QDateTime now = QDateTime::currentDateTime();
    m_edit3->setText(now.toString(timeFormat));
    m_saleTime->setTime(now.time());
}

void TFrontPayForm::emptyHeaderMemberAndMoney()
{
    for (QLineEdit *box : { m_edit1, m_edit2, m_edit3, m_memberNo, m_memberName, m_discount, m_received, m_change })
        box->clear();
    m_amountDue->clear();
}

QDateTime TFrontPayForm::saleDateTime() const
{
    const QTime t = m_saleTime->time();
    return QDateTime(m_saleDate->date(), QTime(t.hour(), t.minute(), t.second()));
}

void TFrontPayForm::saleDateChanged(const QDate &date)
{
    if (m_settingDate)
        return;
    // Lines are already dated with the sale date when they are added, so the date may change only
    // while the bill is empty; otherwise the box returns to the last accepted date.
    if (m_dm.bill() && bill().hasLines()) {
        tipInfo(QStringLiteral("请在添加销售单之前更改时间"));
        m_settingDate = true;
        m_saleDate->setDate(m_rememberedDate);
        m_settingDate = false;
        return;
    }
    m_rememberedDate = date;
}

// --- Quick box

void TFrontPayForm::quickEnter()
{
    // "6." first opens the goods picker; a chosen goods runs quickEnter again, and that nested
    // call empties the box.
    QString text = m_quick->text().trimmed();
    if (text == QLatin1String("6."))
        goodsPickerAction();
    const QString unit = m_unit->text();
    // The box is read again: after a successful pick it is empty and this call ends. After a
    // cancelled pick it still holds "6.", which is dispatched, and a goods lookup of it shows no
    // warning.
    text = m_quick->text().trimmed();
    if (text.isEmpty())
        return;
    // Exit is handled before the emptying guard, so the box is cleared before close; dispatch
    // itself does nothing for Exit.
    if (QuickCommand::parse(text, bill().atEndOfList()).kind == QuickCommand::Kind::Exit) {
        m_quick->clear();
        close();
        return;
    }
    // The box is emptied even when a command fails.
    struct Empty {
        QLineEdit *box;
        ~Empty() { box->clear(); }
    } empty{ m_quick };
    dispatch(text, unit);
    // After "6." the nested quickEnter has already refreshed the money boxes.
    if (text != QLatin1String("6."))
        moneyRefresh();
}

void TFrontPayForm::dispatch(const QString &text, const QString &unit)
{
    using K = QuickCommand::Kind;
    // Read before the command runs, since adding a line moves the engine's position; parse also
    // uses it to decide how the text is read.
    const bool atEnd = bill().atEndOfList();
    const QuickCommand command = QuickCommand::parse(text, atEnd);
    switch (command.kind) {
    case K::FocusMoney:
        m_received->setFocus();
        break;
    case K::ClearBill:
        if (AskAdmin(QStringLiteral("真的要清空这张单吗？")))
            bill().ClearBill();
        break;
    case K::ToggleHelp:
        m_help->setVisible(!m_help->isVisible());
        break;
    case K::MemberPicker:
        m_memberNo->setFocus();
        pickMember();
        break;
    case K::ChargeBooking:
        chargeBooking();
        break;
    case K::GiftBooking:
        giftBooking();
        break;
    case K::ShiftChange:
        shiftChange();
        break;
    case K::Settings:
        openSettings();
        break;
    case K::Returns:
        TSailBackForm::run(m_dm, this);
        break;
    case K::Tasting:
        TWastForm::run(m_dm, this);
        break;
    case K::ChargeRepayment:
        TPayAForm::run(m_dm, this);
        break;
    case K::BillDeletion:
        TDelBillForm::run(m_dm, this);
        break;
    case K::Exit:
        break;
    case K::DeleteLine:
        deleteLineAsked();
        break;
    case K::AdjustQuantity:
        bill().AdjustQuantity(command.quantity);
        break;
    case K::BadQuantity:
        ShowAdminWarning(QStringLiteral("请输入正确的数量！"));
        break;
    case K::PriorLine:
        bill().movePrior();
        break;
    case K::NextLine:
        bill().moveNext();
        break;
    case K::FirstLine:
        bill().moveFirst();
        break;
    case K::LastLine:
        bill().moveLast();
        break;
    case K::GoodsCode:
        // The header is refreshed only when a line was added while the engine stood at the end of
        // the list, that is, when a new line was appended.
        if (goodsEntry(text, unit, text == QLatin1String("6.")) && atEnd)
            headerRefresh();
        break;
    }
}

bool TFrontPayForm::goodsEntry(const QString &typed, QString unit, bool quietWhenMissing)
{
    QString code = typed;
    // When several goods share the typed sale code, the list lets the user choose one. If that
    // list is cancelled, the typed code and the current unit are used as they stand.
    const DataPacket same = bill().sameSaleCodeGoods(code);
    if (!same.rows.isEmpty()) {
        if (const auto choice = entry::chooseSameSaleCode(same, this)) {
            code = choice->barCode;
            unit = choice->unitName;
            m_unit->setText(unit);
        }
    }
    const std::optional<GoodsHit> hit = bill().FindGoods(code, unit);
    if (!hit) {
        if (!quietWhenMissing)
            ShowAdminWarning(QStringLiteral("没有此种商品！"));
        return false;
    }
    // Without a current unit the dialog offers the unit of the row found,
    // the one the proposed price belongs to.
    const std::optional<entry::LineValues> values =
        entry::askLine(m_dm.skcConn(), m_dm.login().shopCode, hit->barCode, hit->goodsName,
                       entry::LineValues{ 0, unit.isEmpty() ? hit->unitName : unit, hit->proposedPrice, false }, this);
    if (!values)
        return false;
    return bill().AddLine(hit->barCode, m_saleDate->date(), hit->goodsKind, values->unit, values->complimentary,
                          values->price, values->quantity);
}

void TFrontPayForm::goodsPickerAction()
{
    const auto choice = entry::pickGoods(m_dm.skcConn(), m_dm.login().shopCode, this);
    if (!choice)
        return;
    // The pick is put into the quick box as if it had been typed, and then goes through quickEnter
    // like any typed code.
    m_quick->setText(choice->barCode);
    m_unit->setText(choice->unitName);
    // Moves the cursor to the end of the text without selecting it.
    m_quick->end(false);
    quickEnter();
}

void TFrontPayForm::deleteLineAsked()
{
    if (AskAdmin(QStringLiteral("真的要删除这条记录吗？")))
        bill().DeleteLine();
}

// --- Bookings

void TFrontPayForm::afterBooking(const CheckoutResult &result)
{
    // Nothing happens unless the engine reports that the bill was booked; then a salesperson and a
    // remark may be recorded against that bill number.
    if (!result.booked)
        return;
    TSaleManForm form(bill().salesPeople(), this);
    if (ui::execDialog(form) == QDialog::Accepted)
        bill().recordSaleManAndRemark(result.billNo, form.saleManId(), form.remark());
}

void TFrontPayForm::chargeBooking()
{
    if (bill().atEndOfList()) {
        ShowAdminWarning(QStringLiteral("请先添加产品信息！"));
        return;
    }
    // A charge needs a named member, so the picker opens first when none is set. If the picker is
    // cancelled, nothing is booked.
    if (bill().memberName().isEmpty())
        pickMember();
    if (!bill().memberName().isEmpty() && common::ShowMyYesNo(QStringLiteral("是否记帐？")) == QMessageBox::Yes) {
        // A charge books the full amount due, with no account.
        afterBooking(bill().Checkout(BookingKind::Charge, PaymentKind::CashOrTransfer, QString(), saleDateTime(), bill().amountDue()));
        m_amountDue->clear();
    }
}

void TFrontPayForm::giftBooking()
{
    if (bill().atEndOfList()) {
        ShowAdminWarning(QStringLiteral("请先添加商品信息！"));
        return;
    }
    // Unlike a charge, a gift without a member stops here after opening the picker; the user must
    // start the gift again.
    if (bill().memberNo().isEmpty()) {
        ShowAdminWarning(QStringLiteral("请先选择茶友！"));
        pickMember();
        return;
    }
    if (AskAdmin(QStringLiteral("确定要送出此商品？"))) {
        afterBooking(bill().Checkout(BookingKind::Gift, PaymentKind::None, QString(), saleDateTime(), bill().amountDue()));
        m_amountDue->clear();
    }
}

void TFrontPayForm::settle()
{
    if (bill().atEndOfList())
        return;
    if (m_accounts.cashAccount.isEmpty()) {
        tipWarning(QStringLiteral("您尚未设置现金帐户"));
        return;
    }
    Money received;
    // The received amount must parse and be above zero, or the focus returns to that box and
    // nothing is booked.
    if (!Money::fromString(m_received->text(), &received) || received <= Money()) {
        m_received->setFocus();
        return;
    }
    if (!AskAdmin(QStringLiteral("确定要结帐？")))
        return;
    // Cash books to the shop's cash account; transfer and card book to the bank chosen in the
    // list.
    QString account;
    PaymentKind payment = PaymentKind::None;
    if (m_cash->isChecked()) {
        account = m_accounts.cashAccount;
        payment = PaymentKind::CashOrTransfer;
    } else if (m_transfer->isChecked()) {
        account = m_bank->currentData().toString();
        payment = PaymentKind::CashOrTransfer;
    } else if (m_card->isChecked()) {
        account = m_bank->currentData().toString();
        payment = PaymentKind::Card;
    }
    const Money due = bill().amountDue();
    // The booked amount is capped at the amount due. For example, due 85.00 and received 100.00
    // books 85.00, while received 50.00 books 50.00.
    const Money amount = received >= due ? due : received;
    afterBooking(bill().Checkout(BookingKind::Sale, payment, account, saleDateTime(), amount));

    m_settle->setEnabled(false);
    m_quick->setFocus();
    for (QLineEdit *box : { m_memberNo, m_discount, m_received })
        box->clear();
    m_amountDue->clear();
    m_cash->setChecked(true);
}

void TFrontPayForm::cancelBill()
{
    if (bill().hasLines() && AskAdmin(QStringLiteral("真的要取消这张单吗？"))) {
        // The change box is not cleared here, because moneyRefresh has already set it to zero.
        bill().ClearBill();
        moneyRefresh();
        for (QLineEdit *box : { m_edit1, m_edit2, m_edit3, m_memberNo, m_memberName, m_discount, m_received })
            box->clear();
    }
    m_quick->setFocus();
}

// --- Member and money boxes

// The member picker: a chosen member goes into the member box and is
// looked up as if typed there.
void TFrontPayForm::pickMember()
{
    const std::optional<QString> chosen = TGuestForm::pick(m_dm, this);
    if (!chosen)
        return;
    m_memberNo->setText(*chosen);
    // Runs the same lookup as pressing Enter in the member box.
    memberEnter();
}

void TFrontPayForm::memberEnter()
{
    const QString number = m_memberNo->text().trimmed();
    // "2." typed in the member box opens the picker instead of being looked up.
    if (number == QLatin1String("2.")) {
        m_memberNo->clear();
        pickMember();
        m_quick->setFocus();
        return;
    }
    // Only a bill with no lines yet gets a new refresh time and sale time when a member is set.
    if (bill().isNewBill()) {
        const QDateTime now = QDateTime::currentDateTime();
        m_edit3->setText(now.toString(timeFormat));
        m_saleTime->setTime(now.time());
    }
    if (bill().FindMember(number, m_saleDate->date())) {
        m_edit1->setText(bill().billNo());
        m_edit2->setText(bill().context().operName);
        moneyRefresh();
    } else {
        tipInfo(QStringLiteral("没有此茶友的信息，请先添加！"), SAdminCaption);
        m_memberName->clear();
        m_discount->clear();
        m_memberNo->clear();
        // After an unknown number, an empty member number is looked up, and the money boxes are
        // refreshed only when that lookup returns false.
        if (!bill().FindMember(QString(), m_saleDate->date()))
            moneyRefresh();
    }
    m_quick->setFocus();
}

void TFrontPayForm::receivedEnter()
{
    const Money due = bill().isNewBill() ? Money() : bill().amountDue();
    // A new bill counts as zero due, so settling is refused until goods are on the bill.
    if (due <= Money()) {
        ShowAdminWarning(QStringLiteral("0元不能结算！"));
        m_quick->setFocus();
        return;
    }
    Money received;
    if (m_received->text().trimmed().isEmpty() || bill().atEndOfList() || !Money::fromString(m_received->text(), &received))
        return;
    // Rewritten with two decimals and parsed again, so the money used matches the text shown. For
    // example, "100" becomes "100.00"; with 85.00 due the change shows 15.00.
    m_received->setText(QString::number(received.toDouble(), 'f', 2));
    Money::fromString(m_received->text(), &received);
    m_change->setText((received > due ? received - due : Money()).toDisplay());
    // Settle and preview are enabled only from here, after a valid amount received.
    m_settle->setEnabled(true);
    m_preview->setEnabled(true);
    m_settle->setFocus();
}

void TFrontPayForm::choosePayment(QRadioButton *button)
{
    if (button == m_cash) {
        m_cash->setChecked(true);
        return;
    }
    // With no bank account there is nothing to book card or transfer to, so the choice falls back
    // to cash.
    if (m_bank->count() == 0) {
        tipWarning(QStringLiteral("你尚未设置或启用银行帐户！"));
        // Back to cash, so that a paid sale always has an account.
        m_cash->setChecked(true);
        return;
    }
    button->setChecked(true);
    if (bill().hasLines())
        m_received->setText(moneyText(bill().amountDue()));
    m_bank->setEnabled(true);
    m_bank->setCurrentIndex(0);
    receivedEnter();
}

// --- Lines

void TFrontPayForm::changeLine()
{
    if (!bill().hasLines())
        return;
    ClientDataSet &lines = bill().BillListQuery();
    entry::LineValues start;
    // The dialog starts from the current line's stock quantity, unit, unit price and complimentary
    // flag, and the result replaces those values on that same line.
    start.quantity = lines.fieldByName(line::StockNum).asFloat();
    start.unit = lines.fieldByName(line::UnitName).asString();
    start.price = lines.fieldByName(line::PriceNum).asMoney();
    start.complimentary = lines.fieldByName(line::IsSubJoin).asBool();
    const auto values = entry::askLine(m_dm.skcConn(), m_dm.login().shopCode, lines.fieldByName(line::BarCode).asString(),
                                       lines.fieldByName(line::GoodsName).asString(), start, this);
    if (!values)
        return;
    bill().ChangeLine(values->complimentary, values->unit, values->price, values->quantity);
    moneyRefresh();
}

// --- Receipt, settings, shift change

ReceiptValues TFrontPayForm::receiptValues() const
{
    ReceiptValues v;
    const ReceiptHeader &header = m_dm.receiptHeader();
    v.shopName = header.shopName;
    v.addParam = header.addressLine;
    v.addParam2 = header.phoneLine;
    v.manNo = bill().context().operName;
    v.billNo = bill().billNo();
    v.tfNo = bill().memberName();
    v.discount = bill().discount();
    v.inMoney = m_received->text();
    v.shouldGet = bill().amountDue();
    Money received;
    // Change is put on the receipt only when more than the amount due was received.
    if (Money::fromString(m_received->text(), &received) && received > v.shouldGet)
        v.outMoney = received - v.shouldGet;
    if (m_cash->isChecked())
        v.payType = QStringLiteral("现金");
    else if (m_card->isChecked())
        v.payType = QStringLiteral("刷卡");
    else if (m_transfer->isChecked())
        v.payType = QStringLiteral("转账");
    return v;
}

void TFrontPayForm::previewReceipt()
{
    if (!bill().hasLines())
        return;
    m_receipt.preview(bill().BillListQuery(), m_dm.skcConn(), receiptValues(), this);
}

void TFrontPayForm::openSettings()
{
    TSetForm form(m_dm, this);
    ui::execDialog(form);
}

void TFrontPayForm::shiftChange()
{
    TLoginForm login(m_dm, this);
    // A cancelled login keeps the current shift and its screen; an accepted one clears the boxes
    // and reloads accounts, grid and status bar.
    if (ui::execDialog(login) != QDialog::Accepted)
        return;
    emptyHeaderMemberAndMoney();
    showBill();
}

// --- Closing and keys

void TFrontPayForm::closeEvent(QCloseEvent *event)
{
    // With no bill there is no session to end, so the window closes without asking.
    if (!m_dm.bill()) {
        event->accept();
        return;
    }
    if (!AskAdmin(QStringLiteral("真的要退出吗？"))) {
        event->ignore();
        return;
    }
    const TillLogin &who = m_dm.login();
    // A logout error is shown, but closing goes on.
    guarded([&] { m_dm.skcConn().call(QStringLiteral("ClientLogOut"), { who.shopCode, who.clientAddress }); });
    m_receipt.close();
    // The model views the bill's dataset, so it is deleted before the bill is released.
    delete m_model;
    m_model = nullptr;
    m_dm.releaseBill();
    event->accept();
}

bool TFrontPayForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        // A widget carrying this property passes its mouse release on to the payment button it
        // names; the event is eaten even when the value is not a radio button.
        const QVariant button = watched->property("leafPaymentButton");
        if (button.isValid()) {
            if (auto *radio = qobject_cast<QRadioButton *>(button.value<QObject *>()))
                guarded([this, radio] { choosePayment(radio); });
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonDblClick && watched == m_quick) {
        guarded([this] { goodsPickerAction(); });
        return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick && watched == m_memberNo) {
        guarded([this] { pickMember(); });
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        auto *widget = qobject_cast<QWidget *>(watched);
        // These keys apply only to widgets inside this window, not to the dialogs it opens.
        if (widget && widget->window() == this && widget->isWidgetType()) {
            if (key->text() == QLatin1String("*")) {
                m_quick->setFocus();
                return true;
            }
            if (key->key() == Qt::Key_F1) {
                // F1 opens the help file FrontHel.chm, which sits beside the executable.
                QDesktopServices::openUrl(QUrl::fromLocalFile(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("FrontHel.chm"))));
                return true;
            }
        }
        if (watched == m_received) {
            const QString text = key->text();
            // The received box takes only digits, a point, editing and Enter keys, and keys that
            // type no text, such as the arrows.
            const bool allowed = text.isEmpty() || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete
                || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || (text.size() == 1 && (text[0].isDigit() || text[0] == u'.'));
            if (!allowed)
                return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace leaf::till
