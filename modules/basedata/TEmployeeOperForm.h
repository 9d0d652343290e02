#pragma once

#include <QDialog>

class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;

namespace leaf {
class ClientDataSet;
}

namespace leaf::basedata {

class TEmployee;

// The employee edit dialog. It edits the list window's current view row in
// place: it shows the row when prepared, and on OK, once its checks pass,
// writes the editors back into the row (the model then posts it).
class TEmployeeOperForm : public QDialog {
    Q_OBJECT
public:
    explicit TEmployeeOperForm(TEmployee &model, QWidget *parent = nullptr);

    // A new employee: the shop code shown, the code box empty and open.
    void prepareNew(const QString &shopCode, const QString &codeHint);
    // An existing one: shop code and code shown, the code box locked.
    void prepareExisting(const QString &shopCode, const QString &code);
    bool isAdding() const;

    void accept() override;

private:
    bool check();
    void loadRow();
    void storeRow();
    void storeCode();

    TEmployee &m_model;
    ClientDataSet &m_row;

    QLineEdit *edtShop;
    QLineEdit *edtCode;
    QLineEdit *edtName;
    QComboBox *cmbSex;
    QDateEdit *dtBirthDay;
    QLineEdit *edtSSN;
    QLineEdit *edtZip;
    QLineEdit *edtAddress;
    QLineEdit *edtTel;
    QLineEdit *edtHT;
    QLineEdit *edtEmail;
    QDateEdit *dtInDate;
    QLineEdit *edtDept;
    QComboBox *cmbDuty;
    QDoubleSpinBox *spnSalary;
    QDoubleSpinBox *spnAllowance;
    QPlainTextEdit *memRemark;
};

} // namespace leaf::basedata
