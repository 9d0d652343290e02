#pragma once

#include <QDialog>

class QLineEdit;

namespace leaf::users {

// The role dialog: "添加用户组" or "修改用户组", with the role's name and
// description. OK needs a name.
class TRoleOperForm : public QDialog {
    Q_OBJECT
public:
    explicit TRoleOperForm(bool adding, QWidget *parent = nullptr);

    void setValues(const QString &name, const QString &description);
    QString roleName() const;
    QString description() const;

    void accept() override;

private:
    QLineEdit *edtName;
    QLineEdit *edtDesc;
};

} // namespace leaf::users
