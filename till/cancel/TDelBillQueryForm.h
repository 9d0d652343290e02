#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace leaf::till {

// "请输入消单员名称及密码": the name and password of the operator who
// authorises a cancellation. Enter in the name box moves to the password
// box; Enter in the password box presses "确定".
class TDelBillQueryForm : public QDialog {
    Q_OBJECT
public:
    explicit TDelBillQueryForm(QWidget *parent = nullptr);

    QString operatorName() const;
    QString password() const;

    void confirm();   // "确定": refused while a box is empty

private:
    QLineEdit *m_name = nullptr;
    QLineEdit *m_password = nullptr;
};

} // namespace leaf::till
