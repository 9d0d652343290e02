/*
 * Declares the dialog for the shop name, address and phone fields. It keeps a TdmCon reference for
 * its whole lifetime and exposes its edit boxes and OK button through accessors.
 */
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace leaf::till {

class TdmCon;

// "前台设置": the shop name, address and phone printed on receipts.
class TSetForm : public QDialog {
    Q_OBJECT
public:
    explicit TSetForm(TdmCon &dm, QWidget *parent = nullptr);

    QLineEdit *shopNameBox() const { return m_shopName; }
    QLineEdit *addressBox() const { return m_address; }
    QLineEdit *phoneBox() const { return m_phone; }
    QPushButton *okButton() const { return m_ok; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void save();

    // A reference, so the TdmCon passed to the constructor must outlive the dialog.
    TdmCon &m_dm;
    QLineEdit *m_shopName;
    QLineEdit *m_address;
    QLineEdit *m_phone;
    QPushButton *m_ok;
};

} // namespace leaf::till
