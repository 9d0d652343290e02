/*
 * Builds the tasting-register dialog in code and fills its employee and member lists on the first
 * show. It resolves goods from a typed or picked code through TastingModel and checks the entries
 * before booking a TastingRecord. Enter in the code box runs goodsEntered, and a double-click
 * opens the picker before doing the same. m_goods holds the last goods found, and confirm refuses
 * to book until it is set.
 */
#include "TWastForm.h"

#include "checkout/EntryDialogs.h"
#include "connection/DmCon.h"
#include "connection/TillMessages.h"
#include "members/Guarded.h"
#include "members/TillWidgets.h"
#include "ui/DialogService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <cmath>

namespace leaf::till {

// Only widgets are built here; the remote lists are loaded in showEvent, so constructing the
// dialog makes no queries.
TWastForm::TWastForm(RemoteConnection &connection, const TillLogin &login, QWidget *parent)
    : QDialog(parent)
    , m_model(connection, login)
    , m_conn(connection)
    , m_login(login)
{
    buildUi();
}

void TWastForm::run(TdmCon &dm, QWidget *parent)
{
    TWastForm form(dm.skcConn(), dm.login(), parent);
    ui::execDialog(form);
}

void TWastForm::buildUi()
{
    setObjectName(QStringLiteral("TWastForm"));
    setWindowTitle(QStringLiteral("试泡登记"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);

    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("edtBakcode"));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("edtGoodsName"));
    // Filled only from a goods lookup; with no focus, Tab and focusNextChild pass over it.
    m_name->setReadOnly(true);
    m_name->setFocusPolicy(Qt::NoFocus);
    m_employee = new QComboBox(this);
    m_employee->setObjectName(QStringLiteral("lckEmploee"));
    m_date = new QDateEdit(this);
    m_date->setObjectName(QStringLiteral("dtpDate"));
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_date->setCalendarPopup(true);
    m_time = new QTimeEdit(this);
    m_time->setObjectName(QStringLiteral("dtpTime"));
    m_time->setDisplayFormat(QStringLiteral("hh:mm:ss"));
    auto *when = new QHBoxLayout;
    when->addWidget(m_date);
    when->addWidget(m_time);
    m_quantity = new QDoubleSpinBox(this);
    m_quantity->setObjectName(QStringLiteral("edtNum"));
    m_quantity->setDecimals(2);
    // Negative values can be typed, but confirm refuses any quantity of zero or less.
    m_quantity->setRange(-999999999.99, 999999999.99);
    m_quantity->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_unit = new QComboBox(this);
    m_unit->setObjectName(QStringLiteral("cmbDW"));
    auto *amount = new QHBoxLayout;
    amount->addWidget(m_quantity, 1);
    amount->addWidget(m_unit);
    m_forMember = new QCheckBox(this);
    m_forMember->setObjectName(QStringLiteral("chkCustomer"));
    m_member = new QComboBox(this);
    m_member->setObjectName(QStringLiteral("cbCustomer"));
    auto *member = new QHBoxLayout;
    member->addWidget(m_member, 1);
    member->addWidget(m_forMember);
    m_remark = new QLineEdit(this);
    m_remark->setObjectName(QStringLiteral("edtReMark"));

    form->addRow(QStringLiteral("茶叶编号："), m_code);
    form->addRow(QStringLiteral("茶叶名称："), m_name);
    form->addRow(QStringLiteral("试 泡 人："), m_employee);
    form->addRow(QStringLiteral("试泡时间："), when);
    form->addRow(QStringLiteral("试泡数量："), amount);
    form->addRow(QStringLiteral("会    员："), member);
    form->addRow(QStringLiteral("备    注："), m_remark);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = commandButton(QStringLiteral("确定"), "btnOk", this);
    m_close = commandButton(QStringLiteral("关闭"), "btnClose", this);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);

    connect(m_code, &QLineEdit::returnPressed, this, &TWastForm::goodsEntered);
    // The member list is enabled only while the box is checked; showEvent starts it disabled to
    // match the unchecked box.
    connect(m_forMember, &QCheckBox::toggled, m_member, &QWidget::setEnabled);
    connect(m_ok, &QPushButton::clicked, this, &TWastForm::confirm);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    // Double-clicks on the code box, and Enter in the employee list and remark box, are handled in
    // eventFilter.
    m_code->installEventFilter(this);
    m_employee->installEventFilter(this);
    m_remark->installEventFilter(this);
}

void TWastForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Show events come again whenever the dialog is re-shown, so dates and lists are loaded only
    // the first time.
    if (m_shown)
        return;
    m_shown = true;
    m_date->setDate(QDate::currentDate());
    m_time->setTime(QTime::currentTime());
    m_member->clear();
    // Index 0 "-" means no member; confirm never takes a customer from index 0.
    m_member->addItem(QStringLiteral("-"));
    guarded([this] {
        m_employee->clear();
        for (const Employee &e : m_model.employees())
            m_employee->addItem(e.name, e.id);
        // No employee is preselected, so confirm refuses until one is chosen.
        m_employee->setCurrentIndex(-1);
        for (const Employee &m : m_model.members())
            m_member->addItem(m.name, m.id);
    });
    // These run after the guarded block, so the member list is reset to "-" and disabled even if
    // loading failed.
    m_member->setCurrentIndex(0);
    m_member->setEnabled(false);
    m_code->setFocus();
}

bool TWastForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_code && event->type() == QEvent::MouseButtonDblClick) {
        pickGoods();
        // Returning true consumes the double-click, so the line edit never handles it itself.
        return true;
    }
    if ((watched == m_employee || watched == m_remark) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter acts like Tab here, and consuming it keeps the widget from acting on the key.
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TWastForm::goodsEntered()
{
    const QString code = m_code->text().trimmed();
    // A blank code does nothing and leaves any goods found earlier in place.
    if (code.isEmpty())
        return;
    guarded([&] {
        std::optional<TastingGoods> found = m_model.findGoods(code);
        if (!found) {
            ShowAdminWarning(QStringLiteral("没有找到此茶叶！"));
            m_code->setFocus();
            return;
        }
        m_goods = std::move(found);
        m_name->setText(m_goods->goodsName);
        m_employee->setFocus();
        // Each newly found goods starts at quantity 1.
        m_quantity->setValue(1);
        m_unit->clear();
        for (const TastingGoods::Unit &u : m_goods->units)
            m_unit->addItem(u.name);
        // The unit chosen in the goods picker, else the unit of the row
        // the code found: a record always names a unit the shop keeps.
        int chosen = m_unit->findText(m_pickedUnit);
        if (chosen < 0)
            chosen = m_unit->findText(m_goods->foundUnit);
        // If neither unit is in the list, the index is -1 and the unit text is empty. book then
        // finds no such unit and returns empty, so confirm reports failure.
        m_unit->setCurrentIndex(chosen);
    });
}

void TWastForm::pickGoods()
{
    const std::optional<entry::GoodsChoice> choice = entry::pickGoods(m_conn, m_login.shopCode, this);
    if (choice) {
        m_code->setText(choice->barCode);
        m_pickedUnit = choice->unitName;
    }
    // Runs even when the picker returns nothing, re-looking up whatever code is already in the
    // box.
    goodsEntered();
}

void TWastForm::refuse(const QString &text, QWidget *focus)
{
    ShowAdminWarning(text);
    // Returns void, so confirm can warn, move focus and stop in one `return refuse(...)`
    // statement.
    focus->setFocus();
}

void TWastForm::confirm()
{
    if (!m_goods)
        return refuse(QStringLiteral("请输入茶叶编号！"), m_code);
    if (m_employee->currentIndex() < 0)
        return refuse(QStringLiteral("请输入试泡人！"), m_employee);
    const double quantity = m_quantity->value();
    if (quantity <= 0)
        return refuse(QStringLiteral("请输入耗损量！"), m_quantity);
    // Index 0 is the first unit in database order, and a quantity in it must be whole: 2.00
    // passes, 1.50 is refused.
    if (m_unit->currentIndex() == 0 && quantity != std::floor(quantity))
        return refuse(QStringLiteral("输入耗损泡数必须是整数！"), m_quantity);

    TastingRecord r;
    r.employeeId = m_employee->currentData().toString();
    // The record time comes from the two editors, which showEvent set to the time of first
    // showing, not the time of booking.
    r.when = QDateTime(m_date->date(), m_time->time());
    r.quantity = quantity;
    r.unit = m_unit->currentText();
    // A customer is stored only when the box is checked and a real member, index above 0, is
    // chosen; otherwise it stays empty.
    if (m_forMember->isChecked() && m_member->currentIndex() > 0)
        r.customerId = m_member->currentData().toString();
    r.remark = m_remark->text();
    // book returns the bill number booked, or empty when nothing was written.
    if (!m_model.book(*m_goods, r).isEmpty()) {
        ShowAdminWarning(QStringLiteral("保存成功！"));
        m_code->setFocus();
    } else {
        ShowAdminWarning(QStringLiteral("保存失败！"));
    }
    // Reached after either outcome, so the dialog closes after every booking attempt that passes
    // the checks.
    accept();
}

} // namespace leaf::till
