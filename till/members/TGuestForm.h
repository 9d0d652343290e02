#pragma once

#include "MemberModel.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace leaf {
class DataSetModel;
}

namespace leaf::till {

class TdmCon;
struct TillLogin;

// "会员信息": keeps the members and serves as the checkout window's member
// picker. The detail group edits the current member while adding or
// changing; otherwise the grid and the search bar are in use.
class TGuestForm : public QDialog {
    Q_OBJECT
public:
    TGuestForm(RemoteConnection &connection, const TillLogin &login, QWidget *parent = nullptr);
    ~TGuestForm() override;

    // The member picker of the checkout window ("2.", a double-click on the
    // member box, "3." and "8." without a member): the number of the member
    // chosen with "选取客户", nothing when the window was closed otherwise.
    static std::optional<QString> pick(TdmCon &dm, QWidget *parent = nullptr);
    static std::optional<QString> pick(RemoteConnection &connection, const TillLogin &login, QWidget *parent = nullptr);

    // Closed by "选取客户": the chosen member's number.
    std::optional<QString> chosen() const { return m_chosen; }
    MemberModel &model() { return m_model; }

    // The toolbar, as its buttons trigger it.
    void addMember();      // "新增"
    void editMember();     // "修改"
    void deleteMember();   // "删除"
    void saveMember();     // "保存"
    void undoMember();     // "撤销"
    void chooseMember();   // "选取客户", Enter or double-click in the grid
    void findMember();     // "查找", Enter in the search box

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    QWidget *buildDetail();
    void setEditing(bool editing);
    void showValues(const MemberValues &v);
    MemberValues typedValues() const;
    bool refuse(const QString &text, QWidget *focus);

    MemberModel m_model;
    bool m_adding = false;
    bool m_shown = false;
    std::optional<QString> m_chosen;

    QPushButton *m_add = nullptr;
    QPushButton *m_edit = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_undo = nullptr;
    QPushButton *m_choose = nullptr;
    QPushButton *m_close = nullptr;
    QComboBox *m_findField = nullptr;
    QLineEdit *m_findText = nullptr;
    QPushButton *m_find = nullptr;
    QTableView *m_grid = nullptr;
    DataSetModel *m_gridModel = nullptr;

    QGroupBox *m_detail = nullptr;
    QLineEdit *m_id = nullptr;
    QComboBox *m_cardType = nullptr;
    QLineEdit *m_name = nullptr;
    QComboBox *m_sex = nullptr;
    QLineEdit *m_ssn = nullptr;
    QDateEdit *m_birthday = nullptr;
    QLineEdit *m_workAddr = nullptr;
    QLineEdit *m_homeAddr = nullptr;
    QLineEdit *m_zip = nullptr;
    QLineEdit *m_tel = nullptr;
    QLineEdit *m_ht = nullptr;
    QLineEdit *m_email = nullptr;
    QLineEdit *m_remark = nullptr;
};

} // namespace leaf::till
