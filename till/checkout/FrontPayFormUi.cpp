// The checkout window's controls and their layout.
#include "FrontPayForm.h"

#include "QuickCommand.h"
#include "common/Strconst.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableView>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace leaf::till {

namespace {

QLineEdit *readOnlyBox(const char *name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::ClickFocus);
    return box;
}

QLabel *clickableLabel(const QString &text, QRadioButton *button, QObject *filter, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(button->objectName() + QStringLiteral("Label"));
    label->setCursor(Qt::PointingHandCursor);
    label->setProperty("leafPaymentButton", QVariant::fromValue(static_cast<QObject *>(button)));
    label->installEventFilter(filter);
    return label;
}

} // namespace

void TFrontPayForm::buildUi()
{
    setObjectName(QStringLiteral("TFrontPayForm"));
    setWindowTitle(common::SClientAhread);

    auto *central = new QWidget(this);
    auto *outer = new QHBoxLayout(central);
    auto *main = new QVBoxLayout;
    outer->addLayout(main, 1);

    main->addWidget(buildHeader());

    m_grid = new QTableView(central);
    m_grid->setObjectName(QStringLiteral("DBGridEh1"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    m_grid->setFocusPolicy(Qt::ClickFocus);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    main->addWidget(m_grid, 1);
    m_footer = new QLabel(central);
    m_footer->setObjectName(QStringLiteral("lblFooter"));
    m_footer->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    main->addWidget(m_footer);

    auto *quickRow = new QHBoxLayout;
    quickRow->addWidget(new QLabel(QStringLiteral("快 捷 框："), central));
    m_quick = new QLineEdit(central);
    m_quick->setObjectName(QStringLiteral("RzEdit7"));
    m_quick->setToolTip(QStringLiteral("输入 4. 查找茶叶"));
    m_quick->setPlaceholderText(QStringLiteral("输入 4. 查找茶叶"));
    QFont big = m_quick->font();
    big.setPointSize(big.pointSize() + 6);
    m_quick->setFont(big);
    m_quick->installEventFilter(this);
    quickRow->addWidget(m_quick, 1);
    m_unit = new QLabel(central);
    m_unit->setObjectName(QStringLiteral("lblUnitName"));
    m_unit->hide();
    quickRow->addWidget(m_unit);
    main->addLayout(quickRow);

    main->addWidget(buildMemberAndMoney());
    main->addWidget(buildPayment());

    m_help = buildHelp();
    outer->addWidget(m_help);
    setCentralWidget(central);

    m_statusOperator = new QLabel(this);
    m_statusShop = new QLabel(this);
    m_statusTime = new QLabel(this);
    statusBar()->addWidget(m_statusOperator, 1);
    statusBar()->addWidget(m_statusShop, 1);
    statusBar()->addWidget(m_statusTime, 1);

    setTabOrder(m_quick, m_memberNo);
    setTabOrder(m_memberNo, m_received);
    setTabOrder(m_received, m_settle);
}

QWidget *TFrontPayForm::buildHeader()
{
    auto *box = new QGroupBox(this);
    auto *row = new QHBoxLayout(box);
    m_edit1 = readOnlyBox("Edit1", box);
    m_edit2 = readOnlyBox("Edit2", box);
    m_edit3 = readOnlyBox("Edit3", box);
    m_edit3->hide();
    m_saleDate = new QDateEdit(box);
    m_saleDate->setObjectName(QStringLiteral("dtpSailDate"));
    m_saleDate->setCalendarPopup(true);
    m_saleDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_saleTime = new QTimeEdit(box);
    m_saleTime->setObjectName(QStringLiteral("dtpSailTime"));
    m_saleTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    row->addWidget(new QLabel(QStringLiteral("单据编号："), box));
    row->addWidget(m_edit1, 2);
    row->addWidget(new QLabel(QStringLiteral("收 款 人："), box));
    row->addWidget(m_edit2, 1);
    row->addWidget(new QLabel(QStringLiteral("收款日期："), box));
    row->addWidget(m_saleDate);
    row->addWidget(m_saleTime);
    row->addWidget(m_edit3);
    return box;
}

QWidget *TFrontPayForm::buildMemberAndMoney()
{
    auto *box = new QGroupBox(this);
    auto *grid = new QGridLayout(box);
    m_memberNo = new QLineEdit(box);
    m_memberNo->setObjectName(QStringLiteral("RzEdit9"));
    m_memberNo->setToolTip(QStringLiteral("双击查找客户"));
    m_memberNo->installEventFilter(this);
    m_memberName = readOnlyBox("RzEdit1", box);
    m_discount = readOnlyBox("RzEdit2", box);
    grid->addWidget(new QLabel(QStringLiteral("茶友编号："), box), 0, 0);
    grid->addWidget(m_memberNo, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("茶友姓名："), box), 0, 2);
    grid->addWidget(m_memberName, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("折 扣 率："), box), 0, 4);
    grid->addWidget(m_discount, 0, 5);

    m_amountDue = new QLabel(box);
    m_amountDue->setObjectName(QStringLiteral("RzLabel16"));
    QFont big = m_amountDue->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    m_amountDue->setFont(big);
    m_received = new QLineEdit(box);
    m_received->setObjectName(QStringLiteral("RzEdit8"));
    m_received->setFont(big);
    m_received->setContextMenuPolicy(Qt::NoContextMenu);
    m_received->installEventFilter(this);
    m_change = readOnlyBox("CurrencyEdit2", box);
    m_change->setFont(big);
    grid->addWidget(new QLabel(QStringLiteral("本单应收款："), box), 1, 0);
    grid->addWidget(m_amountDue, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("本单实收款："), box), 1, 2);
    grid->addWidget(m_received, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("应  找  零："), box), 1, 4);
    grid->addWidget(m_change, 1, 5);
    return box;
}

QWidget *TFrontPayForm::buildPayment()
{
    auto *box = new QGroupBox(this);
    auto *row = new QHBoxLayout(box);
    const auto radio = [&](const char *name) {
        auto *b = new QRadioButton(box);
        b->setObjectName(QString::fromLatin1(name));
        b->setFocusPolicy(Qt::ClickFocus);
        return b;
    };
    m_cash = radio("rbXJ");
    m_card = radio("rbSK");
    m_transfer = radio("rbZZ");
    for (const auto &[button, text] : { std::pair{ m_cash, QStringLiteral("现金") }, std::pair{ m_card, QStringLiteral("刷卡") },
                                        std::pair{ m_transfer, QStringLiteral("转帐") } }) {
        row->addWidget(button);
        row->addWidget(clickableLabel(text, button, this, box));
    }
    m_bank = new QComboBox(box);
    m_bank->setObjectName(QStringLiteral("cmbBank"));
    m_bank->setEditable(false);
    row->addWidget(new QLabel(QStringLiteral("入帐银行："), box));
    row->addWidget(m_bank, 1);

    m_settle = new QPushButton(QStringLiteral("结算本单"), box);
    m_settle->setObjectName(QStringLiteral("RzButton1"));
    m_cancelBill = new QPushButton(QStringLiteral("取消"), box);
    m_cancelBill->setObjectName(QStringLiteral("RzButton2"));
    m_preview = new QPushButton(QStringLiteral("预览收据"), box);
    m_preview->setObjectName(QStringLiteral("RzButton3"));
    for (QPushButton *b : { m_settle, m_cancelBill, m_preview }) {
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    return box;
}

QWidget *TFrontPayForm::buildHelp()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("RzSizePanel1"));
    auto *layout = new QVBoxLayout(panel);
    layout->addWidget(new QLabel(QStringLiteral("快捷键使用帮助："), panel));
    auto *text = new QPlainTextEdit(quickHelpText(), panel);
    text->setReadOnly(true);
    text->setFocusPolicy(Qt::NoFocus);
    QFont mono = text->font();
    mono.setStyleHint(QFont::TypeWriter);
    mono.setFamily(QStringLiteral("monospace"));
    text->setFont(mono);
    layout->addWidget(text, 1);
    panel->setMinimumWidth(180);
    return panel;
}

} // namespace leaf::till
