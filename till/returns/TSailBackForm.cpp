/*
 * Dialog around SaleReturnModel that shows the return, the sale it is taken against, and the line
 * grid bound directly to the model's lines. buildUi registers the group boxes in m_groups so
 * setReturnControls can switch them together with the buttons. A return runs startReturn, then
 * findSale, any deleteLine calls, and saveReturn or undoReturn. m_open marks an unsaved return so
 * that reject asks before closing.
 */
#include "TSailBackForm.h"

#include "connection/DmCon.h"
#include "connection/TillMessages.h"
#include "dataset/DataSetModel.h"
#include "members/FooterGrid.h"
#include "members/Guarded.h"
#include "members/TillWidgets.h"
#include "ui/DialogService.h"
#include "ui/MessageService.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace leaf::till {

namespace {

// Used for both the return date and the sale date boxes.
const QString timeFormat = QStringLiteral("yyyy年MM月dd日 hh:mm:ss");

QLineEdit *box(const char *name, bool readOnly, QWidget *parent)
{
    auto *b = new QLineEdit(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setReadOnly(readOnly);
    return b;
}

// Each row takes two grid columns, label then editor, so callers place pairs at columns 0, 2 and
// 4. The label shares the editor's parent.
void addRow(QGridLayout *grid, int row, int column, const QString &label, QWidget *editor)
{
    grid->addWidget(new QLabel(label, editor->parentWidget()), row, column);
    grid->addWidget(editor, row, column + 1);
}

} // namespace

// Starts closed: the groups, save and undo are disabled, while new and exit stay usable.
TSailBackForm::TSailBackForm(RemoteConnection &connection, const TillLogin &login, QWidget *parent)
    : QDialog(parent)
    , m_login(login)
    , m_model(connection, login)
{
    buildUi();
    setReturnControls(false);
}

// The form lives on the stack and is destroyed once execDialog returns.
void TSailBackForm::run(TdmCon &dm, QWidget *parent)
{
    TSailBackForm form(dm.skcConn(), dm.login(), parent);
    ui::execDialog(form);
}

QGroupBox *TSailBackForm::group(const QString &title, const char *name)
{
    // Every group made here is registered in m_groups and is enabled and disabled with the return.
    auto *g = new QGroupBox(title, this);
    g->setObjectName(QString::fromLatin1(name));
    m_groups.append(g);
    return g;
}

void TSailBackForm::buildUi()
{
    setObjectName(QStringLiteral("TSailBackForm"));
    setWindowTitle(QStringLiteral("茶叶退货"));
    resize(900, 640);
    auto *layout = new QVBoxLayout(this);

    auto *tools = new QHBoxLayout;
    m_new = commandButton(QStringLiteral("   新增   "), "btnNew", this);
    m_save = commandButton(QStringLiteral("保存"), "btnSave", this);
    m_undo = commandButton(QStringLiteral("撤销"), "btnUndo", this);
    m_exit = commandButton(QStringLiteral("退出"), "btnExit", this);
    for (QPushButton *b : { m_new, m_save, m_undo, m_exit })
        tools->addWidget(b);
    tools->addStretch();
    layout->addLayout(tools);

    QGroupBox *returnGroup = group(QStringLiteral("退货单"), "gbReturn");
    auto *rg = new QGridLayout(returnGroup);
    m_returnNo = box("edtReturnNo", true, returnGroup);
    m_returnDate = box("edtReturnDate", true, returnGroup);
    m_operator = box("edtOperator", true, returnGroup);
    m_remark = box("edtReMark", false, returnGroup);
    addRow(rg, 0, 0, QStringLiteral("退货单编号:"), m_returnNo);
    addRow(rg, 0, 2, QStringLiteral("退货日期:"), m_returnDate);
    addRow(rg, 1, 0, QStringLiteral("操作员："), m_operator);
    addRow(rg, 1, 2, QStringLiteral("备注："), m_remark);
    layout->addWidget(returnGroup);

    QGroupBox *findGroup = group(QStringLiteral("查询销售单"), "gbFind");
    auto *fg = new QHBoxLayout(findGroup);
    m_saleNo = box("edtSaleBillNo", false, findGroup);
    m_find = commandButton(QStringLiteral("查找"), "btnFind", findGroup);
    m_clear = commandButton(QStringLiteral("清除"), "btnClear", findGroup);
    fg->addWidget(new QLabel(QStringLiteral("销售单编号："), findGroup));
    fg->addWidget(m_saleNo, 1);
    fg->addWidget(m_find);
    fg->addWidget(m_clear);
    layout->addWidget(findGroup);

    QGroupBox *saleGroup = group(QStringLiteral("销售单"), "gbSale");
    auto *sg = new QGridLayout(saleGroup);
    m_saleDate = box("edtSaleDate", true, saleGroup);
    m_customerId = box("edtCustomerId", true, saleGroup);
    m_customerName = box("edtCustomerName", true, saleGroup);
    m_saleMan = box("edtSaleMan", true, saleGroup);
    m_discount = box("edtDiscount", true, saleGroup);
    addRow(sg, 0, 0, QStringLiteral("销售日期："), m_saleDate);
    addRow(sg, 0, 2, QStringLiteral("茶友编号："), m_customerId);
    addRow(sg, 0, 4, QStringLiteral("茶友姓名："), m_customerName);
    addRow(sg, 1, 0, QStringLiteral("销 售 员："), m_saleMan);
    addRow(sg, 1, 2, QStringLiteral("折 扣 率："), m_discount);
    // The unit label sits in column 4, right after the discount editor in column 3.
    sg->addWidget(new QLabel(QStringLiteral("折"), saleGroup), 1, 4);
    layout->addWidget(saleGroup);

    QGroupBox *linesGroup = group(QStringLiteral("退货单明细"), "gbLines");
    auto *lg = new QVBoxLayout(linesGroup);
    m_grid = new FooterGrid(QStringLiteral("dbgLines"), linesGroup);
    DataSetModel *m = m_grid->model();
    using namespace returnline;
    m->addColumn(BarCode, QStringLiteral("编号"));
    m->addColumn(GoodsName, QStringLiteral("茶叶名称"));
    m->addColumn(StockNum, QStringLiteral("数量"));
    m->addColumn(UnitName, QStringLiteral("单位"));
    m->addColumn(Price, QStringLiteral("销售价(折前)"), QStringLiteral("￥0.00"));
    m->addColumn(BSum, QStringLiteral("折后金额"), QStringLiteral("￥0.00"));
    m->addColumn(IsCloseText, QStringLiteral("单据信息"));
    m->addColumn(IsSubJoin, QStringLiteral("附送"));
    m->setFooter(GoodsName, FooterKind::Text, QStringLiteral("金额总计："));
    m->setFooter(BSum, FooterKind::Sum, QStringLiteral("￥0.00"));
    // The grid shows the model's own line list, so rows deleted here are exactly the ones book()
    // no longer writes and total() no longer counts.
    m_grid->setDataSet(&m_model.lines());
    addPopup(m_grid->view(), { { QStringLiteral("删除"), [this] { deleteLine(); } },
                               { QStringLiteral("修改"), {} } });   // lines are returned as sold
    lg->addWidget(m_grid);
    layout->addWidget(linesGroup, 1);

    connect(m_new, &QPushButton::clicked, this, &TSailBackForm::startReturn);
    connect(m_save, &QPushButton::clicked, this, &TSailBackForm::saveReturn);
    connect(m_undo, &QPushButton::clicked, this, &TSailBackForm::undoReturn);
    // Exit goes through the reject override, so an open return asks first.
    connect(m_exit, &QPushButton::clicked, this, &TSailBackForm::reject);
    connect(m_find, &QPushButton::clicked, this, &TSailBackForm::findSale);
    connect(m_saleNo, &QLineEdit::returnPressed, this, &TSailBackForm::findSale);
    connect(m_clear, &QPushButton::clicked, this, &TSailBackForm::clearSaleNo);
}

// New is enabled only while no return is open, save and undo only while one is. The exit button is
// never switched.
void TSailBackForm::setReturnControls(bool open)
{
    m_new->setEnabled(!open);
    m_save->setEnabled(open);
    m_undo->setEnabled(open);
    for (QGroupBox *g : std::as_const(m_groups))
        g->setEnabled(open);
}

// Clears every line edit in the dialog, including the sale number, the remark and the return
// number.
void TSailBackForm::emptyBoxes()
{
    for (QLineEdit *b : findChildren<QLineEdit *>())
        b->clear();
}

void TSailBackForm::startReturn()
{
    emptyBoxes();
    // The model is cleared before start() so that a sale held from an earlier return is forgotten.
    m_model.clear();
    // The number is issued when the return is booked.
    m_operator->setText(m_login.operName);
    m_returnDate->setText(QDateTime::currentDateTime().toString(timeFormat));
    m_open = true;
    m_model.start();
    setReturnControls(true);
    m_saleNo->setFocus();
}

void TSailBackForm::showSale(const ReturnedSale &sale)
{
    m_saleMan->setText(sale.operName);
    m_saleDate->setText(sale.billDate.toString(timeFormat));
    m_customerId->setText(sale.customerId);
    m_customerName->setText(sale.customerName);
    m_discount->setText(QString::number(sale.discount));
}

void TSailBackForm::findSale()
{
    const QString number = m_saleNo->text().trimmed();
    if (number.isEmpty()) {
        ShowAdminWarning(QStringLiteral("请输入销售单号"));
        m_saleNo->setFocus();
        return;
    }
    guarded([&] {
        // On Missing or AlreadyReturned the model keeps any sale found before, so its boxes and
        // lines stay on screen.
        switch (m_model.find(number)) {
        case SaleReturnModel::FindResult::Missing:
            ShowAdminWarning(QStringLiteral("没有此销售单!"));
            return;
        case SaleReturnModel::FindResult::AlreadyReturned:
            ShowAdminWarning(QStringLiteral("该销售单已做过退货处理!"));
            return;
        case SaleReturnModel::FindResult::Found:
            showSale(*m_model.sale());
            break;
        }
    });
    // Focus goes back to the number box after every outcome, including an exception.
    m_saleNo->setFocus();
}

void TSailBackForm::clearSaleNo()
{
    m_saleNo->clear();
}

void TSailBackForm::deleteLine()
{
    ClientDataSet &lines = m_model.lines();
    // Deletes the grid's current record; an empty or closed list is left alone.
    if (lines.isActive() && !lines.isEmpty())
        lines.deleteRecord();
}

void TSailBackForm::saveReturn()
{
    if (m_model.hasLines() && m_model.sale()) {
        // m_open is cleared before the question, and the controls are closed at the end whatever
        // the answer or the result. After a No the model still holds the sale, but only New can be
        // pressed.
        m_open = false;
        if (AskAdmin(QStringLiteral("是否要退货？"))) {
            const SaleReturnModel::BookResult r = m_model.book(m_remark->text());
            using Kind = SaleReturnModel::BookResult::Kind;
            switch (r.kind) {
            case Kind::Booked:
                // returnNo is empty when the booked number could not be read back.
                m_returnNo->setText(r.returnNo);
                ui::messageService().info(SAdminCaption, QStringLiteral("退货成功！"));
                break;
            case Kind::AlreadyReturned:
                ShowAdminWarning(QStringLiteral("该销售单已做过退货处理!"));
                break;
            case Kind::SaleMissing:
                ShowAdminWarning(QStringLiteral("没有此销售单!"));
                break;
            case Kind::Failed:
                ui::messageService().error(SAdminCaption, QStringLiteral("退货失败！"));
                break;
            }
        }
    } else {
        ShowAdminWarning(QStringLiteral("没有退货单！"));
        m_saleNo->clear();
    }
    setReturnControls(false);
}

void TSailBackForm::undoReturn()
{
    if (!AskAdmin(QStringLiteral("真的要撤销吗？")))
        return;
    // Forgets the sale and closes the lines, without asking the database anything.
    m_model.clear();
    m_open = false;
    setReturnControls(false);
    emptyBoxes();
}

void TSailBackForm::reject()
{
    // Asks only while a return is open; otherwise the dialog closes directly.
    if (m_open && !AskAdmin(QStringLiteral("退货单未保存是否要退出")))
        return;
    QDialog::reject();
}

} // namespace leaf::till
