/*
 * Tests the quantity-and-price dialog. It is either built directly, to check its controls, unit
 * list and price lookup, or opened through ask() with a scripted dialog service. In the second
 * case a script types, clicks or presses keys before ask() returns an optional result. Messages go
 * to a scripted message service, so warnings can be counted and read, and a database row changed
 * by a test is set back afterwards.
 */
#include "PickerTestSupport.h"

#include "dialogs/TRecordNPForm.h"
#include "ui/DialogService.h"
#include "ui/MessageService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

using namespace leaf;
using namespace leaf::till;
using namespace leaf::test;

namespace {

// The parse result is ignored: a text that does not parse gives the default Money.
Money money(const char *text)
{
    Money m;
    Money::fromString(QString::fromLatin1(text), &m);
    return m;
}

class RecordNPFormTest : public ServerTest {
protected:
    // Goods 1001 sold by the 斤 at 360, the input most cases start from.
    static QtyPriceInput tieguanyin()
    {
        QtyPriceInput in;
        in.unit = QStringLiteral("斤");
        in.price = money("360");
        in.barcode = QStringLiteral("1001");
        in.goodsName = QStringLiteral("安溪铁观音");
        return in;
    }

    template <typename W>
    static W *child(QDialog &d, const char *name)
    {
        // A missing widget records a failure naming it and returns null.
        W *w = d.findChild<W *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Opens the dialog through ask() and lets `script` work it.
    std::optional<QtyPriceResult> ask(const QtyPriceInput &in, std::function<void(QDialog &)> script)
    {
        // The scripted service lives only for this call. The handler waits until the dialog is
        // active so the focus checks in scripts hold.
        ui::ScriptedDialogService dialogs;
        ui::DialogServiceScope scope(dialogs);
        dialogs.expect(QStringLiteral("TRecordNPForm"), [&](QDialog &d) {
            d.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
            script(d);
            return d.result();
        });
        auto result = TRecordNPForm::ask(admin(), QStringLiteral("002"), in);
        // Exactly one dialog, and no other, must have been opened.
        EXPECT_EQ(dialogs.opened(), QStringList{ QStringLiteral("TRecordNPForm") });
        return result;
    }

    ui::ScriptedMessageService messages;
    ui::MessageServiceScope messageScope{ messages };
};

TEST_P(RecordNPFormTest, OffersEveryUnitAndTakesTheShopsPriceOfTheUnitChosen)
{
    // The branch sells by the gram dearer than the head office.
    admin().exec(QStringLiteral("UPDATE Goods SET SalePrice = ? WHERE ShopCode = '002' AND BarCode = '1001' AND UnitName = ?"),
                 { QVariant::fromValue(money("0.9")), QStringLiteral("克") });
    TRecordNPForm form(admin(), QStringLiteral("002"), tieguanyin());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("数量价格输入框"));
    auto *num = child<QLineEdit>(form, "edtNum");
    auto *unit = child<QComboBox>(form, "cmbUnit1");
    auto *price = child<QLineEdit>(form, "edtPrice");
    EXPECT_EQ(child<QLineEdit>(form, "edtBakcode")->text(), QStringLiteral("1001"));
    EXPECT_TRUE(child<QLineEdit>(form, "edtBakcode")->isReadOnly());
    EXPECT_EQ(child<QLineEdit>(form, "edtGoodsName")->text(), QStringLiteral("安溪铁观音"));

    QStringList units;
    for (int i = 0; i < unit->count(); ++i)
        units.append(unit->itemText(i));
    units.sort();
    EXPECT_EQ(units, keys({ "克", "斤" }));
    EXPECT_FALSE(unit->isEditable());
    EXPECT_EQ(unit->currentText(), QStringLiteral("斤"));
    // A new quantity is shown with four decimals and the price with two, and focus starts on the
    // quantity.
    EXPECT_EQ(num->text(), QStringLiteral("0.0000"));
    EXPECT_EQ(price->text(), QStringLiteral("360.00"));
    EXPECT_TRUE(num->hasFocus());

    num->setText(QStringLiteral("200"));
    unit->setFocus();
    unit->setCurrentText(QStringLiteral("克"));
    // Choosing 克 loads shop 002's price for that unit, 0.90, while focus stays on the quantity.
    EXPECT_EQ(price->text(), QStringLiteral("0.90"));
    EXPECT_TRUE(num->hasFocus());

    // Without a quantity the price stays as it is.
    num->clear();
    // With the quantity cleared, switching back to 斤 does not reload the price, so 0.90 stays.
    unit->setCurrentText(QStringLiteral("斤"));
    EXPECT_EQ(price->text(), QStringLiteral("0.90"));
    EXPECT_TRUE(messages.texts().isEmpty());
    // Sets the 克 price of shop 002 to 0.8 so later tests do not see 0.9.
    admin().exec(QStringLiteral("UPDATE Goods SET SalePrice = 0.8 WHERE ShopCode = '002' AND BarCode = '1001' AND UnitName = '克'"));
}

TEST_P(RecordNPFormTest, RefusesAQuantityThatIsNotAboveZero)
{
    struct Case {
        const char *quantity;
        bool accepted;
    };
    // Zero, empty, a formatted zero and a bare dot are all refused. Only 0.5 is above zero.
    const Case cases[] = { { "0", false }, { "", false }, { "0.0000", false }, { ".", false }, { "0.5", true } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.quantity);
        // The fixture's message service keeps what earlier cases shown, so it is emptied before
        // each case.
        messages.clear();
        bool quantityFocused = false;
        const auto result = ask(tieguanyin(), [&](QDialog &d) {
            child<QLineEdit>(d, "edtNum")->setText(QString::fromLatin1(c.quantity));
            QTest::mouseClick(child<QPushButton>(d, "btnOk"), Qt::LeftButton);
            quantityFocused = child<QLineEdit>(d, "edtNum")->hasFocus();
        });
        EXPECT_EQ(result.has_value(), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(result->quantity, 0.5);
            EXPECT_EQ(result->unit, QStringLiteral("斤"));
            EXPECT_EQ(result->price, money("360"));
            EXPECT_TRUE(messages.messages().isEmpty());
        } else {
            // A refusal shows exactly one warning, leaves the dialog open without a result and
            // puts focus back on the quantity.
            ASSERT_EQ(messages.messages().size(), 1);
            EXPECT_EQ(messages.messages()[0].kind, ui::MessageKind::Warning);
            EXPECT_EQ(messages.messages()[0].caption, QStringLiteral("管理员提示"));
            EXPECT_EQ(messages.messages()[0].text, QStringLiteral("请输入商品的数量(数量>0)！"));
            EXPECT_TRUE(quantityFocused);
        }
    }
}

TEST_P(RecordNPFormTest, KeysMoveOnConfirmCancelAndOnlyDigitsGoIn)
{
    // Enter in the quantity moves on; Enter in the price confirms; a cleared
    // price is 0; the complimentary box comes back as set.
    QtyPriceInput in = tieguanyin();
    in.complimentary = true;
    in.unit.clear();
    in.quantity = 1.25;
    const auto result = ask(in, [&](QDialog &d) {
        auto *num = child<QLineEdit>(d, "edtNum");
        auto *price = child<QLineEdit>(d, "edtPrice");
        EXPECT_EQ(num->text(), QStringLiteral("1.2500"));
        EXPECT_TRUE(num->hasFocus());
        // The preset "1.2500" is selected when focus arrives, so typing replaces it. Letters and
        // the second dot are dropped, leaving "3.5".
        QTest::keyClicks(num, QStringLiteral("3a.5.x"));   // typing replaces the selected text
        EXPECT_EQ(num->text(), QStringLiteral("3.5"));
        QTest::keyClick(num, Qt::Key_Return);
        EXPECT_TRUE(child<QComboBox>(d, "cmbUnit1")->hasFocus());
        // Return in the quantity only moves focus to the unit and does not close the dialog.
        EXPECT_EQ(d.result(), QDialog::Rejected);
        price->setFocus();
        price->clear();
        // Keypad Enter in the price accepts the dialog. The emptied price is shown as 0.00 and
        // comes back as zero Money.
        QTest::keyClick(price, Qt::Key_Enter);
        EXPECT_EQ(price->text(), QStringLiteral("0.00"));
    });
    ASSERT_TRUE(result);
    EXPECT_EQ(result->quantity, 3.5);
    EXPECT_EQ(result->price, Money());
    EXPECT_TRUE(result->complimentary);
    EXPECT_FALSE(result->unit.isEmpty()) << "without a unit given the first one is chosen";

    // Escape in the price, or the Cancel button, gives no result even with a quantity typed.
    EXPECT_FALSE(ask(tieguanyin(), [&](QDialog &d) {
        child<QLineEdit>(d, "edtNum")->setText(QStringLiteral("2"));
        QTest::keyClick(child<QLineEdit>(d, "edtPrice"), Qt::Key_Escape);
    }));
    EXPECT_FALSE(ask(tieguanyin(), [&](QDialog &d) {
        child<QLineEdit>(d, "edtNum")->setText(QStringLiteral("2"));
        QTest::mouseClick(child<QPushButton>(d, "btnCancel"), Qt::LeftButton);
    }));
}

TEST_P(RecordNPFormTest, AHostileBarcodeFindsNoUnitsAndKeepsTheGivenOne)
{
    QtyPriceInput in = tieguanyin();
    // The barcode containing quotes is matched as a plain value, so no units are found. The combo
    // keeps only the given unit 斤, and no message appears.
    in.barcode = QStringLiteral("1001' OR '1'='1");
    TRecordNPForm form(admin(), QStringLiteral("002"), in);
    auto *unit = child<QComboBox>(form, "cmbUnit1");
    EXPECT_EQ(unit->count(), 1);
    EXPECT_EQ(unit->currentText(), QStringLiteral("斤"));
    EXPECT_TRUE(messages.texts().isEmpty());
}

// Instantiated for SQLite only.
INSTANTIATE_TEST_SUITE_P(Sqlite, RecordNPFormTest, ::testing::Values(Engine::Sqlite), engineParamName);

} // namespace
