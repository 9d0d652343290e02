/*
 * Prepares a bill's receipt: prepare() copies the line data set into a packet, reads the printed
 * unit of each distinct unit name in one CT_Unit query, and splits the lines into a first band of
 * regular lines and a second band of those with IsSubJoin true. It picks the template by whether
 * the second band has rows, hands both bands to the report, and lets the report ask variable() for
 * the values kept from the call. preview() runs prepare() and then the preview dialog; close()
 * empties the three packets.
 */
#include "BillReceipt.h"

#include "TillLog.h"
#include "bill/BillLines.h"
#include "dataset/ClientDataSet.h"
#include "dataset/FieldValue.h"
#include "remote/RemoteData.h"
#include "report/ReportPreviewDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>

namespace leaf::till {

namespace {

// The band list fields, each copied from the line of the same name.
const QList<Column> &bandColumns()
{
    // The list order is the band column order; each value is looked up by name in the work copy,
    // so the column order of the lines does not matter.
    static const QList<Column> columns = {
        { line::BillNo, FieldType::Text },     { line::GoodsId, FieldType::Text },   { line::BarCode, FieldType::Text },
        { line::GoodsName, FieldType::Text },  { line::Stocks, FieldType::Float },   { line::UnitName, FieldType::Text },
        { line::Price, FieldType::Money },     { line::BillSum, FieldType::Money },  { line::CheckID, FieldType::Text },
        { line::StockNum, FieldType::Float },  { line::IsSubJoin, FieldType::Boolean }, { line::GoodsNum, FieldType::Text },
    };
    return columns;
}

QString moneyText(Money m)
{
    return fieldvalue::toText(QVariant::fromValue(m));
}

// CT_Unit.Unit of every unit name (the printed unit); one read.
QHash<QString, QString> printedUnits(RemoteData &remote, const DataPacket &lines)
{
    // Each distinct unit name is kept once, in first-seen order.
    QStringList names;
    const int unitColumn = lines.indexOf(line::UnitName);
    for (const QVariantList &row : lines.rows) {
        const QString unit = row.value(unitColumn).toString();
        if (!names.contains(unit))
            names << unit;
    }
    QHash<QString, QString> units;
    // Reached only when there are no rows, and then no read is made.
    if (names.isEmpty())
        return units;
    QVariantList params;
    for (const QString &n : names)
        params << n;
    // One placeholder per name, with the names bound as values: three names give "IN (?, ?, ?)".
    const DataPacket p = remote.read(QStringLiteral("dspCommon"),
                                     QStringLiteral("SELECT UnitName, Unit FROM CT_Unit WHERE UnitName IN (%1)")
                                         .arg(QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                                     params);
    // A unit name with no CT_Unit row stays out of the hash, so its band line gets an empty unit.
    for (const QVariantList &row : p.rows)
        units.insert(row.value(0).toString(), row.value(1).toString());
    return units;
}

} // namespace

TBillReceipt::TBillReceipt()
    : m_reportDir(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Report")))
{
}

bool TBillReceipt::prepare(const ClientDataSet &lines, RemoteData &remote, const ReceiptValues &values)
{
    // An inactive or empty data set returns false and leaves the previous work copy, bands and
    // template untouched.
    if (!lines.isActive() || lines.isEmpty())
        return false;
    m_work = lines.toPacket();
    m_values = values;
    const QHash<QString, QString> units = printedUnits(remote, m_work);

    m_first = DataPacket{ bandColumns(), {} };
    m_second = DataPacket{ bandColumns(), {} };
    // If the lines have no IsSubJoin column, row.value(-1) gives a null value that reads false, so
    // every line goes to the first band.
    const int complimentaryColumn = m_work.indexOf(line::IsSubJoin);
    for (const QVariantList &row : std::as_const(m_work.rows)) {
        QVariantList band;
        for (const Column &c : bandColumns()) {
            const QVariant v = row.value(m_work.indexOf(c.name));
            // The unit name is replaced by its printed unit; every other field is copied
            // unchanged.
            band << (c.name == line::UnitName ? QVariant(units.value(v.toString())) : v);
        }
        (row.value(complimentaryColumn).toBool() ? m_second : m_first).rows.append(band);
    }

    const QString name = m_second.rows.isEmpty() ? QStringLiteral("Bill2.html") : QStringLiteral("Bill.html");
    m_templateFile = QDir(m_reportDir).filePath(name);
    QString error;
    // A template that fails to load is only logged; prepare() still returns true.
    if (!m_report.loadTemplate(m_templateFile, &error))
        qCWarning(lcTill).noquote() << "receipt template" << m_templateFile << "not loaded:" << error;
    m_report.setDetail(m_first);
    // The first band is the default detail source, and the second is the source named "Second".
    m_report.setDetail(QString::fromLatin1(secondSource), m_second);
    m_report.clearValues();
    // Values are fetched on demand through variable(); the lambda captures this, which holds
    // because the report is a member of this object.
    m_report.setValueProvider([this](const QString &n) { return variable(n); });
    return true;
}

// Names must match exactly; the money values are formatted as text, and an unset payType gives
// null.
QVariant TBillReceipt::variable(const QString &name) const
{
    const ReceiptValues &v = m_values;
    if (name == QLatin1String("ShopName")) return v.shopName;
    if (name == QLatin1String("AddParam")) return v.addParam;
    if (name == QLatin1String("AddParam2")) return v.addParam2;
    if (name == QLatin1String("ManNo")) return v.manNo;
    if (name == QLatin1String("BillNo")) return v.billNo;
    if (name == QLatin1String("TFNo")) return v.tfNo;
    if (name == QLatin1String("Discount")) return v.discount;
    if (name == QLatin1String("InMoney")) return v.inMoney;
    if (name == QLatin1String("ShouldGet")) return moneyText(v.shouldGet);
    if (name == QLatin1String("PayType")) return v.payType ? QVariant(*v.payType) : QVariant();
    if (name == QLatin1String("OutMoney")) return moneyText(v.outMoney);
    return {};
}

void TBillReceipt::preview(const ClientDataSet &lines, RemoteData &remote, const ReceiptValues &values, QWidget *parent)
{
    if (prepare(lines, remote, values))
        report::ReportPreviewDialog::preview(m_report, parent);
}

void TBillReceipt::close()
{
    // Only the packets are cleared; the values, template file and report keep what the last
    // prepare() set.
    m_work = {};
    m_first = {};
    m_second = {};
}

} // namespace leaf::till
