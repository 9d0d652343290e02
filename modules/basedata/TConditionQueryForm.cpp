/*
 * Builds the query dialog. The constructor lays out an empty form above OK and Cancel buttons.
 * addCondition appends a box and a disabled line edit to both the layout and m_rows, and
 * conditions() reads those rows back.
 */
#include "TConditionQueryForm.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace leaf::basedata {

TConditionQueryForm::TConditionQueryForm(QWidget *parent)
    : QDialog(parent)
    , m_form(new QFormLayout)
{
    setWindowTitle(QStringLiteral("查询"));
    auto *buttons = new QDialogButtonBox(this);
    auto *ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    // Object names let the widgets be found by name; addCondition follows the same scheme, so
    // field EmployeeId gives chkEmployeeId and edtEmployeeId.
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    auto *cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(m_form);
    layout->addWidget(buttons);
}

void TConditionQueryForm::addCondition(const QString &field, const QString &label, const QString &hint)
{
    auto *box = new QCheckBox(label, this);
    box->setObjectName(QStringLiteral("chk") + field);
    auto *editor = new QLineEdit(this);
    editor->setObjectName(QStringLiteral("edt") + field);
    editor->setEnabled(false);
    if (!hint.isEmpty())
        editor->setToolTip(hint);
    // With the editor as context object, the connection ends when the editor is destroyed; ticking
    // the box also moves focus into the editor.
    connect(box, &QCheckBox::toggled, editor, [editor](bool on) {
        editor->setEnabled(on);
        if (on)
            editor->setFocus();
    });
    m_form->addRow(box, editor);
    m_rows.append({ field, box, editor });
}

QList<TConditionQueryForm::Condition> TConditionQueryForm::conditions() const
{
    QList<Condition> result;
    for (const Row &row : m_rows) {
        const QString text = row.editor->text().trimmed();
        // An unticked box ignores any text in its editor, and a ticked box with blank text gives
        // no condition.
        if (row.box->isChecked() && !text.isEmpty())
            result.append({ row.field, text });
    }
    return result;
}

} // namespace leaf::basedata
