#pragma once

#include <QList>
#include <QMarginsF>
#include <QPageSize>
#include <QString>
#include <optional>

namespace leaf::report {

// A report template: HTML with named fields, filled by Report.
//
// Fields (anywhere in the text):
//   [Name]               a named value (Report::setValue / the value provider);
//                        inside a detail band first a field of the band's row
//   [Name:format]        the same, shown with a display format ("￥0.00",
//                        "0.000", "yyyy-MM-dd"; see leaf::formatValue)
//   [#]                  inside a detail band: the row's number, from 1
//   [Sum(Field):format]  sum of a field over the rows of the main data source
//   [Sum(Source.Field)]  ... of a named data source
//   [Count()]  [Count(Source)]   number of rows
//   [[                   a literal "["
// A name is letters, digits and "_", not starting with a digit; any other
// text in brackets stays as it is. Values are escaped as HTML.
//
// Bands (HTML comments, each on its own or inline):
//   <!--detail--> ... <!--/detail-->              repeated per row of the
//                                                 main data source
//   <!--detail Second--> ... <!--/detail-->       ... of the data source "Second"
//   <!--if Name--> ... <!--/if-->                 kept when Name is a data
//                                                 source with rows, or a value
//                                                 that is not empty
//   <!--if !Name--> ... <!--/if-->                the opposite
// Whatever comes before the first band is the header, after the last the
// footer. Detail bands do not nest; conditions nest freely.
//
// Page (optional, once, anywhere):
//   <!--page size=A4 margin=10-->                 a named paper size
//   <!--page width=80 height=auto margin=2-->     a custom page in mm; "auto"
//                                                 height makes one page as
//                                                 long as the content
// "margin" sets all four margins in mm; "margin-left", "margin-top",
// "margin-right" and "margin-bottom" set one each; "landscape=1" turns the page.
struct PageSetup {
    QPageSize pageSize = QPageSize(QPageSize::A4);
    bool autoHeight = false;
    bool landscape = false;
    QMarginsF marginsMm = QMarginsF(10, 10, 10, 10);

    double widthMm() const;
};

enum class FieldKind { Value, LineNumber, Sum, Count };

struct FieldRef {
    FieldKind kind = FieldKind::Value;
    QString name;      // Value, Sum: the field or value name
    QString source;    // Sum, Count: the data source ("" = main)
    QString format;
};

// One piece of a parsed template.
struct TemplatePart {
    enum class Kind { Text, Field, Detail, If };
    Kind kind = Kind::Text;
    QString text;                 // Text: literal HTML
    FieldRef field;               // Field
    QString name;                 // Detail: the data source; If: the condition's name
    bool negated = false;         // If: "!Name"
    QList<TemplatePart> children; // Detail, If
};

class ReportTemplate {
public:
    ReportTemplate() = default;

    // Parses template text; nullopt with `error` set when the bands do not
    // match up or a page directive is wrong.
    static std::optional<ReportTemplate> parse(const QString &text, QString *error = nullptr);
    // Reads and parses a UTF-8 file.
    static std::optional<ReportTemplate> fromFile(const QString &path, QString *error = nullptr);

    // Replaces this template by the file's; when the file is missing or
    // cannot be parsed this template stays as it is and false is returned.
    bool load(const QString &path, QString *error = nullptr);

    bool isEmpty() const { return m_parts.isEmpty(); }
    const QList<TemplatePart> &parts() const { return m_parts; }
    const PageSetup &page() const { return m_page; }
    QString fileName() const { return m_fileName; }
    // The data sources the detail bands use ("" = main).
    QStringList detailSources() const;

private:
    QList<TemplatePart> m_parts;
    PageSetup m_page;
    QString m_fileName;
};

} // namespace leaf::report
