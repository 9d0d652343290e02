/*
 * Shows a read-only grid of goods rows and turns the row the cashier confirms into a GoodsPick.
 * The constructor copies the given packet, adds display text columns derived from the IsProduct
 * and UseFlag codes, and loads it into the form's ClientDataSet. It then binds a read-only
 * DataSetModel with fixed captions and formats to a table view that selects one whole row at a
 * time. The static ask overloads build the form, run it through ui::execDialog and, on acceptance,
 * read the dataset's current record through currentPick; the remote overload first fetches the
 * rows by sale code and stops when that read fails.
 */
#include "TGoodsListForm.h"

#include "EntryQueries.h"
#include "TillDialogsLog.h"
#include "dataset/DataSetModel.h"
#include "goodspicker/GoodsQuery.h"
#include "remote/RemoteData.h"
#include "ui/DialogService.h"
#include "ui/MessageService.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace leaf::till {

namespace {

// Adds a text column computed from a code column when the rows lack it.
void addTextColumn(DataPacket &p, const QString &textColumn, const QString &codeColumn,
                   QString (*text)(const QVariant &))
{
    // A text column the rows already carry is kept as is, so a second one is never added.
    if (p.indexOf(textColumn) >= 0)
        return;
    // When the code column is absent, each row gets a null cell so every row keeps one value per
    // column; e.g. with IsProduct at index 3, a row's new IsProductText cell is goodsKindText
    // applied to that row's value at index 3.
    const int code = p.indexOf(codeColumn);
    p.columns.append({ textColumn, FieldType::Text });
    for (QVariantList &row : p.rows)
        row.append(code >= 0 ? QVariant(text(row.value(code))) : QVariant());
}

} // namespace

TGoodsListForm::TGoodsListForm(const DataPacket &rows, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TGoodsListForm"));
    setWindowTitle(QStringLiteral("商品列表"));
    setSizeGripEnabled(true);

    // A copy, so the columns added below do not change the caller's packet.
    DataPacket shown = rows;
    addTextColumn(shown, QStringLiteral("IsProductText"), QStringLiteral("IsProduct"), &common::goodsKindText);
    addTextColumn(shown, QStringLiteral("UseFlagText"), QStringLiteral("UseFlag"), &common::goodsUseText);
    m_goods.setData(shown);

    m_model = new DataSetModel(&m_goods, this);
    m_model->setReadOnly(true);
    // Each entry is field name, caption and display format, passed to addColumn in that order; the
    // field names are ASCII and the captions UTF-8.
    const char *const columns[][3] = {
        { "BarCode", "商品编号", "" },      { "GoodsName", "商品名称", "" },     { "Stocks", "库存", "0.000" },
        { "UnitName", "单位", "" },         { "SalePrice", "销售价", "￥0.00" }, { "SaleCode", "销售编号", "" },
        { "IsProductText", "是否净茶", "" }, { "UseFlagText", "使用标志", "" },  { "GoodsExpr", "商品特征", "" },
        { "OperDate", "进货日期", "yyyy-MM-dd" },
    };
    for (const auto &c : columns)
        m_model->addColumn(QString::fromLatin1(c[0]), QString::fromUtf8(c[1]), QString::fromUtf8(c[2]));

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("grid"));
    // Editing is off both here and in the model, and rows are selected whole and singly, since the
    // dialog confirms a single row.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_model->attachView(m_grid);
    m_grid->resizeColumnsToContents();
    // A double click accepts with whatever record is current; ask reads that record afterwards.
    connect(m_grid, &QTableView::doubleClicked, this, &QDialog::accept);

    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    // Made the default button, so Enter in the dialog accepts.
    ok->setDefault(true);
    auto *close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    resize(760, 320);
    // Focus starts in the grid so the arrow keys move between rows at once.
    m_grid->setFocus();
}

TGoodsListForm::~TGoodsListForm()
{
    // The grid goes before the dataset it shows.
    delete m_grid;
    // The model is also deleted here while m_goods still exists; left to QObject's child cleanup,
    // it would go only after the member m_goods has been destroyed.
    delete m_model;
}

std::optional<common::GoodsPick> TGoodsListForm::ask(const DataPacket &rows, QWidget *parent)
{
    // A stack object, so the pick must be read before ask returns and the form is destroyed.
    TGoodsListForm form(rows, parent);
    // Any result other than Accepted, including the window being closed, gives nothing.
    if (ui::execDialog(form) != QDialog::Accepted)
        return std::nullopt;
    return form.currentPick();
}

std::optional<common::GoodsPick> TGoodsListForm::ask(RemoteData &remote, const QString &saleCode, QWidget *parent)
{
    DataPacket rows;
    try {
        // Only a RemoteError is caught; when it occurs the list is never shown.
        rows = sameSaleCodeGoods(remote, saleCode);
    } catch (const RemoteError &e) {
        qCWarning(lcTillDialogs) << "goods of a sale code not read:" << e.message();
        ui::messageService().error(QStringLiteral("管理员提示"), e.message());
        return std::nullopt;
    }
    return ask(rows, parent);
}

std::optional<common::GoodsPick> TGoodsListForm::currentPick() const
{
    // No usable record, meaning an inactive dataset or a record number of 0 or less, gives
    // nothing.
    if (!m_goods.isActive() || m_goods.recNo() <= 0)
        return std::nullopt;
    // A field missing from the rows gives an empty string instead of a lookup; present values are
    // trimmed.
    const auto text = [this](const char *field) {
        return m_goods.hasField(QString::fromLatin1(field)) ? m_goods.fieldValue(QString::fromLatin1(field)).toString().trimmed()
                                                            : QString();
    };
    // Positional aggregate initialisation: BarCode, GoodsID and UnitName fill GoodsPick's members
    // in declaration order.
    return common::GoodsPick{ text("BarCode"), text("GoodsID"), text("UnitName") };
}

} // namespace leaf::till
