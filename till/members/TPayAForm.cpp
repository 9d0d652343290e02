/*
 * Builds the charge-account window: a toolbar, two optional filters, and two footer grids over the
 * model's member and bill data sets, stacked in a vertical splitter. A query fills the member
 * list, a click on a member row asks the model for bills, a payment opens TPayMonForm over the
 * current member row, and settling checks the current bill against that member's returned money
 * before asking the model. Each action reports an Error or refusal through the shared message
 * boxes, so nothing escapes to the caller.
 */
#include "TPayAForm.h"

#include "FooterGrid.h"
#include "TPayMonForm.h"
#include "TillLog.h"
#include "TillWidgets.h"
#include "common/Messages.h"
#include "connection/DmCon.h"
#include "dataset/DataSetModel.h"
#include "dataset/FieldValue.h"
#include "error/Error.h"
#include "ui/DialogService.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace leaf::till {

TPayAForm::TPayAForm(RemoteConnection &connection, const TillLogin &login, QWidget *parent)
    : QDialog(parent)
    , m_model(connection, login)
{
    setObjectName(QStringLiteral("TPayAForm"));
    setWindowTitle(QStringLiteral("记帐还账"));
    resize(900, 600);
    auto *layout = new QVBoxLayout(this);

    auto *tools = new QHBoxLayout;
    QPushButton *queryButton = commandButton(QStringLiteral("查  询"), "btnQuery", this);
    QPushButton *payButton = commandButton(QStringLiteral("收  款"), "btnPay", this);
    QPushButton *settleButton = commandButton(QStringLiteral("结  算"), "btnSettle", this);
    QPushButton *closeButton = commandButton(QStringLiteral("关  闭 "), "btnClose", this);
    for (QPushButton *b : { queryButton, payButton, settleButton, closeButton })
        tools->addWidget(b);
    tools->addStretch();
    layout->addLayout(tools);

    auto *filters = new QHBoxLayout;
    m_byName = new QCheckBox(QStringLiteral("记帐姓名："), this);
    m_byName->setObjectName(QStringLiteral("chkName"));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("edtName"));
    m_byId = new QCheckBox(QStringLiteral("客户编号："), this);
    m_byId->setObjectName(QStringLiteral("chkCustomerId"));
    m_id = new QLineEdit(this);
    m_id->setObjectName(QStringLiteral("edtCustomerId"));
    // Each filter box starts disabled and is enabled only while its check box is ticked; query()
    // goes by the check box, not by whether the box holds text.
    for (auto [check, box] : { std::pair{ m_byName, m_name }, std::pair{ m_byId, m_id } }) {
        box->setEnabled(false);
        connect(check, &QCheckBox::toggled, box, &QWidget::setEnabled);
        filters->addWidget(check);
        filters->addWidget(box);
    }
    filters->addStretch();
    layout->addLayout(filters);

    m_memberGrid = new FooterGrid(QStringLiteral("dbgCustomer"), this);
    DataSetModel *members = m_memberGrid->model();
    members->addColumn(QStringLiteral("CustomerID"), QStringLiteral("客户编号"));
    members->addColumn(QStringLiteral("CustomerName"), QStringLiteral("客户姓名"));
    // The third argument is the display format, so the three money columns show as currency with
    // two decimals.
    members->addColumn(QStringLiteral("NoPayMoney"), QStringLiteral("应收金额"), QStringLiteral("￥0.00"));
    members->addColumn(QStringLiteral("ReturnMoney"), QStringLiteral("已收金额"), QStringLiteral("￥0.00"));
    members->addColumn(QStringLiteral("OweMoney"), QStringLiteral("未收金额"), QStringLiteral("￥0.00"));
    members->addColumn(QStringLiteral("ShopName"), QStringLiteral("分店名称"));
    // The footer row shows "合计：" under the name column and the sums of the three money columns
    // under them.
    members->setFooter(QStringLiteral("CustomerName"), FooterKind::Text, QStringLiteral("合计："));
    for (const char *f : { "NoPayMoney", "ReturnMoney", "OweMoney" })
        members->setFooter(QString::fromLatin1(f), FooterKind::Sum, QStringLiteral("￥0.00"));
    // The grid is bound to the model's own data set by pointer, not to a copy.
    m_memberGrid->setDataSet(&m_model.members());

    m_billGrid = new FooterGrid(QStringLiteral("dbgBill"), this);
    DataSetModel *bills = m_billGrid->model();
    bills->addColumn(QStringLiteral("BillNo"), QStringLiteral("销售单号"));
    bills->addColumn(QStringLiteral("BillDate"), QStringLiteral("开单日期"), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    bills->addColumn(QStringLiteral("SaleSum"), QStringLiteral("记帐金额"), QStringLiteral("￥0.00"));
    bills->setFooter(QStringLiteral("BillDate"), FooterKind::Text, QStringLiteral("合计："));
    bills->setFooter(QStringLiteral("SaleSum"), FooterKind::Sum, QStringLiteral("￥0.00"));
    m_billGrid->setDataSet(&m_model.bills());

    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(m_memberGrid);
    split->addWidget(m_billGrid);
    layout->addWidget(split, 1);

    connect(queryButton, &QPushButton::clicked, this, &TPayAForm::query);
    connect(payButton, &QPushButton::clicked, this, &TPayAForm::takePayment);
    connect(settleButton, &QPushButton::clicked, this, &TPayAForm::settleBill);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    // Only the fact of a click matters; memberClicked() ignores which cell was clicked.
    connect(m_memberGrid->view(), &QTableView::clicked, this, &TPayAForm::memberClicked);
    // The popup entries call the same slots as the toolbar buttons, so their checks apply
    // whichever way an action is started.
    addPopup(m_memberGrid->view(), { { QStringLiteral("收款"), [this] { takePayment(); } } });
    addPopup(m_billGrid->view(), { { QStringLiteral("结算"), [this] { settleBill(); } } });
}

// The form lives on the stack over the connection and login of dm, and is destroyed once the modal
// dialog returns.
void TPayAForm::run(TdmCon &dm, QWidget *parent)
{
    TPayAForm form(dm.skcConn(), dm.login(), parent);
    ui::execDialog(form);
}

void TPayAForm::query()
{
    // An unchecked filter passes nullopt, while a checked box with no text passes an empty string,
    // so the model can tell the two apart.
    const std::optional<QString> name = m_byName->isChecked() ? std::optional(m_name->text()) : std::nullopt;
    const std::optional<QString> id = m_byId->isChecked() ? std::optional(m_id->text()) : std::nullopt;
    try {
        m_model.queryMembers(name, id);
    } catch (const Error &e) {
        qCWarning(lcTill).noquote() << "charge accounts not read:" << e.message();
        common::ShowMyError(QStringLiteral("查询失败！"));
    }
}

void TPayAForm::memberClicked()
{
    // With no members loaded a click does nothing and nothing is read.
    if (!m_model.hasMembers())
        return;
    try {
        m_model.queryBills();
    } catch (const Error &e) {
        qCWarning(lcTill).noquote() << "bills on account not read:" << e.message();
        common::ShowMyError(QStringLiteral("查询明细失败！"));
    }
}

void TPayAForm::takePayment()
{
    // A payment needs a current member row, so the list must have been queried first.
    if (!m_model.hasMembers()) {
        common::ShowMyError(QStringLiteral("请先查询客户！"));
        return;
    }
    ClientDataSet &m = m_model.members();
    // The current member row supplies the id, name and owed amount; the owed amount becomes the
    // payment cap, so with 120.00 owed a payment of 150.00 is refused. The dialog gets the model
    // itself, so the booking goes through the same model.
    TPayMonForm pay(m_model, fieldvalue::toText(m.fieldValue(QStringLiteral("CustomerID"))),
                    fieldvalue::toText(m.fieldValue(QStringLiteral("CustomerName"))),
                    m.fieldByName(QStringLiteral("OweMoney")).asMoney(), this);
    ui::execDialog(pay);
}

void TPayAForm::settleBill()
{
    if (!m_model.hasBills()) {
        common::ShowMyError(QStringLiteral("未选中欠款单！"));
        return;
    }
    ClientDataSet &b = m_model.bills();
    const QString billNo = fieldvalue::toText(b.fieldValue(QStringLiteral("BillNo")));
    // A bill is settled only if its amount does not exceed the money returned by the member whose
    // bills are shown: a bill of 80.00 against 50.00 returned is refused, while 80.00 against
    // 80.00 passes because only a strictly greater amount refuses.
    if (b.fieldByName(QStringLiteral("SaleSum")).asMoney() > m_model.returnMoneyOf(m_model.billsMember())) {
        common::ShowMyError(QStringLiteral("对不起！还款金额不足，不能结算此单！"));
        return;
    }
    // Any answer but Yes cancels without touching the model.
    if (common::ShowMyYesNo(QStringLiteral("确定结算记帐单：") + billNo + QStringLiteral("？")) != QMessageBox::Yes)
        return;
    if (m_model.settleCurrentBill())
        common::ShowMyInfo(QStringLiteral("结算成功！"));
    else
        common::ShowMyError(QStringLiteral("结算失败！"));
}

} // namespace leaf::till
