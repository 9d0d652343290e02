/*
 * Builds the member window as a dialog over a MemberModel: a button bar, a search row, a
 * FooterGrid on the member list and a detail group that both shows and edits a member. setEditing
 * switches between browsing, where moving in the grid refills the detail fields, and editing,
 * where only Save and Undo work. saveMember and deleteMember call the model and, unless a number
 * clash keeps the edit open, end in undoMember to return to browsing. The list is opened on the
 * first show. pick runs the dialog and returns chosen(), set by chooseMember from the choose
 * button, a double-click or Enter in the grid.
 */
#include "TGuestForm.h"

#include "FooterGrid.h"
#include "Guarded.h"
#include "TillWidgets.h"
#include "common/Messages.h"
#include "connection/DmCon.h"
#include "connection/TillLogin.h"
#include "dataset/DataSetModel.h"
#include "ui/DialogService.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace leaf::till {

namespace {

// Stands for no birthday: it is the date editor's minimum, shown blank through its special value
// text, and typedValues maps it back to an invalid date.
const QDate noDate(1900, 1, 1);

QLineEdit *lineBox(const char *name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

} // namespace

TGuestForm::TGuestForm(RemoteConnection &connection, const TillLogin &login, QWidget *parent)
    : QDialog(parent)
    , m_model(connection, login.shopCode)
{
    // setEditing must run after buildUi, since it enables and disables the widgets built there.
    buildUi();
    setEditing(false);
}

TGuestForm::~TGuestForm() = default;

std::optional<QString> TGuestForm::pick(TdmCon &dm, QWidget *parent)
{
    // Takes the connection and login from the data module.
    return pick(dm.skcConn(), dm.login(), parent);
}

std::optional<QString> TGuestForm::pick(RemoteConnection &connection, const TillLogin &login, QWidget *parent)
{
    TGuestForm form(connection, login, parent);
    ui::execDialog(form);
    return form.chosen();
}

void TGuestForm::buildUi()
{
    setObjectName(QStringLiteral("TGuestForm"));
    setWindowTitle(QStringLiteral("会员信息"));
    resize(900, 620);
    auto *layout = new QVBoxLayout(this);

    auto *tools = new QHBoxLayout;
    m_add = commandButton(QStringLiteral("新增"), "btnAdd", this);
    m_edit = commandButton(QStringLiteral("修改"), "btnEdit", this);
    m_delete = commandButton(QStringLiteral("删除"), "btnDelete", this);
    m_save = commandButton(QStringLiteral("保存"), "btnSave", this);
    m_undo = commandButton(QStringLiteral("撤销"), "btnUndo", this);
    m_choose = commandButton(QStringLiteral("选取客户"), "btnChoose", this);
    m_close = commandButton(QStringLiteral("关闭"), "btnClose", this);
    for (QPushButton *b : { m_add, m_edit, m_delete, m_save, m_undo, m_choose, m_close })
        tools->addWidget(b);
    tools->addStretch();
    layout->addLayout(tools);

    auto *search = new QHBoxLayout;
    m_findField = new QComboBox(this);
    m_findField->setObjectName(QStringLiteral("cmbFindField"));
    m_findField->addItems({ QStringLiteral("编号"), QStringLiteral("姓名"), QStringLiteral("电话") });
    // The item order must follow MemberModel::FindBy because findMember casts the index straight
    // to it; Name is preselected.
    m_findField->setCurrentIndex(int(MemberModel::FindBy::Name));
    m_findText = lineBox("edtFind", this);
    m_find = commandButton(QStringLiteral("查找"), "btnFind", this);
    search->addWidget(m_findField);
    search->addWidget(m_findText, 1);
    search->addWidget(m_find);
    layout->addLayout(search);

    auto *grid = new FooterGrid(QStringLiteral("dbgGuest"), this);
    m_grid = grid->view();
    m_gridModel = grid->model();
    const std::pair<const char *, const char *> columns[] = {
        { "CustomerId", "会员编号" }, { "CustomerName", "姓名" }, { "Sex", "性别" },       { "SSN", "身份证号" },
        { "Birthday", "出生年月" },   { "WorkAddr", "工作单位" }, { "HomeAddr", "通信地址" }, { "Zip", "邮编" },
        { "Tel", "固定电话" },        { "HT", "移动电话" },
    };
    // Only Birthday gets a display format; the other columns use the model's default formatting.
    for (const auto &[field, title] : columns)
        m_gridModel->addColumn(QString::fromLatin1(field), QString::fromUtf8(title),
                               qstrcmp(field, "Birthday") == 0 ? QStringLiteral("yyyy-MM-dd") : QString());
    grid->setDataSet(&m_model.members());
    // The filter makes Enter in the grid choose the member instead of going to the table's own key
    // handling.
    m_grid->installEventFilter(this);
    layout->addWidget(grid, 1);

    layout->addWidget(buildDetail());

    connect(m_add, &QPushButton::clicked, this, &TGuestForm::addMember);
    connect(m_edit, &QPushButton::clicked, this, &TGuestForm::editMember);
    connect(m_delete, &QPushButton::clicked, this, &TGuestForm::deleteMember);
    connect(m_save, &QPushButton::clicked, this, &TGuestForm::saveMember);
    connect(m_undo, &QPushButton::clicked, this, &TGuestForm::undoMember);
    connect(m_choose, &QPushButton::clicked, this, &TGuestForm::chooseMember);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_find, &QPushButton::clicked, this, &TGuestForm::findMember);
    connect(m_findText, &QLineEdit::returnPressed, this, &TGuestForm::findMember);
    connect(m_grid, &QTableView::doubleClicked, this, &TGuestForm::chooseMember);
    // While editing, a row change must not overwrite the typed values, so the fields are refreshed
    // only when the detail group is disabled.
    connect(m_gridModel, &DataSetModel::currentRowChanged, this, [this] {
        if (!m_detail->isEnabled())
            showValues(m_model.current());
    });
}

QWidget *TGuestForm::buildDetail()
{
    m_detail = new QGroupBox(QStringLiteral("会员信息："), this);
    m_detail->setObjectName(QStringLiteral("gbGuest"));
    auto *form = new QGridLayout(m_detail);

    m_id = lineBox("edtCustomerId", m_detail);
    m_cardType = new QComboBox(m_detail);
    m_cardType->setObjectName(QStringLiteral("cmbCardType"));
    m_name = lineBox("edtCustomerName", m_detail);
    m_sex = new QComboBox(m_detail);
    m_sex->setObjectName(QStringLiteral("cmbSex"));
    m_sex->addItems({ QStringLiteral("男"), QStringLiteral("女") });
    m_ssn = lineBox("edtSSN", m_detail);
    m_birthday = new QDateEdit(m_detail);
    m_birthday->setObjectName(QStringLiteral("dtpBirthday"));
    m_birthday->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_birthday->setMinimumDate(noDate);
    m_birthday->setSpecialValueText(QStringLiteral(" "));
    m_birthday->setCalendarPopup(true);
    m_workAddr = lineBox("edtWorkAddr", m_detail);
    m_homeAddr = lineBox("edtHomeAddr", m_detail);
    m_zip = lineBox("edtZip", m_detail);
    m_tel = lineBox("edtTel", m_detail);
    m_ht = lineBox("edtHT", m_detail);
    m_email = lineBox("edtEmail", m_detail);
    m_remark = lineBox("edtReMark", m_detail);

    const std::pair<const char *, QWidget *> fields[] = {
        { "会员编号：", m_id },   { "卡 类 型：", m_cardType }, { "姓    名：", m_name },     { "性    别：", m_sex },
        { "身份证号：", m_ssn },  { "出生年月：", m_birthday }, { "工作单位：", m_workAddr }, { "通讯地址：", m_homeAddr },
        { "邮    编：", m_zip },  { "固定电话：", m_tel },      { "移动电话：", m_ht },       { "E_Mail：", m_email },
        { "备    注：", m_remark },
    };
    // Two label-editor pairs per row. Example: i = 5 (birthday) gives row 2, with the label in
    // column 2 and the editor in column 3.
    int i = 0;
    for (const auto &[label, editor] : fields) {
        const int row = i / 2;
        const int column = (i % 2) * 2;
        form->addWidget(new QLabel(QString::fromUtf8(label), m_detail), row, column);
        form->addWidget(editor, row, column + 1);
        ++i;
    }
    return m_detail;
}

void TGuestForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Runs only on the first show; showing the dialog again does not re-read the list.
    if (m_shown)
        return;
    m_shown = true;
    guarded([this] {
        m_model.open();
        m_cardType->clear();
        // The name is displayed and the code kept as item data; showValues and typedValues work
        // with the code.
        for (const CardType &t : m_model.cardTypes())
            m_cardType->addItem(t.name, t.code);
        showValues(m_model.current());
    });
}

bool TGuestForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            chooseMember();
            // Returning true consumes the key, so neither the table nor the dialog's default
            // button handles it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TGuestForm::setEditing(bool editing)
{
    m_detail->setEnabled(editing);
    // The grid is disabled as well, so the current member cannot change in the middle of an edit.
    for (QWidget *w : std::initializer_list<QWidget *>{ m_add, m_edit, m_delete, m_choose, m_find, m_grid })
        w->setEnabled(!editing);
    m_save->setEnabled(editing);
    m_undo->setEnabled(editing);
}

void TGuestForm::showValues(const MemberValues &v)
{
    m_id->setText(v.customerId);
    // An unknown card type code gives index -1 and an empty combo; saveMember then refuses the
    // empty card type. The sex combo behaves the same way.
    m_cardType->setCurrentIndex(m_cardType->findData(v.cardType));
    m_name->setText(v.customerName);
    m_sex->setCurrentIndex(m_sex->findText(v.sex.trimmed()));
    m_ssn->setText(v.ssn);
    // A member without a birthday shows noDate, which appears blank.
    m_birthday->setDate(v.birthday.isValid() ? v.birthday : noDate);
    m_workAddr->setText(v.workAddr);
    m_homeAddr->setText(v.homeAddr);
    m_zip->setText(v.zip);
    m_tel->setText(v.tel);
    m_ht->setText(v.ht);
    m_email->setText(v.email);
    m_remark->setText(v.remark);
}

MemberValues TGuestForm::typedValues() const
{
    MemberValues v;
    v.customerId = m_id->text().trimmed();
    v.cardType = m_cardType->currentData().toString();
    v.customerName = m_name->text().trimmed();
    v.sex = m_sex->currentText();
    v.ssn = m_ssn->text();
    // Leaving the editor at noDate keeps birthday invalid, so the model writes NULL.
    if (m_birthday->date() != noDate)
        v.birthday = m_birthday->date();
    v.workAddr = m_workAddr->text();
    v.homeAddr = m_homeAddr->text();
    v.zip = m_zip->text();
    v.tel = m_tel->text();
    v.ht = m_ht->text();
    v.email = m_email->text();
    v.remark = m_remark->text();
    return v;
}

bool TGuestForm::refuse(const QString &text, QWidget *focus)
{
    common::ShowMyInfo(text);
    // The focus moves to the field that needs correcting.
    focus->setFocus();
    return false;
}

void TGuestForm::addMember()
{
    // Calls open() before adding; if it throws, the error is shown and adding does not start.
    if (!guarded([this] { m_model.open(); }))
        return;
    m_adding = true;
    // Default values clear every field, and the birthday shows blank.
    showValues({});
    setEditing(true);
    m_id->setFocus();
}

void TGuestForm::editMember()
{
    if (m_model.atEnd())
        return;
    m_adding = false;
    showValues(m_model.current());
    setEditing(true);
    m_name->setFocus();
}

void TGuestForm::saveMember()
{
    const MemberValues v = typedValues();
    // Number and name are trimmed in typedValues, so text made only of spaces counts as empty.
    if (v.customerId.isEmpty())
        return void(refuse(QStringLiteral("请输入会员卡号！"), m_id));
    if (v.cardType.isEmpty())
        return void(refuse(QStringLiteral("请选择卡类型！"), m_cardType));
    if (v.customerName.isEmpty())
        return void(refuse(QStringLiteral("请输入会员名称！"), m_name));
    if (m_sex->currentIndex() < 0)
        return void(refuse(QStringLiteral("请选择会员性别！"), m_sex));

    switch (m_model.save(v, m_adding)) {
    case MemberModel::SaveResult::NumberTaken:
        // Returns without undoMember, so the form stays in edit mode with the typed values and the
        // number can be changed.
        refuse(QStringLiteral("此编号已经有人使用过了！"), m_id);
        return;
    case MemberModel::SaveResult::Failed:
        common::ShowMyError(QStringLiteral("记录保存失败"));
        break;
    case MemberModel::SaveResult::Saved:
        common::ShowMyInfo(QStringLiteral("记录保存成功！"));
        break;
    }
    // Both Saved and Failed leave edit mode; after a failure the typed values are replaced by the
    // current row.
    undoMember();
}

void TGuestForm::undoMember()
{
    m_adding = false;
    setEditing(false);
    showValues(m_model.current());
}

void TGuestForm::deleteMember()
{
    if (m_model.atEnd())
        return;
    if (common::ShowMyYesNo(QStringLiteral("您确定要删除此记录吗？")) != QMessageBox::Yes)
        return;
    // The model decides whether the member is removed or kept with UseFlag 0.
    if (m_model.deleteCurrent() == MemberModel::DeleteResult::Deleted) {
        common::ShowMyInfo(QStringLiteral("记录已成功删除！"));
    } else {
        common::ShowMyError(QStringLiteral("删除客户信息失败"));
    }
    // Shows whichever member is current after the delete and the re-read.
    undoMember();
}

void TGuestForm::findMember()
{
    // The combo index is cast straight to FindBy, and the result of the search is ignored; focus
    // goes to the grid either way.
    m_model.find(MemberModel::FindBy(m_findField->currentIndex()), m_findText->text());
    m_grid->setFocus();
}

void TGuestForm::chooseMember()
{
    // Choosing is refused while editing and when there is no current member.
    if (m_detail->isEnabled() || m_model.atEnd())
        return;
    m_chosen = m_model.currentId();
    accept();
}

} // namespace leaf::till
