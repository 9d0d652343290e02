#pragma once

#include "data/DataPacket.h"
#include "money/Money.h"
#include "report/Report.h"

#include <QString>
#include <optional>

class QWidget;

namespace leaf {
class ClientDataSet;
class RemoteData;
}

namespace leaf::till {

// The values a receipt prints besides its lines.
struct ReceiptValues {
    QString shopName;    // ShopName
    QString addParam;    // AddParam: "地址：..."
    QString addParam2;   // AddParam2: "电话：..."
    QString manNo;       // ManNo: operator name
    QString billNo;      // BillNo
    QString tfNo;        // TFNo: member name
    double discount = 10;
    QString inMoney;     // InMoney: the money-received box as typed
    Money shouldGet;     // ShouldGet: amount due
    std::optional<QString> payType;   // PayType: "现金", "刷卡", "转账"
    Money outMoney;      // OutMoney: change
};

// The receipt of the bill being rung up: the lines in two band lists
// (goods sold, complimentary goods), the template "Report/Bill" when there
// is a complimentary line, else "Report/Bill2", and the named values.
class TBillReceipt {
public:
    static constexpr const char *secondSource = "Second";

    TBillReceipt();

    // Where the templates are; default: "Report" beside the program.
    void setReportDir(const QString &dir) { m_reportDir = dir; }
    QString reportDir() const { return m_reportDir; }

    // Copies the lines, reads the printed units (one read) and loads the
    // template. False when there are no lines.
    bool prepare(const ClientDataSet &lines, RemoteData &remote, const ReceiptValues &values);

    const DataPacket &workCopy() const { return m_work; }
    const DataPacket &firstBand() const { return m_first; }
    const DataPacket &secondBand() const { return m_second; }
    // The template file chosen by the last prepare().
    QString templateFile() const { return m_templateFile; }
    // The value of a named variable; null for a name the till does not know.
    QVariant variable(const QString &name) const;

    report::Report &report() { return m_report; }

    // Prepares and shows the preview (print and PDF from there).
    void preview(const ClientDataSet &lines, RemoteData &remote, const ReceiptValues &values, QWidget *parent);
    // Closes the work copy.
    void close();

private:
    QString m_reportDir;
    DataPacket m_work;
    DataPacket m_first;
    DataPacket m_second;
    QString m_templateFile;
    ReceiptValues m_values;
    report::Report m_report;
};

} // namespace leaf::till
