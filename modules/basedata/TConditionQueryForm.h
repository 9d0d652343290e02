#pragma once

#include <QDialog>
#include <QList>

class QCheckBox;
class QFormLayout;
class QLineEdit;

namespace leaf::basedata {

// A query dialog ("查询") of the master-data lists: one check box per
// condition with an editor beside it, enabled while the box is ticked.
// Every ticked box with text gives its condition, in the order of the boxes;
// the model turns each into a clause whose value is a statement parameter.
class TConditionQueryForm : public QDialog {
    Q_OBJECT
public:
    explicit TConditionQueryForm(QWidget *parent = nullptr);

    // A condition named after its field; `hint` is shown over the editor
    // (families that match on part of a name).
    void addCondition(const QString &field, const QString &label, const QString &hint = {});

    struct Condition {
        QString field;
        QString text;   // without surrounding blanks
    };
    // The ticked conditions with text, in the order of the boxes.
    QList<Condition> conditions() const;

private:
    struct Row {
        QString field;
        QCheckBox *box;
        QLineEdit *editor;
    };
    QList<Row> m_rows;
    QFormLayout *m_form;
};

} // namespace leaf::basedata
