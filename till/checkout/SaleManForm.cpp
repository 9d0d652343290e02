#include "SaleManForm.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace leaf::till {

namespace {
constexpr int maxRemark = 255;
}

TSaleManForm::TSaleManForm(const QList<Employee> &employees, QWidget *parent)
    : QDialog(parent)
    , m_list(employees)
{
    setObjectName(QStringLiteral("TSaleManForm"));
    setWindowTitle(QStringLiteral("系统提示：本单已记录！"));
    m_employees = new QComboBox(this);
    m_employees->addItem(QStringLiteral("-"));
    for (const Employee &e : employees)
        m_employees->addItem(e.name);
    m_employees->setCurrentIndex(0);
    m_remark = new QPlainTextEdit(this);
    m_remark->setTabChangesFocus(true);
    connect(m_remark, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_remark->toPlainText();
        if (text.size() > maxRemark) {
            m_remark->setPlainText(text.left(maxRemark));
            m_remark->moveCursor(QTextCursor::End);
        }
    });
    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("销售员工："), this));
    layout->addWidget(m_employees);
    layout->addWidget(new QLabel(QStringLiteral("如有需要可输入备注信息："), this));
    layout->addWidget(m_remark);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
}

QString TSaleManForm::saleManId() const
{
    const int index = m_employees->currentIndex() - 1;
    return index >= 0 && index < m_list.size() ? m_list[index].id : QString();
}

QString TSaleManForm::remark() const
{
    return m_remark->toPlainText().left(maxRemark);
}

} // namespace leaf::till
