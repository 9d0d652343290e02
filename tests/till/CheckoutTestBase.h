/*
 * Test fixture that drives the checkout window offscreen against a live server. open writes a
 * Config.ini into a temporary config directory, logs the cashier in on a fresh connection module,
 * then builds and shows the window on that module. The helpers type into the quick, member and
 * received boxes and press Return. answerLine, answerSaleMan and settle queue scripted answers
 * before the action that opens the dialog or message box, so each answer must be queued first and
 * the action taken after. The scripted message and dialog services are installed by scope members
 * for the fixture's whole lifetime, and TearDown reports any dialogs the dialog service lists as
 * unexpected.
 */
#pragma once

// The checkout window offscreen against a real server: a cashier of shop
// 002 logged in, the window shown, boxes and dialogs answered by scripts.
#include "TillTestSupport.h"

#include "bill/TBill.h"
#include "checkout/FrontPayForm.h"
#include "common/Settings.h"
#include "connection/DmCon.h"
#include "login/LoginModel.h"
#include "login/ServerList.h"
#include "ui/DialogService.h"
#include "ui/MessageService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace leaf::test::till {

class CheckoutTest : public TillServerTest {
protected:
    // Points the config directory at the fixture's temporary directory, so the Config.ini written
    // by open lands there.
    void SetUp() override { common::setConfigDir(m_dir.path()); }

    void TearDown() override
    {
        // The window was built on *m_dm, so it is hidden and destroyed before the connection
        // module is released.
        if (m_window) {
            m_window->hide();
            m_window.reset();
        }
        m_dm.reset();
        common::setConfigDir(QString());
        // Checked only after the window is gone, so dialogs opened while it closes are counted
        // too; the failure text joins their names with commas.
        EXPECT_TRUE(dialogs.unexpected().isEmpty()) << dialogs.unexpected().join(u',').toStdString();
    }

    // Config.ini lines of section Config, then the login and the window.
    void open(const QByteArray &config = {})
    {
        QFile ini(m_dir.filePath(QStringLiteral("Config.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // The shop name and address lines are always written first, and `config` is appended after
        // them, so callers pass further "key=value\n" lines of the same [Config] section.
        ini.write("[Config]\nShopName=城东分店\nAddParam=城东路88号\nAddParam2=0571-88880002\n" + config);
        ini.close();
        m_dm = std::make_unique<leaf::till::TdmCon>();
        // The server list reads from the same temporary directory as the config file.
        leaf::till::ServerList servers(m_dir.path());
        leaf::till::LoginModel login(*m_dm, servers);
        // An answer other than Accept aborts open through the assertion, and the failure message
        // lists every text the scripted message service collected.
        ASSERT_EQ(login.login(s_server->address(), cashier, adminPassword()).outcome, leaf::till::LoginAnswer::Outcome::Accept)
            << messages.texts().join(u',').toStdString();
        // Built only after an accepted login, on the same connection module the login used.
        m_window = std::make_unique<leaf::till::TFrontPayForm>(*m_dm);
        // Receipt report files come from the source tree, so LEAF_SOURCE_DIR must be set in the
        // environment.
        m_window->receipt().setReportDir(qEnvironmentVariable("LEAF_SOURCE_DIR") + QStringLiteral("/Report"));
        m_window->show();
    }

    // Both accessors dereference without a check and are valid only after open has succeeded.
    leaf::till::TFrontPayForm &w() { return *m_window; }
    leaf::till::TBill &bill() { return *m_dm->bill(); }

    // Types into the quick box and presses Enter.
    void enter(const QString &text)
    {
        w().quickBox()->setText(text);
        QTest::keyClick(w().quickBox(), Qt::Key_Return);
    }

    // The next quantity and price dialog is answered with these values
    // (the unit stays as offered when empty). `seen` gets its price box
    // and bar code as opened.
    void answerLine(const QString &quantity, const QString &price, bool complimentary = false, const QString &unit = {},
                    QStringList *seen = nullptr)
    {
        // The lambda captures by value so it outlives this call; only the `seen` pointer is
        // copied, so the list it points to must still exist when the dialog opens.
        dialogs.expect(QStringLiteral("TRecordNPForm"), [=](QDialog &d) {
            // Filled before any box is changed, so `seen` records what the dialog offered: price,
            // bar code, then unit.
            if (seen)
                *seen << d.findChild<QLineEdit *>(QStringLiteral("edtPrice"))->text()
                      << d.findChild<QLineEdit *>(QStringLiteral("edtBakcode"))->text()
                      << d.findChild<QComboBox *>(QStringLiteral("cmbUnit1"))->currentText();
            if (!unit.isEmpty())
                d.findChild<QComboBox *>(QStringLiteral("cmbUnit1"))->setCurrentText(unit);
            d.findChild<QLineEdit *>(QStringLiteral("edtNum"))->setText(quantity);
            d.findChild<QLineEdit *>(QStringLiteral("edtPrice"))->setText(price);
            d.findChild<QCheckBox *>(QStringLiteral("chkSubJoin"))->setChecked(complimentary);
            // The dialog's result is read after OK is clicked, so the script reports whatever the
            // dialog itself decided on the click.
            d.findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
            return d.result();
        });
    }

    void sell(const QString &code, const QString &quantity, const QString &price, bool complimentary = false)
    {
        // The answer is queued before the code is entered, because pressing Return in the quick
        // box is what opens the dialog.
        answerLine(quantity, price, complimentary);
        enter(code);
    }

    void typeMember(const QString &number)
    {
        w().memberNoBox()->setText(number);
        QTest::keyClick(w().memberNoBox(), Qt::Key_Return);
    }

    void pay(const QString &received)
    {
        w().receivedBox()->setText(received);
        QTest::keyClick(w().receivedBox(), Qt::Key_Return);
    }

    // The salesperson dialog after a booking: `employee` ("" keeps "-").
    void answerSaleMan(const QString &employee = {}, const QString &remark = {})
    {
        dialogs.expect(QStringLiteral("TSaleManForm"), [=](QDialog &d) {
            // Takes the first combo box in the dialog; it is only dereferenced when an employee is
            // given.
            auto *box = d.findChildren<QComboBox *>().value(0);
            if (!employee.isEmpty())
                box->setCurrentText(employee);
            if (!remark.isEmpty())
                d.findChildren<QPlainTextEdit *>().value(0)->setPlainText(remark);
            // Reports Accepted without clicking any button, so the dialog's own OK handling is not
            // run.
            return int(QDialog::Accepted);
        });
    }

    // "结算本单" with Yes to the question; returns the bill number shown.
    QString settle()
    {
        // Read before the click, because a successful booking resets the bill and the box would
        // then show another number.
        const QString billNo = w().billNoBox()->text();
        // The Yes answers the settle question; the salesperson dialog that follows is answered
        // with its defaults.
        messages.queueAnswer(QMessageBox::Yes);
        answerSaleMan();
        w().settleButton()->click();
        return billNo;
    }

    int gridRows() { return w().grid()->model()->rowCount(); }

    // The order of these members matters: each scope is built after the service it installs and
    // destroyed before it, and m_dir is destroyed last, after everything that used it.
    QTemporaryDir m_dir;
    ui::ScriptedMessageService messages;
    ui::MessageServiceScope messageScope{ messages };
    ui::ScriptedDialogService dialogs;
    ui::DialogServiceScope dialogScope{ dialogs };
    std::unique_ptr<leaf::till::TdmCon> m_dm;
    std::unique_ptr<leaf::till::TFrontPayForm> m_window;
};

} // namespace leaf::test::till
