#pragma once

#include <QDialog>
#include <QList>

class QCheckBox;
class QFormLayout;
class QLineEdit;

namespace leaf::basedata {

// A query dialog ("查询") of the master-data lists: one check box per
// condition with an editor beside it, enabled while the box is ticked.
// Every ticked box with text adds its condition, in the order of the boxes;
// the text goes to the server as a parameter, never into the statement.
class TConditionQueryForm : public QDialog {
    Q_OBJECT
public:
    explicit TConditionQueryForm(QWidget *parent = nullptr);

    // `condition` is SQL with one "?" for the typed text ("e.EmployeeName = ?").
    // `hint` is shown over the editor (families that match on part of a name).
    void addCondition(const char *name, const QString &label, const QString &condition, const QString &hint = {});

    // Appends " and <condition>" per ticked box with text, and the texts.
    void appendConditions(QString *sql, QVariantList *params) const;

private:
    struct Condition {
        QCheckBox *box;
        QLineEdit *editor;
        QString sql;
    };
    QList<Condition> m_conditions;
    QFormLayout *m_form;
};

} // namespace leaf::basedata
