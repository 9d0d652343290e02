#pragma once

#include "bill/SaleTypes.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QPlainTextEdit;

namespace leaf::till {

// "系统提示：本单已记录！": after a booking, the salesperson (or "-") and
// an optional remark of at most 255 characters.
class TSaleManForm : public QDialog {
    Q_OBJECT
public:
    explicit TSaleManForm(const QList<Employee> &employees, QWidget *parent = nullptr);

    // The chosen employee's id; empty for "-".
    QString saleManId() const;
    QString remark() const;

    QComboBox *employeeBox() const { return m_employees; }
    QPlainTextEdit *remarkBox() const { return m_remark; }

private:
    QList<Employee> m_list;
    QComboBox *m_employees;
    QPlainTextEdit *m_remark;
};

} // namespace leaf::till
