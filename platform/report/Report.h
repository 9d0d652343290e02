#pragma once

#include "ReportTemplate.h"
#include "data/DataPacket.h"

#include <QFont>
#include <QHash>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPrinter;
class QTextDocument;

namespace leaf {
class ClientDataSet;
}

namespace leaf::report {

// Fills a template with named values and the rows of its data sources and
// gives the result as HTML, as a document, as PDF or on a printer.
//
//     Report report(*ReportTemplate::fromFile(path));
//     report.setValue("ShopName", shopName);
//     report.setValueProvider([&](const QString &name) { return variable(name); });
//     report.setDetail(lines);                  // the main data source
//     report.setDetail("Second", giftLines);    // a named one
//     report.writePdf(pdfPath);
//
// A named value is looked up in the values set with setValue, then asked
// of the value provider; inside a detail band the band's row comes first.
// Names are matched without regard to case. A name nobody answers shows
// as empty text and is listed by unresolvedNames().
class Report {
public:
    using ValueProvider = std::function<QVariant(const QString &name)>;

    Report() = default;
    explicit Report(ReportTemplate tpl) : m_template(std::move(tpl)) {}

    void setTemplate(const ReportTemplate &tpl) { m_template = tpl; }
    const ReportTemplate &reportTemplate() const { return m_template; }
    // Loads a template file; a missing or broken file keeps the template in
    // use and returns false.
    bool loadTemplate(const QString &path, QString *error = nullptr) { return m_template.load(path, error); }

    void setValue(const QString &name, const QVariant &value);
    void clearValues() { m_values.clear(); }
    void setValueProvider(ValueProvider provider) { m_provider = std::move(provider); }

    // The rows of a data source, taken when called: a packet as it is, a
    // dataset's visible rows in its current order. "" is the main source.
    void setDetail(const DataPacket &rows) { setDetail(QString(), rows); }
    void setDetail(const ClientDataSet &dataSet) { setDetail(QString(), dataSet); }
    void setDetail(const QString &source, const DataPacket &rows);
    void setDetail(const QString &source, const ClientDataSet &dataSet);
    void clearDetails() { m_sources.clear(); }

    // The filled template as HTML.
    QString render() const;
    // Names the last render() could not resolve, each once.
    QStringList unresolvedNames() const { return m_unresolved; }

    // The filled template as a document in the report font, for showing.
    std::unique_ptr<QTextDocument> document() const;

    // Lays the report out on the template's page and writes it. Returns
    // false with `error` when the file cannot be written.
    bool writePdf(const QString &path, QString *error = nullptr) const;
    // Prints on the printer with the template's page.
    void print(QPrinter &printer) const;
    // Either of the above on any paged device; returns the number of pages.
    int printTo(QPagedPaintDevice &device) const;

private:
    friend struct Renderer;

    ReportTemplate m_template;
    QHash<QString, QVariant> m_values;       // by lower-case name
    ValueProvider m_provider;
    QHash<QString, DataPacket> m_sources;    // by lower-case source name
    mutable QStringList m_unresolved;
};

// The font reports use unless the template says otherwise: the system's
// general font, falling back to an installed Chinese font for CJK text.
QFont reportFont();

} // namespace leaf::report
