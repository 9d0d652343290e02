#pragma once

#include "TastingModel.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QTimeEdit;

namespace leaf::till {

class TdmCon;

// "试泡登记": records tea brewed at the counter for tasting, or lost: the
// goods, quantity and unit, who brewed it, when, for which member, and a
// remark. Opened by the quick-box command "7.".
class TWastForm : public QDialog {
    Q_OBJECT
public:
    TWastForm(RemoteConnection &connection, const TillLogin &login, QWidget *parent = nullptr);

    // Shows the window modally.
    static void run(TdmCon &dm, QWidget *parent = nullptr);

    const std::optional<TastingGoods> &goods() const { return m_goods; }

    void goodsEntered();   // Enter in the goods code box
    void pickGoods();      // double-click on the goods code box
    void confirm();        // "确定"

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void refuse(const QString &text, QWidget *focus);

    TastingModel m_model;
    RemoteConnection &m_conn;
    TillLogin m_login;
    bool m_shown = false;
    std::optional<TastingGoods> m_goods;
    QString m_pickedUnit;   // the unit chosen in the goods picker

    QLineEdit *m_code = nullptr;
    QLineEdit *m_name = nullptr;
    QComboBox *m_employee = nullptr;
    QDateEdit *m_date = nullptr;
    QTimeEdit *m_time = nullptr;
    QDoubleSpinBox *m_quantity = nullptr;
    QComboBox *m_unit = nullptr;
    QCheckBox *m_forMember = nullptr;
    QComboBox *m_member = nullptr;
    QLineEdit *m_remark = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_close = nullptr;
};

} // namespace leaf::till
