/*
 * A dialog for cancelling sales. It has tool buttons, three optional filters, a grid of bills with
 * a count and sum footer, and a grid of the chosen bill's lines, both read from the
 * BillCancelModel it owns. On first show it lists the three most recent bills; clicking a bill
 * loads its lines. Cancelling asks for confirmation, then for a supervisor's name and password.
 * The model checks these, and the merged right string must start with '1' before the model cancels
 * the bill. Each model call runs through guarded.
 */
#include "TDelBillForm.h"

#include "TDelBillQueryForm.h"
#include "common/CheckCode.h"
#include "common/Messages.h"
#include "connection/DmCon.h"
#include "connection/TillMessages.h"
#include "dataset/DataSetModel.h"
#include "members/FooterGrid.h"
#include "members/Guarded.h"
#include "members/TillWidgets.h"
#include "ui/DialogService.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace leaf::till {

namespace {

// Puts a widget in a titled group box. The box is parented, so Qt deletes it with the dialog.
QWidget *titled(const QString &title, QWidget *content, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(content);
    return box;
}

} // namespace

TDelBillForm::TDelBillForm(RemoteConnection &connection, const TillLogin &login, QWidget *parent)
    : QDialog(parent)
    , m_model(connection, login)
{
    buildUi();
}

void TDelBillForm::run(TdmCon &dm, QWidget *parent)
{
    // Shown modally from the stack, using the login and skcConn connection of the data module.
    TDelBillForm form(dm.skcConn(), dm.login(), parent);
    ui::execDialog(form);
}

void TDelBillForm::buildUi()
{
    setObjectName(QStringLiteral("TDelBillForm"));
    setWindowTitle(QStringLiteral("销单"));
    resize(900, 640);
    auto *layout = new QVBoxLayout(this);

    auto *tools = new QHBoxLayout;
    QPushButton *queryButton = commandButton(QStringLiteral("查  询"), "btnQuery", this);
    QPushButton *cancelButton = commandButton(QStringLiteral("消  单"), "btnCancelBill", this);
    QPushButton *closeButton = commandButton(QStringLiteral("关  闭 "), "btnClose", this);
    for (QPushButton *b : { queryButton, cancelButton, closeButton })
        tools->addWidget(b);
    tools->addStretch();
    layout->addLayout(tools);

    auto *filters = new QHBoxLayout;
    m_byNo = new QCheckBox(QStringLiteral("销售单号："), this);
    m_byNo->setObjectName(QStringLiteral("chkBillNo"));
    m_billNo = new QLineEdit(this);
    m_billNo->setObjectName(QStringLiteral("edtBillNo"));
    m_byFrom = new QCheckBox(QStringLiteral("起始日期："), this);
    m_byFrom->setObjectName(QStringLiteral("chkBeginDate"));
    m_from = new QDateEdit(this);
    m_from->setObjectName(QStringLiteral("dtpBeginDate"));
    m_byTo = new QCheckBox(QStringLiteral("结束日期："), this);
    m_byTo->setObjectName(QStringLiteral("chkEndDate"));
    m_to = new QDateEdit(this);
    m_to->setObjectName(QStringLiteral("dtpEndDate"));
    for (QDateEdit *d : { m_from, m_to }) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    // Each editor starts disabled and is enabled only while its check box is ticked; query reads
    // only checked filters.
    for (auto [check, editor] : { std::pair<QCheckBox *, QWidget *>{ m_byNo, m_billNo },
                                  std::pair<QCheckBox *, QWidget *>{ m_byFrom, m_from },
                                  std::pair<QCheckBox *, QWidget *>{ m_byTo, m_to } }) {
        editor->setEnabled(false);
        connect(check, &QCheckBox::toggled, editor, &QWidget::setEnabled);
        filters->addWidget(check);
        filters->addWidget(editor);
    }
    filters->addStretch();
    layout->addLayout(filters);

    m_billGrid = new FooterGrid(QStringLiteral("dbgBills"), this);
    DataSetModel *bills = m_billGrid->model();
    bills->addColumn(QStringLiteral("BillNo"), QStringLiteral("销售单号"));
    bills->addColumn(QStringLiteral("BillDate"), QStringLiteral("开单日期"), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    bills->addColumn(QStringLiteral("CustomerName"), QStringLiteral("客户名称"));
    bills->addColumn(QStringLiteral("SaleSum"), QStringLiteral("总金额"), QStringLiteral("￥0.00"));
    // The bill grid footer shows the bill count followed by "条记录" and the sum of SaleSum; the line
    // grid shows the sum of StockSum.
    bills->setFooter(QStringLiteral("BillNo"), FooterKind::Count);
    bills->setFooter(QStringLiteral("BillDate"), FooterKind::Text, QStringLiteral("条记录"));
    bills->setFooter(QStringLiteral("CustomerName"), FooterKind::Text, QStringLiteral("合计："));
    bills->setFooter(QStringLiteral("SaleSum"), FooterKind::Sum, QStringLiteral("￥0.00"));
    m_billGrid->setDataSet(&m_model.bills());
    QTableView *billView = m_billGrid->view();
    // The context menu runs the same cancellation as the toolbar button.
    addPopup(billView, { { QStringLiteral("消单"), [this] { cancelBill(); } } });
    layout->addWidget(titled(QStringLiteral("销售单："), m_billGrid, this), 1);

    m_detailGrid = new FooterGrid(QStringLiteral("dbgDetails"), this);
    DataSetModel *details = m_detailGrid->model();
    details->addColumn(QStringLiteral("BarCode"), QStringLiteral("编号"));
    details->addColumn(QStringLiteral("GoodsName"), QStringLiteral("品    名"));
    details->addColumn(QStringLiteral("SortName"), QStringLiteral("商品类别"));
    details->addColumn(QStringLiteral("StockNum"), QStringLiteral("商品数量"), QStringLiteral("0 "));
    details->addColumn(QStringLiteral("UnitName"), QStringLiteral("单  位"));
    details->addColumn(QStringLiteral("PriceNum"), QStringLiteral("商品单价"), QStringLiteral("￥0.00"));
    details->addColumn(QStringLiteral("StockSum"), QStringLiteral("总金额"), QStringLiteral("￥0.00"));
    details->addColumn(QStringLiteral("GoodsExpr"), QStringLiteral("特征"));
    details->setFooter(QStringLiteral("SortName"), FooterKind::Text, QStringLiteral("合计："));
    details->setFooter(QStringLiteral("StockSum"), FooterKind::Sum, QStringLiteral("￥0.00"));
    m_detailGrid->setDataSet(&m_model.details());
    layout->addWidget(titled(QStringLiteral("明细："), m_detailGrid, this), 1);

    connect(queryButton, &QPushButton::clicked, this, &TDelBillForm::query);
    connect(cancelButton, &QPushButton::clicked, this, &TDelBillForm::cancelBill);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(billView, &QTableView::clicked, this, &TDelBillForm::billClicked);
}

void TDelBillForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show sets the default dates and loads the list, so showing the dialog again
    // keeps the cashier's filters and list.
    if (m_shown)
        return;
    m_shown = true;
    // Default range: yesterday to today.
    m_from->setDate(QDate::currentDate().addDays(-1));
    m_to->setDate(QDate::currentDate());
    guarded([this] { m_model.listRecent(); });
}

void TDelBillForm::query()
{
    // Checked only when both bounds are in use; equal dates are allowed.
    if (m_byFrom->isChecked() && m_byTo->isChecked() && m_to->date() < m_from->date()) {
        common::ShowMyInfo(QStringLiteral("开始日期不能大于结束日期！"));
        return;
    }
    CancelFilter filter;
    if (m_byNo->isChecked())
        filter.billNo = m_billNo->text();
    if (m_byFrom->isChecked())
        filter.from = m_from->date();
    if (m_byTo->isChecked())
        filter.to = m_to->date();
    guarded([&] { m_model.query(filter); });
}

void TDelBillForm::billClicked()
{
    // A click on an empty list loads nothing.
    if (m_model.hasBills())
        guarded([this] { m_model.showDetails(); });
}

void TDelBillForm::cancelBill()
{
    const QString billNo = m_model.currentBillNo();
    // An empty number means that no bill is loaded or current.
    if (billNo.isEmpty()) {
        common::ShowMyInfo(QStringLiteral("请先查询销售单据！"));
        return;
    }
    if (!AskAdmin(QStringLiteral("确定对销售单：") + billNo + QStringLiteral("进行销单操作？")))
        return;
    // A second dialog collects the supervisor who authorises the cancellation; closing it aborts.
    TDelBillQueryForm who(this);
    if (ui::execDialog(who) != QDialog::Accepted)
        return;
    const QString name = who.operatorName();
    guarded([&] {
        // Only the check code made from the password is sent; the server compares it without
        // regard to letter case.
        const BillCancelModel::OperatorCheck check = m_model.checkOperator(name, common::MakeCheckCode(who.password()));
        using Kind = BillCancelModel::OperatorCheck::Kind;
        switch (check.kind) {
        case Kind::NotInShop:
            ShowAdminWarning(QStringLiteral("本店无此操作员！"));
            return;
        case Kind::Disabled:
            ShowAdminWarning(QStringLiteral("该操作员已被禁用！"));
            return;
        case Kind::WrongPassword:
            ShowAdminWarning(QStringLiteral("密码错误！"));
            return;
        case Kind::Checked:
            break;
        }
        // The first character of the merged right string decides: '1' allows the cancellation and
        // '0' shows the refusal message.
        if (check.rights.startsWith(u'1')) {
            const BillCancelModel::CancelResult r = m_model.cancelBill(billNo, name);
            // Shows the success text or the model's reason, for example that the bill has a return
            // or no longer exists.
            ShowAdminWarning(r.cancelled ? QStringLiteral("销售单：") + billNo + QStringLiteral("销单成功！") : r.message);
        } else if (check.rights.startsWith(u'0')) {
            ShowAdminWarning(QStringLiteral("对不起，所输操作员不具备销单权限！"));
        }
    });
}

} // namespace leaf::till
