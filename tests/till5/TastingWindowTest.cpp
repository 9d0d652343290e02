// The tasting and waste register offscreen: a record writes its register
// bill, its type-9 movement and the stock of the goods row of its unit.
#include "Till5Support.h"

#include "goodspicker/GoodsPicker.h"
#include "tasting/TWastForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>

using namespace leaf;
using namespace leaf::test;
using namespace leaf::test::till5;
using leaf::till::TWastForm;

namespace {

class TastingWindowTest : public WindowTest<TWastForm> {
protected:
    QComboBox *combo(const char *name) { return child<QComboBox>(name); }

    // Return in the code box starts the lookup. Setting the text alone does not fill the goods
    // fields.
    void enterCode(const QString &code)
    {
        child<QLineEdit>("edtBakcode")->setText(code);
        QTest::keyClick(child<QLineEdit>("edtBakcode"), Qt::Key_Return);
    }
    void confirm() { child<QPushButton>("btnOk")->click(); }

    QStringList items(QComboBox *box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }

    QList<QVariantMap> records()
    {
        // Each register bill is joined to its movements by BillNo, one row per movement, ordered
        // by bill number.
        return rowsOf(admin(), QStringLiteral("SELECT H.*, SL.GoodsID, SL.UnitName, SL.PriceNum, SL.StockNum, SL.BillTypeID, SL.Stocks, "
                                              "SL.FactDate FROM HSGoods H, StockLog SL WHERE SL.BillNo = H.BillNo ORDER BY H.BillNo"));
    }
};

TEST_F(TastingWindowTest, ARecordWritesItsBillMovementAndTheStockOfItsUnit)
{
    // The stock of both units and the cost of the 克 row are taken before the window writes
    // anything.
    const double jin = stockOf(admin(), QStringLiteral("1001"), QStringLiteral("斤"));
    const double ke = stockOf(admin(), QStringLiteral("1001"), QStringLiteral("克"));
    const Money keCost = moneyOf(scalarOf(admin(), QStringLiteral("SELECT CostPrice FROM Goods WHERE ShopCode = ? AND BarCode = '1001' "
                                                                  "AND UnitName = '克'"), { shop }));
    open();
    EXPECT_EQ(child<QDateEdit>("dtpDate")->date(), QDate::currentDate());
    // The member combo shows "-" and stays locked until "chkCustomer" is ticked.
    EXPECT_EQ(combo("cbCustomer")->currentText(), QStringLiteral("-"));
    EXPECT_FALSE(combo("cbCustomer")->isEnabled());
    EXPECT_EQ(items(combo("lckEmploee")), (QStringList{ QStringLiteral("李娜"), QStringLiteral("王强"), QStringLiteral("陈静") }));

    // Confirming with no code warns about the code before any other check.
    confirm();
    EXPECT_EQ(messages.texts(), QStringList{ QStringLiteral("请输入茶叶编号！") });
    messages.clear();
    enterCode(QStringLiteral("9999"));
    EXPECT_EQ(messages.texts(), QStringList{ QStringLiteral("没有找到此茶叶！") });

    messages.clear();
    enterCode(QStringLiteral("12"));   // the sale code of 1001
    EXPECT_EQ(child<QLineEdit>("edtGoodsName")->text(), QStringLiteral("安溪铁观音"));
    // Both units of the goods are offered, the first is chosen, and the quantity starts at 1.
    EXPECT_EQ(items(combo("cmbDW")), (QStringList{ QStringLiteral("斤"), QStringLiteral("克") }));
    EXPECT_EQ(combo("cmbDW")->currentText(), QStringLiteral("斤"));
    EXPECT_DOUBLE_EQ(child<QDoubleSpinBox>("edtNum")->value(), 1);

    // Checks, each with its warning; nothing is written.
    const struct {
        int employee;
        double quantity;
        const char *unit, *message;
    } refused[] = {
        { -1, 1, "斤", "请输入试泡人！" },
        { 0, 0, "斤", "请输入耗损量！" },
        { 0, 1.5, "斤", "输入耗损泡数必须是整数！" },
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.message);
        messages.clear();
        combo("lckEmploee")->setCurrentIndex(c.employee);
        child<QDoubleSpinBox>("edtNum")->setValue(c.quantity);
        combo("cmbDW")->setCurrentText(QString::fromUtf8(c.unit));
        confirm();
        EXPECT_EQ(messages.texts(), QStringList{ QString::fromUtf8(c.message) });
        EXPECT_TRUE(form().isVisible());
    }
    // No refused confirmation has written a bill or a movement.
    EXPECT_TRUE(records().isEmpty());

    // 1.5 in the second unit; the member list counts only when ticked.
    messages.clear();
    combo("lckEmploee")->setCurrentText(QStringLiteral("王强"));
    combo("cmbDW")->setCurrentText(QStringLiteral("克"));
    child<QDoubleSpinBox>("edtNum")->setValue(1.5);
    // A member is chosen but the box is not ticked, so the record must carry no customer.
    combo("cbCustomer")->setCurrentText(QStringLiteral("张伟"));
    // The bill time is combined with the date from "dtpDate", which is today, into billdate.
    child<QTimeEdit>("dtpTime")->setTime(QTime(9, 15, 30));
    child<QLineEdit>("edtReMark")->setText(QStringLiteral("客人试饮"));
    confirm();
    EXPECT_EQ(messages.texts(), QStringList{ QStringLiteral("保存成功！") });
    // A successful save closes the window.
    EXPECT_FALSE(form().isVisible());

    const QList<QVariantMap> written = records();
    ASSERT_EQ(written.size(), 1);
    const QVariantMap &r = written.first();
    EXPECT_TRUE(r.value("billno").toString().startsWith(QStringLiteral("SY002"))) << r.value("billno").toString().toStdString();
    EXPECT_EQ(r.value("billdate").toDateTime(), QDateTime(QDate::currentDate(), QTime(9, 15, 30)));
    EXPECT_EQ(r.value("employeeno").toString(), QStringLiteral("002002"));
    EXPECT_EQ(r.value("opercode").toString(), QStringLiteral("00201"));
    EXPECT_EQ(r.value("shopcode").toString(), shop);
    EXPECT_EQ(r.value("remark").toString(), QStringLiteral("客人试饮"));
    EXPECT_TRUE(r.value("customerid").toString().isEmpty());
    EXPECT_EQ(r.value("goodsid").toString(), QStringLiteral("1240190001"));
    EXPECT_EQ(r.value("unitname").toString(), QStringLiteral("克"));
    // The movement is priced at the cost of the 克 row, not of the goods as a whole.
    EXPECT_EQ(moneyOf(r.value("pricenum")), keCost);
    // The quantity is negative because the goods are used up, and stocks records the stock before
    // the movement.
    EXPECT_DOUBLE_EQ(r.value("stocknum").toDouble(), -1.5);
    EXPECT_DOUBLE_EQ(r.value("stocks").toDouble(), ke);
    EXPECT_EQ(r.value("billtypeid").toInt(), 9);
    EXPECT_EQ(r.value("factdate").toDateTime(), QDate::currentDate().startOfDay());
    // Only the 克 row falls by 1.5, and the 斤 row is unchanged.
    EXPECT_DOUBLE_EQ(stockOf(admin(), QStringLiteral("1001"), QStringLiteral("克")), ke - 1.5);
    EXPECT_DOUBLE_EQ(stockOf(admin(), QStringLiteral("1001"), QStringLiteral("斤")), jin);
}

TEST_F(TastingWindowTest, TheGoodsPickerChoosesCodeAndUnitAndATickedMemberIsRecorded)
{
    const double jin = stockOf(admin(), QStringLiteral("1002"), QStringLiteral("斤"));
    const double liang = stockOf(admin(), QStringLiteral("1002"), QStringLiteral("两"));
    // This lambda stands in for the goods picker dialog. It filters on bar code 1002, then locates
    // the 两 row so that it is current when the dialog is accepted, and the form takes both code
    // and unit from that row.
    dialogs.expect(QStringLiteral("TCommonQryForm"), [](QDialog &d) {
        auto &picker = static_cast<common::GoodsPicker &>(d);
        d.findChild<QCheckBox *>(QStringLiteral("chkBarCode"))->setChecked(true);
        d.findChild<QLineEdit *>(QStringLiteral("edtBarCode"))->setText(QStringLiteral("1002"));
        d.findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
        EXPECT_TRUE(picker.goods().locate(QStringLiteral("BarCode;UnitName"), QVariantList{ QStringLiteral("1002"), QStringLiteral("两") }));
        return int(QDialog::Accepted);
    });
    open();
    // Double-clicking the code box opens the picker. Its current row then fills the code, the name
    // and the unit.
    QTest::mouseDClick(child<QLineEdit>("edtBakcode"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>("edtBakcode")->text(), QStringLiteral("1002"));
    EXPECT_EQ(child<QLineEdit>("edtGoodsName")->text(), QStringLiteral("西湖龙井"));
    EXPECT_EQ(combo("cmbDW")->currentText(), QStringLiteral("两"));

    combo("lckEmploee")->setCurrentIndex(0);
    child<QDoubleSpinBox>("edtNum")->setValue(2);
    // Ticking "chkCustomer" unlocks the member combo, so the chosen member is saved, here as
    // 8000002.
    child<QCheckBox>("chkCustomer")->setChecked(true);
    EXPECT_TRUE(combo("cbCustomer")->isEnabled());
    combo("cbCustomer")->setCurrentText(QStringLiteral("刘芳"));
    confirm();
    EXPECT_EQ(lastMessage(), QStringLiteral("保存成功！"));

    const QList<QVariantMap> written = records();
    ASSERT_FALSE(written.isEmpty());
    EXPECT_EQ(written.last().value("customerid").toString(), QStringLiteral("8000002"));
    EXPECT_EQ(written.last().value("unitname").toString(), QStringLiteral("两"));
    // The 两 row falls by 2, and the 斤 row of the same goods is unchanged.
    EXPECT_DOUBLE_EQ(stockOf(admin(), QStringLiteral("1002"), QStringLiteral("两")), liang - 2);
    EXPECT_DOUBLE_EQ(stockOf(admin(), QStringLiteral("1002"), QStringLiteral("斤")), jin);
}

} // namespace
