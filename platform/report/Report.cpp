/*
 * Fills a parsed template with named values, detail row sets and an optional value provider,
 * renders it to HTML, and lays that out in a QTextDocument for a PDF file or a printer. Renderer
 * walks the template parts recursively. It resolves each name against the current detail row, then
 * the set values, then the provider, and collects the names it cannot resolve. Layout happens at a
 * fixed 96 dpi, and the template's page setup gives the page size, the margins and an optional
 * single page as tall as the content.
 */
#include "Report.h"

#include "ReportLog.h"
#include "dataset/ClientDataSet.h"
#include "dataset/DisplayFormat.h"
#include "money/Money.h"

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QFontDatabase>
#include <QImage>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QTextDocument>
#include <algorithm>

namespace leaf::report {

namespace {

constexpr double MmPerInch = 25.4;
constexpr int LayoutDpi = 96;

// Reports are laid out at a fixed 96 dots per inch whatever the screen, so
// that "px" in a template means the same on every machine and every device.
QPaintDevice &layoutDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        // 96 / 25.4 * 1000 is about 3779.5 dots per meter, stored as 3780.
        image.setDotsPerMeterX(qRound(LayoutDpi / MmPerInch * 1000));
        image.setDotsPerMeterY(qRound(LayoutDpi / MmPerInch * 1000));
        return image;
    }();
    return device;
}

// For example, 210 mm becomes 210 / 25.4 * 96, about 793.7 layout units.
double mmToLayout(double mm) { return mm / MmPerInch * LayoutDpi; }
double layoutToMm(double units) { return units / LayoutDpi * MmPerInch; }

QString escaped(const QString &text)
{
    // Text is escaped before newlines become <br/>, so the inserted tags are not escaped
    // themselves.
    QString html = text.toHtmlEscaped();
    html.replace(u'\n', QStringLiteral("<br/>"));
    return html;
}

bool hasContent(const QVariant &value)
{
    // Null and empty text count as no content; zero, false and other non-text values count as
    // content.
    if (isNull(value))
        return false;
    if (value.typeId() == QMetaType::QString)
        return !value.toString().isEmpty();
    return true;
}

// Money values are added exactly in 1/10000 units. The column's declared type then picks which of
// the three totals is returned, so an empty or all-null column gives zero of that type.
QVariant columnSum(const DataPacket &packet, int column)
{
    const FieldType type = packet.columns[column].type;
    Money money;
    double real = 0;
    qint64 whole = 0;
    for (const QVariantList &row : packet.rows) {
        const QVariant &v = row.value(column);
        if (isNull(v))
            continue;
        if (v.typeId() == qMetaTypeId<Money>())
            money += v.value<Money>();
        else if (type == FieldType::Integer)
            whole += v.toLongLong();
        else
            real += v.toDouble();
    }
    if (type == FieldType::Money)
        return QVariant::fromValue(money);
    if (type == FieldType::Integer)
        return whole;
    return real;
}

} // namespace

// Walks the template parts and writes the HTML.
struct Renderer {
    // Held by reference, so the Renderer must not outlive the report it renders.
    const Report &report;
    // Each name is listed once, ignoring case, in the order it first failed.
    QStringList unresolved;

    struct Row {
        // A null packet means the part lies outside every detail band; index is then unused.
        const DataPacket *packet = nullptr;
        int index = -1;
    };

    void missing(const QString &name)
    {
        if (!unresolved.contains(name, Qt::CaseInsensitive))
            unresolved.append(name);
    }

    const DataPacket *source(const QString &name) const
    {
        // setDetail stores source names lowercased, so this lookup ignores case.
        const auto it = report.m_sources.constFind(name.toLower());
        return it == report.m_sources.constEnd() ? nullptr : &it.value();
    }

    bool lookup(const QString &name, const Row &row, QVariant *out) const
    {
        // The current detail row's columns come first, then values set with setValue, then the
        // provider, which marks an unknown name with an invalid QVariant.
        if (row.packet) {
            const int column = row.packet->indexOf(name);
            if (column >= 0) {
                *out = row.packet->rows[row.index].value(column);
                return true;
            }
        }
        const auto it = report.m_values.constFind(name.toLower());
        if (it != report.m_values.constEnd()) {
            *out = it.value();
            return true;
        }
        if (report.m_provider) {
            const QVariant v = report.m_provider(name);
            if (v.isValid()) {
                *out = v;
                return true;
            }
        }
        return false;
    }

    QString field(const FieldRef &f, const Row &row)
    {
        QVariant value;
        switch (f.kind) {
        case FieldKind::LineNumber:
            // Outside a detail band the line number is empty; inside one it is 1-based, so the
            // first row shows 1.
            if (!row.packet)
                return {};
            value = qint64(row.index + 1);
            break;
        case FieldKind::Count: {
            const DataPacket *p = source(f.source);
            // An unknown source counts as 0 rows and is not reported as unresolved.
            value = qint64(p ? p->rows.size() : 0);
            break;
        }
        case FieldKind::Sum: {
            const DataPacket *p = source(f.source);
            const int column = p ? p->indexOf(f.name) : -1;
            if (column < 0) {
                // Reported as "source.name", or as the bare name when no source is given.
                missing(f.source.isEmpty() ? f.name : f.source + u'.' + f.name);
                return {};
            }
            value = columnSum(*p, column);
            break;
        }
        case FieldKind::Value:
            if (!lookup(f.name, row, &value)) {
                missing(f.name);
                return {};
            }
            break;
        }
        // Every value is formatted with the field's format and then HTML-escaped; the template's
        // text parts are appended unescaped.
        return escaped(formatValue(value, f.format));
    }

    bool condition(const TemplatePart &part, const Row &row) const
    {
        bool holds = false;
        // A name that names a data source tests whether it has rows; otherwise the value must
        // resolve and have content. A name that cannot be resolved gives false here and is not
        // added to unresolved.
        if (const DataPacket *p = source(part.name)) {
            holds = !p->rows.isEmpty();
        } else {
            QVariant v;
            holds = lookup(part.name, row, &v) && hasContent(v);
        }
        return holds != part.negated;
    }

    void write(const QList<TemplatePart> &parts, const Row &row, QString *out)
    {
        for (const TemplatePart &part : parts) {
            switch (part.kind) {
            case TemplatePart::Kind::Text:
                out->append(part.text);
                break;
            case TemplatePart::Kind::Field:
                out->append(field(part.field, row));
                break;
            case TemplatePart::Kind::If:
                // An If block keeps the current row, so fields inside it still see the enclosing
                // detail row.
                if (condition(part, row))
                    write(part.children, row, out);
                break;
            case TemplatePart::Kind::Detail:
                if (const DataPacket *p = source(part.name)) {
                    // The children are written once per row, with that row current; a nested band
                    // switches to its own rows.
                    for (int i = 0; i < p->rows.size(); ++i)
                        write(part.children, Row{ p, i }, out);
                } else {
                    qCDebug(lcReport) << "no data source" << part.name << "for a detail band";
                }
                break;
            }
        }
    }
};

void Report::setValue(const QString &name, const QVariant &value)
{
    // Lowercasing here and in lookup makes value names case-insensitive.
    m_values.insert(name.toLower(), value);
}

void Report::setDetail(const QString &source, const DataPacket &rows)
{
    m_sources.insert(source.toLower(), rows);
}

void Report::setDetail(const QString &source, const ClientDataSet &dataSet)
{
    DataPacket packet;
    // An inactive dataset gives an empty packet, so its band prints nothing and its count is 0.
    if (dataSet.isActive()) {
        packet.columns = dataSet.columns();
        for (int r = 0; r < dataSet.recordCount(); ++r) {
            QVariantList row;
            row.reserve(packet.columns.size());
            for (int c = 0; c < packet.columns.size(); ++c)
                row.append(dataSet.valueAt(r, c));
            packet.rows.append(row);
        }
    }
    setDetail(source, packet);
}

QString Report::render() const
{
    Renderer renderer{ *this, {} };
    QString html;
    renderer.write(m_template.parts(), {}, &html);
    // Replaced on each render, so it reflects only the latest one.
    m_unresolved = renderer.unresolved;
    if (!m_unresolved.isEmpty())
        qCDebug(lcReport) << "unresolved names" << m_unresolved;
    return html;
}

std::unique_ptr<QTextDocument> Report::document() const
{
    auto doc = std::make_unique<QTextDocument>();
    // reportFont adds a Chinese fallback family for text the system font lacks.
    doc->setDefaultFont(reportFont());
    doc->setHtml(render());
    return doc;
}

int Report::printTo(QPagedPaintDevice &device) const
{
    const PageSetup &page = m_template.page();
    const QMarginsF &margins = page.marginsMm;
    // The width is at least 1 mm, so wide margins never give a zero or negative text width.
    const double contentWidthMm = std::max(1.0, page.widthMm() - margins.left() - margins.right());

    std::unique_ptr<QTextDocument> doc = document();
    // The layout device is set before the text width so "px" sizes are measured at 96 dpi.
    doc->documentLayout()->setPaintDevice(&layoutDevice());
    doc->setTextWidth(mmToLayout(contentWidthMm));

    QPageLayout layout(page.pageSize, page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       margins, QPageLayout::Millimeter);
    if (page.autoHeight) {
        // One page as long as the content, with a little room for rounding.
        const double heightMm = layoutToMm(doc->size().height()) + margins.top() + margins.bottom() + 1.0;
        // Portrait keeps the custom width and height from being swapped as they would be in
        // landscape.
        layout.setOrientation(QPageLayout::Portrait);
        layout.setPageSize(QPageSize(QSizeF(page.widthMm(), heightMm), QPageSize::Millimeter, QString(),
                                     QPageSize::ExactMatch),
                           margins);
    }
    // A refused layout is only logged; printing goes on, and the document is still paged by
    // `layout`.
    if (!device.setPageLayout(layout))
        qCWarning(lcReport) << "the device refused the page layout" << layout;
    const QRectF content = layout.paintRect(QPageLayout::Millimeter);
    // The document's page size is the printable rect in layout units, so pageCount matches the
    // pages printed.
    doc->setPageSize(QSizeF(mmToLayout(content.width()), mmToLayout(content.height())));
    const int pages = doc->pageCount();
    doc->print(&device);
    return pages;
}

bool Report::writePdf(const QString &path, QString *error) const
{
    // QSaveFile writes to a temporary file and replaces `path` only on commit, so a failure leaves
    // any existing file unchanged.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    {
        // The writer lives in this inner scope so it is destroyed, finishing the PDF, before
        // commit.
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("Leafhall"));
        writer.setTitle(QFileInfo(m_template.fileName()).completeBaseName());
        printTo(writer);
    }
    if (!file.commit()) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

void Report::print(QPrinter &printer) const
{
    // The page count returned by printTo is dropped.
    printTo(printer);
}

QFont reportFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    QStringList families{ font.family() };
    // Only the first non-private Simplified Chinese family is added, after the system font's
    // family.
    const QStringList chinese = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    for (const QString &family : chinese) {
        if (!QFontDatabase::isPrivateFamily(family) && !families.contains(family)) {
            families.append(family);
            break;
        }
    }
    font.setFamilies(families);
    return font;
}

} // namespace leaf::report
