/*
 * Parses report template text into a tree of TemplatePart and reads the optional page directive
 * into PageSetup. One regular expression finds every band comment, field and "[[" escape. parse()
 * copies the text between matches into Text parts and pushes a Frame for each opening band. A
 * closing band pops the frame into its parent. Any mismatch, or a bad page directive, ends parsing
 * with a message that gives the line number. fromFile() and load() add file reading and UTF-8
 * checking on top of parse().
 */
#include "ReportTemplate.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSizeF>
#include <QStringDecoder>

namespace leaf::report {

double PageSetup::widthMm() const
{
    // QPageSize gives the portrait size; a landscape page is as wide as that size is tall.
    const QSizeF size = pageSize.size(QPageSize::Millimeter);
    return landscape ? size.height() : size.width();
}

namespace {

// The expression is built once and shared by every parse. Case is ignored for the band words and
// for Sum and Count, and ".*?" may run across lines inside a band comment.
const QRegularExpression &tokenPattern()
{
    // 1: "/" of a closing band, 2: band word, 3: its arguments,
    // 4: "[[", 5: field body, 6: format.
    static const QRegularExpression re(
        QStringLiteral(R"(<!--\s*(/?)\s*(detail|if|page)\b(.*?)-->)"
                       R"(|(\[\[))"
                       R"(|\[(#|[A-Za-z_][A-Za-z0-9_]*|(?:[Ss][Uu][Mm]|[Cc][Oo][Uu][Nn][Tt])\(\s*(?:[A-Za-z_][A-Za-z0-9_]*(?:\.[A-Za-z_][A-Za-z0-9_]*)?)?\s*\))(?::([^\]\r\n]*))?\])"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return re;
}

// Splits a matched field body into a FieldRef. For example, "Sum(Gift.Price)" with format "0.00"
// gives kind Sum, source "Gift" and name "Price". "Count()" gives kind Count with the empty
// source, which is the main one.
FieldRef parseField(const QString &body, const QString &format)
{
    FieldRef f;
    f.format = format;
    if (body == u"#") {
        f.kind = FieldKind::LineNumber;
        return f;
    }
    const qsizetype open = body.indexOf(u'(');
    if (open < 0) {
        f.name = body;
        return f;
    }
    // The pattern only lets a body with "(" begin with sum or count, so anything not equal to sum
    // is Count.
    f.kind = body.left(open).compare(u"sum", Qt::CaseInsensitive) == 0 ? FieldKind::Sum : FieldKind::Count;
    // Takes what lies between the brackets. For "Sum(Gift.Price)", size 15 and open 3 give mid(4,
    // 10), which is "Gift.Price".
    const QString arg = body.mid(open + 1, body.size() - open - 2).trimmed();
    const qsizetype dot = arg.indexOf(u'.');
    if (f.kind == FieldKind::Count) {
        f.source = arg;
    } else if (dot >= 0) {
        f.source = arg.left(dot);
        f.name = arg.mid(dot + 1);
    } else {
        f.name = arg;
    }
    return f;
}

// Accepts a plain number or one ending in "mm", in any case. "12.5mm" gives 12.5; negative or
// non-numeric text returns false and leaves *out unchanged.
bool parseMm(const QString &text, double *out)
{
    QString t = text.trimmed().toLower();
    if (t.endsWith(u"mm"))
        t.chop(2);
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || v < 0)
        return false;
    *out = v;
    return true;
}

// Reads space-separated key=value items into a fresh PageSetup and writes it to *page only when
// every item is valid. As a result, a failed directive leaves the default A4 page with 10 mm
// margins in place.
bool parsePage(const QString &args, PageSetup *page, QString *error)
{
    static const QHash<QString, QPageSize::PageSizeId> named = {
        { QStringLiteral("a3"), QPageSize::A3 },   { QStringLiteral("a4"), QPageSize::A4 },
        { QStringLiteral("a5"), QPageSize::A5 },   { QStringLiteral("a6"), QPageSize::A6 },
        { QStringLiteral("b5"), QPageSize::B5 },   { QStringLiteral("letter"), QPageSize::Letter },
    };
    PageSetup p;
    double width = -1, height = -1;
    bool autoHeight = false;
    QString sizeName;
    const QStringList items = args.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    for (const QString &item : items) {
        const qsizetype eq = item.indexOf(u'=');
        const QString key = (eq < 0 ? item : item.left(eq)).toLower();
        const QString value = eq < 0 ? QString() : item.mid(eq + 1);
        double mm = 0;
        bool ok = true;
        if (key == u"size") {
            sizeName = value.toLower();
            // Only the names in the table are accepted; any other size, such as "a2", is an error.
            ok = named.contains(sizeName);
        } else if (key == u"width") {
            ok = parseMm(value, &width) && width > 0;
        } else if (key == u"height") {
            autoHeight = value.compare(u"auto", Qt::CaseInsensitive) == 0;
            ok = autoHeight || (parseMm(value, &height) && height > 0);
        } else if (key == u"landscape") {
            // A bare "landscape" with no "=" counts as true; any value other than "1" or "true"
            // turns it off.
            p.landscape = value.isEmpty() || value == u"1" || value.compare(u"true", Qt::CaseInsensitive) == 0;
        } else if (key == u"margin") {
            ok = parseMm(value, &mm);
            // When one of these margin items fails to parse, mm stays 0, but the error return
            // below discards p.
            p.marginsMm = QMarginsF(mm, mm, mm, mm);
        } else if (key == u"margin-left") {
            ok = parseMm(value, &mm);
            p.marginsMm.setLeft(mm);
        } else if (key == u"margin-top") {
            ok = parseMm(value, &mm);
            p.marginsMm.setTop(mm);
        } else if (key == u"margin-right") {
            ok = parseMm(value, &mm);
            p.marginsMm.setRight(mm);
        } else if (key == u"margin-bottom") {
            ok = parseMm(value, &mm);
            p.marginsMm.setBottom(mm);
        } else {
            ok = false;
        }
        // The first bad or unknown item stops parsing, and the message quotes that item as
        // written.
        if (!ok) {
            *error = QStringLiteral("page: cannot use \"%1\"").arg(item);
            return false;
        }
    }
    if (!sizeName.isEmpty() && (width > 0 || height > 0 || autoHeight)) {
        *error = QStringLiteral("page: give either size or width and height");
        return false;
    }
    if (!sizeName.isEmpty()) {
        p.pageSize = QPageSize(named.value(sizeName));
    } else if (width > 0) {
        // A custom page; its height is worked out from the content when not given.
        p.autoHeight = height <= 0;
        p.pageSize = QPageSize(QSizeF(width, p.autoHeight ? width : height), QPageSize::Millimeter,
                               QString(), QPageSize::ExactMatch);
    } else if (height > 0 || autoHeight) {
        *error = QStringLiteral("page: a height needs a width");
        return false;
    }
    *page = p;
    return true;
}

struct Frame {
    // Each open band in parse() has one frame. stack[0] is the root; its children become the
    // template's parts.
    TemplatePart part;   // Detail or If being collected; the root for the bottom frame
    // Stays true for conditions nested inside a detail band, so a detail band under them is still
    // refused.
    bool inDetail = false;
};

// Joins consecutive text into one Text part, so a "[[" escape does not split the text around it.
// Empty text adds nothing.
void appendText(QList<TemplatePart> &parts, const QString &text)
{
    if (text.isEmpty())
        return;
    if (!parts.isEmpty() && parts.last().kind == TemplatePart::Kind::Text) {
        parts.last().text += text;
        return;
    }
    TemplatePart t;
    t.text = text;
    parts.append(t);
}

// Walks the whole tree depth-first and records each detail band's source once, ignoring case, in
// order of first appearance. The main source is recorded as "".
void collectSources(const QList<TemplatePart> &parts, QStringList *out)
{
    for (const TemplatePart &p : parts) {
        if (p.kind == TemplatePart::Kind::Detail && !out->contains(p.name, Qt::CaseInsensitive))
            out->append(p.name);
        collectSources(p.children, out);
    }
}

} // namespace

std::optional<ReportTemplate> ReportTemplate::parse(const QString &text, QString *error)
{
    QString dummy;
    // Errors always go to err, so the code below need not check whether the caller asked for them.
    QString &err = error ? *error : dummy;
    ReportTemplate tpl;
    QList<Frame> stack(1);
    bool pageSeen = false;
    qsizetype pos = 0;
    const auto lineAt = [&text](qsizetype at) { return text.left(at).count(u'\n') + 1; };

    auto it = tokenPattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // The text between the previous match and this one goes into the innermost open band.
        appendText(stack.last().part.children, text.mid(pos, m.capturedStart() - pos));
        pos = m.capturedEnd();

        if (m.capturedLength(4) > 0) {
            appendText(stack.last().part.children, QStringLiteral("["));
            continue;
        }
        if (m.capturedLength(5) > 0) {
            TemplatePart f;
            f.kind = TemplatePart::Kind::Field;
            f.field = parseField(m.captured(5), m.captured(6));
            stack.last().part.children.append(f);
            continue;
        }
        const bool closing = m.capturedLength(1) > 0;
        const QString word = m.captured(2).toLower();
        const QString args = m.captured(3).trimmed();
        const int line = int(lineAt(m.capturedStart()));
        if (word == u"page") {
            // A second page directive, or a closing "<!--/page-->", is an error.
            if (closing || pageSeen) {
                err = QStringLiteral("line %1: one page directive only").arg(line);
                return std::nullopt;
            }
            pageSeen = true;
            if (!parsePage(args, &tpl.m_page, &err)) {
                err = QStringLiteral("line %1: %2").arg(line).arg(err);
                return std::nullopt;
            }
            continue;
        }
        const TemplatePart::Kind kind = word == u"detail" ? TemplatePart::Kind::Detail : TemplatePart::Kind::If;
        if (closing) {
            // A closing band may repeat the name, with or without "!", as in "<!--/if !Paid-->".
            // With no name it closes whatever band of that kind is open.
            QString closeName = args;
            if (closeName.startsWith(u'!'))
                closeName = closeName.mid(1).trimmed();
            // The check fails when only the root is open, when the innermost band is of the other
            // kind, or when a given name differs, ignoring case, from the name it opened with.
            if (stack.size() == 1 || stack.last().part.kind != kind
                || (!closeName.isEmpty() && closeName.compare(stack.last().part.name, Qt::CaseInsensitive) != 0)) {
                err = QStringLiteral("line %1: <!--/%2--> closes nothing open").arg(line).arg(word);
                return std::nullopt;
            }
            const Frame done = stack.takeLast();
            stack.last().part.children.append(done.part);
            continue;
        }
        Frame frame;
        frame.part.kind = kind;
        frame.inDetail = stack.last().inDetail || kind == TemplatePart::Kind::Detail;
        if (kind == TemplatePart::Kind::Detail) {
            if (stack.last().inDetail) {
                err = QStringLiteral("line %1: a detail band inside a detail band").arg(line);
                return std::nullopt;
            }
            // The arguments become the source name as written; "<!--detail-->" gives "", the main
            // source.
            frame.part.name = args;
        } else {
            QString name = args;
            if (name.startsWith(u'!')) {
                frame.part.negated = true;
                name = name.mid(1).trimmed();
            }
            if (name.isEmpty()) {
                err = QStringLiteral("line %1: <!--if--> needs a name").arg(line);
                return std::nullopt;
            }
            frame.part.name = name;
        }
        stack.append(frame);
    }
    appendText(stack.last().part.children, text.mid(pos));
    // Only the innermost open band is named in the message.
    if (stack.size() > 1) {
        err = QStringLiteral("<!--%1 %2--> is not closed")
                  .arg(stack.last().part.kind == TemplatePart::Kind::Detail ? QStringLiteral("detail") : QStringLiteral("if"),
                       stack.last().part.name);
        return std::nullopt;
    }
    tpl.m_parts = stack.first().part.children;
    return tpl;
}

std::optional<ReportTemplate> ReportTemplate::fromFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    // A stateful decoder lets hasError() report any bytes that are not valid UTF-8 after the whole
    // file has been decoded.
    QStringDecoder decode(QStringDecoder::Utf8);
    const QString text = decode(file.readAll());
    if (decode.hasError()) {
        if (error)
            *error = QStringLiteral("%1: not UTF-8 text").arg(path);
        return std::nullopt;
    }
    QString parseError;
    std::optional<ReportTemplate> tpl = parse(text, &parseError);
    if (!tpl) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, parseError);
        return std::nullopt;
    }
    // The file name is set only on success, and load() carries it over together with the parts and
    // the page.
    tpl->m_fileName = path;
    return tpl;
}

bool ReportTemplate::load(const QString &path, QString *error)
{
    std::optional<ReportTemplate> tpl = fromFile(path, error);
    if (!tpl)
        return false;
    *this = std::move(*tpl);
    return true;
}

QStringList ReportTemplate::detailSources() const
{
    QStringList out;
    collectSources(m_parts, &out);
    return out;
}

} // namespace leaf::report
