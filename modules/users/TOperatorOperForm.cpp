/*
 * Collects an operator's name, description, employee, password and use flag, for a new operator
 * or, after setOperator, for an existing one. The employee combo is editable: employee() decides
 * whether its text still names a listed employee, and input() packs every field into an
 * OperatorInput. accept runs check, which validates the fields in screen order and asks
 * TOperatorData about names and employees. The dialog closes only when every check passes.
 */
#include "TOperatorOperForm.h"

#include "common/Messages.h"
#include "common/Strconst.h"
#include "leafcore/TdmTea.h"
#include "ui/MessageService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace leaf::users {

namespace {
// Each combo item carries the employee's id and name in these roles beside its shown text.
constexpr int EmployeeIdRole = Qt::UserRole;
constexpr int EmployeeNameRole = Qt::UserRole + 1;
}

TOperatorOperForm::TOperatorOperForm(TOperatorData &data, QWidget *parent)
    : QDialog(parent)
    , m_data(data)
{
    setObjectName(QStringLiteral("TOperatorOperForm"));
    setWindowTitle(QStringLiteral("添加操作员"));
    edtName = new QLineEdit(this);
    edtName->setObjectName(QStringLiteral("edtName"));
    edtName->setMaxLength(50);
    edtDesc = new QLineEdit(this);
    edtDesc->setObjectName(QStringLiteral("edtDesc"));
    cmbEmployee = new QComboBox(this);
    cmbEmployee->setObjectName(QStringLiteral("cmbEmployee"));
    cmbEmployee->setEditable(true);
    // Typed text is never added as a new item, so the list stays the employees loaded from the
    // server.
    cmbEmployee->setInsertPolicy(QComboBox::NoInsert);
    for (const auto &[id, name] : m_data.loadEmployees()) {
        // The shown text is id, a space and name, for example "E01 N" for id "E01" and name "N".
        cmbEmployee->addItem(id + QLatin1Char(' ') + name);
        cmbEmployee->setItemData(cmbEmployee->count() - 1, id, EmployeeIdRole);
        cmbEmployee->setItemData(cmbEmployee->count() - 1, name, EmployeeNameRole);
    }
    // No employee is preselected for a new operator.
    cmbEmployee->setCurrentIndex(-1);
    edtPwd = new QLineEdit(this);
    edtPwd->setObjectName(QStringLiteral("edtPwd"));
    edtPwd2 = new QLineEdit(this);
    edtPwd2->setObjectName(QStringLiteral("edtPwd2"));
    for (QLineEdit *e : { edtPwd, edtPwd2 }) {
        e->setEchoMode(QLineEdit::Password);
        e->setMaxLength(32);
    }
    chkUse = new QCheckBox(QStringLiteral("启用"), this);
    chkUse->setObjectName(QStringLiteral("chkUse"));
    chkUse->setChecked(true);

    auto *ok = new QPushButton(QStringLiteral("确定(&O)"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    auto *cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton *b : { ok, cancel })
        b->setAutoDefault(false);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Enter moves to the next field; from the last one it presses OK.
    const QList<QWidget *> order{ edtName, edtDesc, cmbEmployee, edtPwd, edtPwd2, chkUse };
    const QList<QLineEdit *> edits{ edtName, edtDesc, cmbEmployee->lineEdit(), edtPwd, edtPwd2 };
    for (int i = 0; i < edits.size(); ++i) {
        // Each edit hands focus to the widget after it; edits has one entry fewer than order, so
        // the second password field passes focus to chkUse.
        QWidget *next = order.at(i + 1);
        connect(edits.at(i), &QLineEdit::returnPressed, next, [next] { next->setFocus(); });
    }

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("用 户 名："), edtName);
    form->addRow(QStringLiteral("描    述："), edtDesc);
    form->addRow(QStringLiteral("员工姓名："), cmbEmployee);
    form->addRow(QStringLiteral("密    码："), edtPwd);
    form->addRow(QStringLiteral("确认密码："), edtPwd2);
    form->addRow(QString(), chkUse);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void TOperatorOperForm::setOperator(const OperatorItem &item)
{
    // A non-empty code marks the dialog as changing that operator, and check uses it to let him
    // keep his own name.
    m_changing = item.OperCode;
    edtName->setText(item.OperName);
    // The name cannot be changed for an existing operator.
    edtName->setEnabled(false);
    edtDesc->setText(item.OperDesc);
    // Both fields show the mask; if they are left as they are, input reports PasswordUnchanged and
    // the stored password is kept.
    edtPwd->setText(PasswordUnchanged);
    edtPwd2->setText(PasswordUnchanged);
    chkUse->setChecked(item.inUse);
    // findData gives -1 for an unlisted employee, which leaves the combo with no selection.
    cmbEmployee->setCurrentIndex(cmbEmployee->findData(item.EmployeeNo, EmployeeIdRole));
}

QPair<QString, QString> TOperatorOperForm::employee() const
{
    const int index = cmbEmployee->currentIndex();
    const QString text = cmbEmployee->currentText().trimmed();
    // A selection counts only while the text still equals that item's text: choosing "E01 N" and
    // then typing over it gives an empty id and the typed text.
    if (index >= 0 && text == cmbEmployee->itemText(index).trimmed())
        return { cmbEmployee->itemData(index, EmployeeIdRole).toString(),
                 cmbEmployee->itemData(index, EmployeeNameRole).toString() };
    return { QString(), text };
}

OperatorInput TOperatorOperForm::input() const
{
    const auto [id, name] = employee();
    // Name, description and password are trimmed, and the masked text trims to itself.
    return { edtName->text().trimmed(), edtDesc->text().trimmed(), id, name, edtPwd->text().trimmed(), chkUse->isChecked() };
}

bool TOperatorOperForm::check()
{
    const OperatorInput in = input();
    const auto fail = [](const QString &message, QWidget *field) {
        common::ShowMyInfo(message);
        field->setFocus();
        return false;
    };
    if (in.OperName.isEmpty())
        return fail(QStringLiteral("请输入用户名！"), edtName);
    // m_changing is empty when adding, so then every operator's name counts.
    if (m_data.nameTaken(in.OperName, m_changing))
        return fail(QStringLiteral("此用户名已被使用，请重新输入！"), edtName);
    if (in.employeeText.isEmpty())
        return fail(QStringLiteral("请输入员工姓名！"), cmbEmployee);
    // employeeText is the listed name or the typed text, and either a name or an id passes.
    if (!m_data.employeeExists(in.employeeText))
        return fail(QStringLiteral("员工姓名不存在，请重新输入！"), cmbEmployee);
    // The mask is not empty, so a kept password passes both password checks.
    if (in.password.isEmpty())
        return fail(QStringLiteral("注意：密码不能空！"), edtPwd);
    if (in.password != edtPwd2->text().trimmed())
        return fail(QStringLiteral("两次密码不一致，请重新输入！"), edtPwd2);
    // When isAdding holds, the user must confirm creating a user for that employee, and Cancel
    // leaves the dialog open.
    if (isAdding()) {
        const QString question = QStringLiteral("确定为员工“%1”创建用户吗？").arg(in.employeeText);
        if (ui::messageService().question(common::SSysInfo, question, QMessageBox::Ok | QMessageBox::Cancel)
            != QMessageBox::Ok)
            return false;
    }
    return true;
}

void TOperatorOperForm::accept()
{
    bool ok = false;
    // check runs inside the data module's guarded call; if it does not finish, ok stays false and
    // the dialog stays open.
    core::dmTea().guarded([&] { ok = check(); }, this);
    if (ok)
        QDialog::accept();
}

} // namespace leaf::users
