/*
 * Builds the goods picker dialog around one ClientDataSet read through the caller's RemoteData and
 * shown by a read-only DataSetModel in a FrozenColumnsGrid beside the goods-sort tree. The tree is
 * filled in the constructor. Listings start from a tree click, from the OK button or, if
 * configured, from the first show. Each path builds a GoodsListing for the shop and hands its
 * SqlStatement to list, which reopens the dataset and reports failures. A double click or Enter in
 * the grid accepts the dialog, and pick then reads the current row.
 */
#include "GoodsPicker.h"

#include "FrozenColumnsGrid.h"
#include "GoodsSortTreeItems.h"
#include "common/CommonLog.h"
#include "common/Messages.h"
#include "dataset/DataSetModel.h"
#include "remote/RemoteData.h"
#include "ui/DialogService.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace leaf::common {

namespace {

// Sets the object name and hands the widget back, so creation and naming fit in one expression.
template <typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A condition's check box enables its fields and, when checked, puts the
// focus into the first of them.
void bindCheck(QCheckBox *check, const QList<QWidget *> &fields)
{
    for (QWidget *field : fields)
        field->setEnabled(false);
    // The list is captured by value; the box is the context object, so the connection ends with
    // it.
    QObject::connect(check, &QCheckBox::toggled, check, [fields](bool on) {
        for (QWidget *field : fields)
            field->setEnabled(on);
        if (on)
            fields.first()->setFocus();
    });
}

QDoubleSpinBox *priceBox(const char *name)
{
    auto *box = named(new QDoubleSpinBox, name);
    box->setDecimals(2);
    box->setRange(0, 99999999.99);
    return box;
}

QDateEdit *dateBox(const char *name)
{
    // Both date fields start at today.
    auto *box = named(new QDateEdit(QDate::currentDate()), name);
    box->setCalendarPopup(true);
    box->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return box;
}

} // namespace

GoodsPicker::GoodsPicker(RemoteData &remote, const QString &shopCode, const GoodsPickerConfig &config, QWidget *parent)
    : QDialog(parent)
    , m_remote(remote)
    , m_shopCode(shopCode)
    , m_config(config)
{
    setObjectName(QStringLiteral("TCommonQryForm"));
    setWindowTitle(m_config.title);
    setSizeGripEnabled(true);

    m_goods.setRemoteServer(&m_remote);
    m_goods.setProviderName(m_config.provider);
    m_model = new DataSetModel(&m_goods, this);
    // Columns appear in the config's order, and the first frozenColumns of them stay in place;
    // with the office columns and 4, those are BarCode, GoodsName, Stocks and UnitName.
    m_model->setReadOnly(true);
    for (const GoodsColumn &c : m_config.columns)
        m_model->addColumn(c.field, c.title, c.format);

    m_tree = named(new QTreeWidget, "tvSort");
    m_tree->setHeaderHidden(true);
    // Only mouse clicks list; moving through the tree with the keys lists nothing.
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { listNode(item); });

    m_grid = named(new FrozenColumnsGrid, "goodsGrid");
    m_grid->setModel(m_model);
    m_grid->setFrozenColumns(m_config.frozenColumns);
    connect(m_grid, &FrozenColumnsGrid::chosen, this, &QDialog::accept);
    connect(m_grid, &FrozenColumnsGrid::titleClicked, this, &GoodsPicker::titleClicked);

    auto *splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(m_tree);
    splitter->addWidget(m_grid);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({ 220, 680 });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildConditions());
    layout->addWidget(splitter, 1);
    resize(920, 580);

    // The tree is read before the dialog is shown, so its errors appear as message boxes during
    // construction.
    loadTree();
}

GoodsPicker::~GoodsPicker()
{
    // The views go before the dataset they show.
    delete m_grid;
    // The model is a child of the dialog, but children are deleted by the QObject base destructor,
    // which runs after the m_goods member is gone; deleting here first keeps the model from
    // outliving its dataset.
    delete m_model;
}

QWidget *GoodsPicker::buildConditions()
{
    auto *box = new QGroupBox;
    auto *grid = new QGridLayout(box);
    m_chkBarCode = named(new QCheckBox(QStringLiteral("商品编号：")), "chkBarCode");
    m_edtBarCode = named(new QLineEdit, "edtBarCode");
    m_chkGoodsName = named(new QCheckBox(QStringLiteral("商品名称：")), "chkGoodsName");
    m_edtGoodsName = named(new QLineEdit, "edtGoodsName");
    m_chkGoodsExpr = named(new QCheckBox(QStringLiteral("商品特征：")), "chkGoodsExpr");
    m_edtGoodsExpr = named(new QLineEdit, "edtGoodsExpr");
    m_chkSaleCode = named(new QCheckBox(QStringLiteral("销售编号：")), "chkSaleCode");
    m_edtSaleCode = named(new QLineEdit, "edtSaleCode");
    m_chkPrice = named(new QCheckBox(QStringLiteral("销 售 价：")), "chkPrice");
    m_edtPriceFrom = priceBox("edtPriceFrom");
    m_edtPriceTo = priceBox("edtPriceTo");
    m_chkDate = named(new QCheckBox(QStringLiteral("进货时间：")), "chkDate");
    m_dtpFrom = dateBox("dtpFrom");
    m_dtpTo = dateBox("dtpTo");

    for (QLineEdit *edit : { m_edtBarCode, m_edtGoodsName, m_edtGoodsExpr, m_edtSaleCode })
        edit->setMinimumWidth(120);
    bindCheck(m_chkBarCode, { m_edtBarCode });
    bindCheck(m_chkGoodsName, { m_edtGoodsName });
    bindCheck(m_chkGoodsExpr, { m_edtGoodsExpr });
    bindCheck(m_chkSaleCode, { m_edtSaleCode });
    bindCheck(m_chkPrice, { m_edtPriceFrom, m_edtPriceTo });
    bindCheck(m_chkDate, { m_dtpFrom, m_dtpTo });

    // Puts a from field, a "至" label and a to field in one cell, with the two fields sharing the
    // width.
    const auto range = [](QWidget *from, QWidget *to) {
        auto *w = new QWidget;
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(from, 1);
        h->addWidget(new QLabel(QStringLiteral("至")));
        h->addWidget(to, 1);
        return w;
    };
    grid->addWidget(m_chkBarCode, 0, 0);
    grid->addWidget(m_edtBarCode, 0, 1);
    grid->addWidget(m_chkGoodsName, 0, 2);
    grid->addWidget(m_edtGoodsName, 0, 3);
    grid->addWidget(m_chkGoodsExpr, 0, 4);
    grid->addWidget(m_edtGoodsExpr, 0, 5);
    grid->addWidget(m_chkSaleCode, 1, 0);
    grid->addWidget(m_edtSaleCode, 1, 1);
    grid->addWidget(m_chkPrice, 1, 2);
    grid->addWidget(range(m_edtPriceFrom, m_edtPriceTo), 1, 3);
    grid->addWidget(m_chkDate, 1, 4);
    grid->addWidget(range(m_dtpFrom, m_dtpTo), 1, 5);

    auto *ok = named(new QPushButton(QStringLiteral("确定")), "btnOk");
    auto *close = named(new QPushButton(QStringLiteral("关闭")), "btnClose");
    // Enter in a condition field triggers OK, which lists; the grid consumes its own Enter, so
    // there it picks instead.
    ok->setDefault(true);
    close->setAutoDefault(false);
    // OK lists and leaves the dialog open; only the grid closes it with Accepted.
    connect(ok, &QPushButton::clicked, this, &GoodsPicker::listByConditions);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    grid->addWidget(ok, 0, 6);
    grid->addWidget(close, 1, 6);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setColumnStretch(5, 1);
    return box;
}

void GoodsPicker::loadTree()
{
    QList<GoodsSortNode> sorts;
    try {
        sorts = loadGoodsSortTree(m_remote);
    } catch (const RemoteError &e) {
        qCWarning(lcCommon) << "goods sorts not read:" << e.message();
        ShowMyError(e.message());
        return;
    }
    if (sorts.isEmpty()) {
        ShowMyInfo(QStringLiteral("没有商品信息！"));
        return;
    }
    fillGoodsSortTree(m_tree, sorts);
}

std::optional<GoodsPick> GoodsPicker::pick(RemoteData &remote, const QString &shopCode, const GoodsPickerConfig &config,
                                           QWidget *parent)
{
    GoodsPicker picker(remote, shopCode, config, parent);
    if (ui::execDialog(picker) != QDialog::Accepted)
        return std::nullopt;
    return picker.currentPick();
}

std::optional<GoodsPick> GoodsPicker::currentPick() const
{
    // Returns nothing when the dataset is closed, as before any listing, or when it has no current
    // record (recNo not above 0).
    if (!m_goods.isActive() || m_goods.recNo() <= 0)
        return std::nullopt;
    const auto text = [this](const char *field) { return m_goods.fieldValue(QString::fromLatin1(field)).toString().trimmed(); };
    return GoodsPick{ text("BarCode"), text("GoodsID"), text("UnitName") };
}

GoodsListing GoodsPicker::listing() const
{
    GoodsListing l(m_shopCode);
    l.newestFirst(m_config.newestFirst);
    return l;
}

bool GoodsPicker::failed(const QString &message)
{
    qCWarning(lcCommon) << "goods not listed:" << message;
    ShowMyError(message);
    return false;
}

bool GoodsPicker::list(const SqlStatement &statement)
{
    try {
        // The dataset is closed before the command and parameters change, then reopened with them.
        m_goods.close();
        m_goods.setCommandText(statement.sql);
        m_goods.setParams(statement.params);
        m_goods.open();
        return true;
    } catch (const RemoteError &e) {
        return failed(e.message());
    } catch (const DataSetError &e) {
        return failed(e.message());
    }
}

void GoodsPicker::listNode(QTreeWidgetItem *item)
{
    // The root lists nothing when rootListsAll is off; any other node lists the scope that
    // goodsScopeOf gives it.
    if (!item || (isGoodsTreeRoot(item) && !m_config.rootListsAll))
        return;
    list(listing().scope(goodsScopeOf(item)).statement());
}

void GoodsPicker::listByConditions()
{
    // The date order is checked only when the date condition is on; an end day before the start
    // day is refused, and focus goes to the start field.
    if (m_chkDate->isChecked() && m_dtpTo->date() < m_dtpFrom->date()) {
        ShowMyInfo(QStringLiteral("进货起始日期不能大于结束日期！"));
        m_dtpFrom->setFocus();
        return;
    }
    GoodsFilter f;
    f.codeMatch = m_config.codeMatch;
    // A checked box yields its trimmed text even when empty, so an empty but checked field still
    // filters (e.g. BarCode = '' under Equals).
    const auto text = [](QCheckBox *check, QLineEdit *edit) {
        return check->isChecked() ? std::optional<QString>(edit->text().trimmed()) : std::nullopt;
    };
    f.barCode = text(m_chkBarCode, m_edtBarCode);
    f.goodsName = text(m_chkGoodsName, m_edtGoodsName);
    f.goodsExpr = text(m_chkGoodsExpr, m_edtGoodsExpr);
    f.saleCode = text(m_chkSaleCode, m_edtSaleCode);
    // Both price bounds go in together, each converted with Money::fromDouble.
    if (m_chkPrice->isChecked()) {
        f.priceFrom = Money::fromDouble(m_edtPriceFrom->value());
        f.priceTo = Money::fromDouble(m_edtPriceTo->value());
    }
    if (m_chkDate->isChecked()) {
        f.dateFrom = m_dtpFrom->date();
        f.dateTo = m_dtpTo->date();
    }
    // The not-found note shows only after a successful listing; failures were already reported by
    // failed.
    if (list(listing().filter(f).statement()) && m_goods.isEmpty())
        ShowMyInfo(QStringLiteral("没有你要查找的信息！"));
}

void GoodsPicker::titleClicked(int column)
{
    // Does nothing before any listing is open.
    if (!m_config.sortByTitleClick || !m_goods.isActive())
        return;
    // Ascending first; once sorted by a field list, descending by the column
    // clicked (through a named index), then ascending again.
    m_model->sort(column, m_goods.indexFieldNames().isEmpty() ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void GoodsPicker::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show lists; hiding and showing again keeps the current list.
    if (m_shown)
        return;
    m_shown = true;
    if (m_config.listFinishedTeaOnShow)
        list(listing().finishedTeaOnly().statement());
}

} // namespace leaf::common
