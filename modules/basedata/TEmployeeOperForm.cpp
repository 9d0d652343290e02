/*
 * Builds and drives the employee edit dialog, which edits the model's view dataset row in place. A
 * prepare call fills the shop and code boxes and sets adding or editing mode through the code
 * box's enabled state. It then loads the row's fields into the editors. On OK, accept runs the
 * field checks and only then copies the editors back into the row; posting is left to the caller.
 * A placeholder earliest date shows blank and stands for a null date, and a new employee's id is
 * the shop code joined to its typed code.
 */
#include "TEmployeeOperForm.h"

#include "TEmployee.h"

#include "common/Messages.h"
#include "dataset/ClientDataSet.h"
#include "leafcore/FieldText.h"
#include "money/Money.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace leaf::basedata {

namespace {

// The same format is used to parse stored dates, to display them in the date boxes, and to write
// them back.
const QString DateText = QStringLiteral("yyyy-MM-dd");
// The earliest date stands for "no date" and shows empty.
const QDate NoDate(1900, 1, 1);

// The validator accepts only digit strings, the empty one included. A maxLength of 0 leaves the
// length unlimited.
QLineEdit *digitsOnly(QLineEdit *edit, int maxLength = 0)
{
    static const QRegularExpression digits(QStringLiteral("[0-9]*"));
    edit->setValidator(new QRegularExpressionValidator(digits, edit));
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

// The minimum date is NoDate, and a QDateEdit shows its special value text at the minimum. So
// NoDate appears as a blank, and each box starts out blank.
QDateEdit *dateEdit(QWidget *parent, const char *name)
{
    auto *edit = new QDateEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setDisplayFormat(DateText);
    edit->setCalendarPopup(true);
    edit->setMinimumDate(NoDate);
    edit->setSpecialValueText(QStringLiteral(" "));
    edit->setDate(NoDate);
    return edit;
}

// A blank box becomes a null value; any other date is stored as "yyyy-MM-dd" text.
QVariant dateValue(const QDateEdit *edit)
{
    return edit->date() == NoDate ? QVariant() : QVariant(edit->date().toString(DateText));
}

// Only the first 10 characters of the trimmed text are parsed, so a stored value that carries a
// time after the date still shows. Null or unparseable text shows blank.
void showDate(QDateEdit *edit, const QVariant &stored)
{
    const QDate date = QDate::fromString(stored.toString().trimmed().left(10), DateText);
    edit->setDate(date.isValid() ? date : NoDate);
}

} // namespace

// m_row is the model's cdsView dataset, so every field read and write here goes to its current
// row.
TEmployeeOperForm::TEmployeeOperForm(TEmployee &model, QWidget *parent)
    : QDialog(parent)
    , m_model(model)
    , m_row(model.cdsView)
{
    setObjectName(QStringLiteral("TEmployeeOperForm"));
    setWindowTitle(QStringLiteral("员工信息"));
    const auto line = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    edtShop = line("edtShop");
    edtShop->setReadOnly(true);
    edtShop->setMaximumWidth(60);
    // The validator and the box take any number of digits; check() is what requires exactly three.
    edtCode = digitsOnly(line("edtCode"));
    edtCode->setMaximumWidth(60);
    edtName = line("edtName");
    cmbSex = new QComboBox(this);
    cmbSex->setObjectName(QStringLiteral("cmbSex"));
    cmbSex->addItems({ QStringLiteral("男"), QStringLiteral("女") });
    dtBirthDay = dateEdit(this, "dtBirthDay");
    edtSSN = digitsOnly(line("edtSSN"));
    // Six digits at most.
    edtZip = digitsOnly(line("edtZip"), 6);
    edtAddress = line("edtAddress");
    edtTel = digitsOnly(line("edtTel"));
    edtHT = digitsOnly(line("edtHT"));
    edtEmail = line("edtEmail");
    dtInDate = dateEdit(this, "dtInDate");
    edtDept = line("edtDept");
    cmbDuty = new QComboBox(this);
    cmbDuty->setObjectName(QStringLiteral("cmbDuty"));
    // The duty list is filled once here, before any row is loaded, so loadRow can select the row's
    // duty in it.
    cmbDuty->addItems(m_model.dutyNames());
    spnSalary = new QDoubleSpinBox(this);
    spnSalary->setObjectName(QStringLiteral("spnSalary"));
    spnSalary->setPrefix(QStringLiteral("￥"));
    spnSalary->setDecimals(2);
    spnSalary->setRange(0, 1e9);
    spnAllowance = new QDoubleSpinBox(this);
    spnAllowance->setObjectName(QStringLiteral("spnAllowance"));
    spnAllowance->setSuffix(QStringLiteral("%"));
    spnAllowance->setDecimals(2);
    spnAllowance->setRange(0, 100);
    memRemark = new QPlainTextEdit(this);
    memRemark->setObjectName(QStringLiteral("memRemark"));
    memRemark->setMaximumHeight(70);
    // When adding, the composed id is written to the row as soon as the code is edited, not only
    // on OK.
    connect(edtCode, &QLineEdit::editingFinished, this, &TEmployeeOperForm::storeCode);

    auto *code = new QHBoxLayout;
    code->addWidget(edtShop);
    code->addWidget(new QLabel(QStringLiteral("-"), this));
    code->addWidget(edtCode);
    code->addStretch();
    auto *form = new QFormLayout;
    // The shop code, a dash and the employee code show side by side, mirroring how storeCode joins
    // them.
    form->addRow(QStringLiteral("员工编号："), code);
    form->addRow(QStringLiteral("姓    名："), edtName);
    form->addRow(QStringLiteral("性    别："), cmbSex);
    form->addRow(QStringLiteral("出生日期："), dtBirthDay);
    form->addRow(QStringLiteral("身份证号："), edtSSN);
    form->addRow(QStringLiteral("邮    编："), edtZip);
    form->addRow(QStringLiteral("通信地址："), edtAddress);
    form->addRow(QStringLiteral("固定电话："), edtTel);
    form->addRow(QStringLiteral("移动电话："), edtHT);
    form->addRow(QStringLiteral("E-mail："), edtEmail);
    form->addRow(QStringLiteral("就职日期："), dtInDate);
    form->addRow(QStringLiteral("部    门："), edtDept);
    form->addRow(QStringLiteral("职    务："), cmbDuty);
    form->addRow(QStringLiteral("基本工资："), spnSalary);
    form->addRow(QStringLiteral("抽成率："), spnAllowance);
    form->addRow(QStringLiteral("备    注："), memRemark);

    auto *buttons = new QDialogButtonBox(this);
    auto *ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    auto *close = buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("btnClose"));
    // accept is virtual and overridden below, so OK runs the checks first.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

// An enabled code box is what marks the dialog as adding; the hint is only a tooltip and never
// fills the box.
void TEmployeeOperForm::prepareNew(const QString &shopCode, const QString &codeHint)
{
    edtShop->setText(shopCode);
    edtCode->clear();
    edtCode->setEnabled(true);
    edtCode->setToolTip(codeHint);
    loadRow();
}

// Locking the code box switches the dialog to edit mode: storeCode then leaves EmployeeId alone,
// and check skips the uniqueness test.
void TEmployeeOperForm::prepareExisting(const QString &shopCode, const QString &code)
{
    edtShop->setText(shopCode);
    edtCode->setText(code);
    edtCode->setEnabled(false);
    loadRow();
}

// Valid only after prepareNew or prepareExisting has set the box's state.
bool TEmployeeOperForm::isAdding() const
{
    return edtCode->isEnabled();
}

// When a stored sex or duty isn't in its list, findText returns -1 and the combo box shows no
// choice. A missing sex then fails check, and a missing duty is written back as null.
void TEmployeeOperForm::loadRow()
{
    const auto text = [this](const char *field) { return m_row.fieldValue(QString::fromLatin1(field)).toString(); };
    edtName->setText(text("EmployeeName"));
    cmbSex->setCurrentIndex(cmbSex->findText(text("Sex").trimmed()));
    showDate(dtBirthDay, m_row.fieldValue(QStringLiteral("BirthDay")));
    edtSSN->setText(text("SSN"));
    edtZip->setText(text("Zip"));
    edtAddress->setText(text("Address"));
    edtTel->setText(text("Tel"));
    edtHT->setText(text("HT"));
    edtEmail->setText(text("Email"));
    showDate(dtInDate, m_row.fieldValue(QStringLiteral("InDate")));
    edtDept->setText(text("DeptCode"));
    cmbDuty->setCurrentIndex(cmbDuty->findText(text("Name").trimmed()));
    // The salary is shown through the Money field as a double. Allowance is shown as a float, in
    // the 0–100 range of its box.
    spnSalary->setValue(m_row.fieldByName(QStringLiteral("BasicSalary")).asMoney().toDouble());
    spnAllowance->setValue(m_row.fieldByName(QStringLiteral("Allowance")).asFloat());
    memRemark->setPlainText(text("ReMark"));
}

// Example: shop "01" and code "007" give EmployeeId "01007". Existing rows keep their id.
void TEmployeeOperForm::storeCode()
{
    if (isAdding())
        m_row.setFieldValue(QStringLiteral("EmployeeId"), edtShop->text().trimmed() + edtCode->text().trimmed());
}

void TEmployeeOperForm::storeRow()
{
    // Repeated here so that the id is written even if editingFinished never fired for the code
    // box.
    storeCode();
    const auto set = [this](const char *field, const QVariant &value) { m_row.setFieldValue(QString::fromLatin1(field), value); };
    set("EmployeeName", core::fieldText(edtName->text().trimmed()));
    set("Sex", core::fieldText(cmbSex->currentText()));
    set("BirthDay", dateValue(dtBirthDay));
    set("SSN", core::fieldText(edtSSN->text().trimmed()));
    set("Zip", core::fieldText(edtZip->text().trimmed()));
    set("Address", core::fieldText(edtAddress->text().trimmed()));
    set("Tel", core::fieldText(edtTel->text().trimmed()));
    set("HT", core::fieldText(edtHT->text().trimmed()));
    set("Email", core::fieldText(edtEmail->text().trimmed()));
    set("InDate", dateValue(dtInDate));
    set("DeptCode", core::fieldText(edtDept->text().trimmed()));
    set("Name", cmbDuty->currentIndex() >= 0 ? QVariant(cmbDuty->currentText()) : QVariant());
    set("BasicSalary", QVariant::fromValue(Money::fromDouble(spnSalary->value())));
    set("Allowance", spnAllowance->value());
    set("ReMark", core::fieldText(memRemark->toPlainText()));
}

// Checks run in order and stop at the first failure. That check shows its message and focuses its
// field. The code must have exactly 3 characters after trimming, so "7" is rejected and "007"
// passes.
bool TEmployeeOperForm::check()
{
    const auto fail = [](const QString &message, QWidget *field) {
        common::ShowMyInfo(message);
        field->setFocus();
        return false;
    };
    if (edtCode->text().trimmed().size() != 3)
        return fail(QStringLiteral("请输入3位员工编号！"), edtCode);
    if (edtName->text().trimmed().isEmpty())
        return fail(QStringLiteral("请输入姓名！"), edtName);
    if (cmbSex->currentIndex() < 0)
        return fail(QStringLiteral("请选择性别！"), cmbSex);
    // CheckCodeUnique, as declared, reports the taken code itself; here only the focus is moved.
    if (isAdding() && !m_model.CheckCodeUnique(edtShop->text(), edtCode->text())) {
        edtCode->setFocus();
        return false;
    }
    return true;
}

// While a check fails the dialog stays open and the row is left untouched.
void TEmployeeOperForm::accept()
{
    if (!check())
        return;
    // The row is written only after every check has passed, so Close or a failed check leaves the
    // row's fields as they were.
    storeRow();
    QDialog::accept();
}

} // namespace leaf::basedata
