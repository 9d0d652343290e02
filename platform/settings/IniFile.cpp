/*
 * Keeps an INI file as a list of lines, each holding its original text together with its kind,
 * name and value. save() writes the texts back, so comments, blank lines, the byte order mark and
 * the line ending survive unchanged. Section and key names match without regard to case, and the
 * first match wins. Reads work on the lines in memory, and writes change them in place or insert
 * new ones. Nothing reaches the disk until save(), which refuses to write after a failed read.
 */
#include "IniFile.h"

#include <QFile>
#include <QSaveFile>

namespace leaf::settings {

namespace {

const QByteArray utf8ByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

// Compares two names while ignoring case, for sections, keys and the words true and false.
bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool hasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

// The line ending used until a loaded file shows its own.
QString defaultLineEnd()
{
#ifdef Q_OS_WIN
    return QStringLiteral("\r\n");
#else
    return QStringLiteral("\n");
#endif
}

} // namespace

IniFile::IniFile(const QString &fileName)
    : m_fileName(fileName), m_lineEnd(defaultLineEnd())
{
    load();
}

// Blank lines, lines starting with ";" or "#", and lines that fit neither rule keep the default
// kind and are only carried as text. Values keep everything after "=", including any trailing
// comment.
IniFile::Line IniFile::parseLine(const QString &text)
{
    Line line;
    line.text = text;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#')))
        return line;
    if (trimmed.startsWith(QLatin1Char('['))) {
        const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
        // Any "]" after the "[" makes a section, so "[]" is a section with an empty name, while
        // "[Main" stays plain text.
        if (close > 0) {
            line.kind = Line::Section;
            line.name = trimmed.mid(1, close - 1).trimmed();
        }
        return line;
    }
    const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
    // A line starting with "=" has no key and is kept only as text.
    if (equals > 0) {
        line.name = trimmed.left(equals).trimmed();
        line.value = trimmed.mid(equals + 1).trimmed();
        if (!line.name.isEmpty())
            line.kind = Line::Key;
    }
    return line;
}

bool IniFile::load()
{
    m_lines.clear();
    m_byteOrderMark = false;
    m_error.clear();
    m_readError.clear();
    QFile file(m_fileName);
    // A missing file counts as success with no lines, so the first save() creates it.
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = m_readError = file.errorString();
        return false;
    }
    QByteArray data = file.readAll();
    if (data.startsWith(utf8ByteOrderMark)) {
        m_byteOrderMark = true;
        data.remove(0, utf8ByteOrderMark.size());
    }
    const QString text = QString::fromUtf8(data);
    // Any CRLF in the file makes CRLF the ending for the whole file on save. A file without
    // newlines keeps the ending it had before.
    if (text.contains(QLatin1String("\r\n")))
        m_lineEnd = QStringLiteral("\r\n");
    else if (text.contains(QLatin1Char('\n')))
        m_lineEnd = QStringLiteral("\n");

    QStringList rows = text.split(QLatin1Char('\n'));
    // A final newline would otherwise add an empty last line, and save() would then write one
    // extra line ending each time.
    if (rows.last().isEmpty())
        rows.removeLast();
    for (QString &row : rows) {
        if (row.endsWith(QLatin1Char('\r')))
            row.chop(1);
        m_lines.append(parseLine(row));
    }
    return true;
}

bool IniFile::save()
{
    if (!m_readError.isEmpty()) {
        // Writing now would replace the file's unseen content.
        m_error = QStringLiteral("not written, because it could not be read: ") + m_readError;
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target on commit(). The direct-write
    // fallback writes straight into the target where no temporary file can be made beside it.
    QSaveFile file(m_fileName);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = file.errorString();
        return false;
    }
    QByteArray data;
    if (m_byteOrderMark)
        data += utf8ByteOrderMark;
    for (const Line &line : std::as_const(m_lines))
        data += (line.text + m_lineEnd).toUtf8();
    if (file.write(data) != data.size() || !file.commit()) {
        m_error = file.errorString();
        return false;
    }
    m_error.clear();
    return true;
}

qsizetype IniFile::findSection(const QString &section) const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].kind == Line::Section && sameName(m_lines[i].name, section))
            return i;
    return -1;
}

// The index of the next section header, or the line count if none follows. Lines between header
// and end belong to that section.
qsizetype IniFile::sectionEnd(qsizetype header) const
{
    qsizetype i = header + 1;
    while (i < m_lines.size() && m_lines[i].kind != Line::Section)
        ++i;
    return i;
}

qsizetype IniFile::findKey(const QString &section, const QString &key) const
{
    const qsizetype header = findSection(section);
    if (header < 0)
        return -1;
    const qsizetype end = sectionEnd(header);
    // Only the first section with this name is searched, so keys under a later header with the
    // same name are not found.
    for (qsizetype i = header + 1; i < end; ++i)
        if (m_lines[i].kind == Line::Key && sameName(m_lines[i].name, key))
            return i;
    return -1;
}

const QString *IniFile::value(const QString &section, const QString &key) const
{
    const qsizetype i = findKey(section, key);
    // The pointer points into m_lines and is valid only until the next write or load.
    return i < 0 ? nullptr : &m_lines[i].value;
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (const Line &line : m_lines)
        if (line.kind == Line::Section && !names.contains(line.name, Qt::CaseInsensitive))
            names.append(line.name);
    return names;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList names;
    const qsizetype header = findSection(section);
    if (header < 0)
        return names;
    const qsizetype end = sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i)
        if (m_lines[i].kind == Line::Key && !names.contains(m_lines[i].name, Qt::CaseInsensitive))
            names.append(m_lines[i].name);
    return names;
}

bool IniFile::hasSection(const QString &section) const
{
    return findSection(section) >= 0;
}

bool IniFile::hasKey(const QString &section, const QString &key) const
{
    return findKey(section, key) >= 0;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const QString *found = value(section, key);
    return found ? *found : defaultValue;
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    const QString *found = value(section, key);
    if (!found)
        return defaultValue;
    bool ok = false;
    int number;
    // "0x1F" reads as 31 and "12" as 12. Text that is not a number, such as "12px", gives the
    // default.
    if (found->startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        number = found->mid(2).toInt(&ok, 16);
    else
        number = found->toInt(&ok, 10);
    return ok ? number : defaultValue;
}

bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    const QString *found = value(section, key);
    if (!found)
        return defaultValue;
    if (sameName(*found, QStringLiteral("true")))
        return true;
    if (sameName(*found, QStringLiteral("false")))
        return false;
    // Any other value is read as a number and is true when non-zero. Text such as "yes" that is
    // not a number gives the default.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    const QString sectionName = section.trimmed();
    const QString keyName = key.trimmed();
    // Line breaks are checked in the raw arguments and the other rules in the trimmed names. A
    // name that parseLine would read differently on the next load, such as a key starting with
    // ";", is refused.
    if (sectionName.isEmpty() || keyName.isEmpty() || hasLineBreak(section) || hasLineBreak(key)
        || hasLineBreak(value) || sectionName.contains(QLatin1Char(']')) || keyName.contains(QLatin1Char('='))
        || keyName.startsWith(QLatin1Char(';')) || keyName.startsWith(QLatin1Char('#'))
        || keyName.startsWith(QLatin1Char('['))) {
        m_error = QStringLiteral("invalid settings name or value");
        return false;
    }
    // Values are trimmed because parseLine trims them when reading, so what is written reads back
    // unchanged.
    const QString newValue = value.trimmed();

    const qsizetype existing = findKey(sectionName, keyName);
    if (existing >= 0) {
        // Keep the key as spelled in the file and its spacing around "=".
        Line &line = m_lines[existing];
        const qsizetype equals = line.text.indexOf(QLatin1Char('='));
        // "Port = 80" written with 81 becomes "Port = 81", and "Port=80" becomes "Port=81".
        // Anything after the old value is dropped.
        const bool spaced = line.text.mid(equals + 1).startsWith(QLatin1Char(' '));
        line.text = line.text.left(equals + 1) + (spaced ? QStringLiteral(" ") : QString()) + newValue;
        line.value = newValue;
        return true;
    }

    Line line;
    line.kind = Line::Key;
    line.name = keyName;
    line.value = newValue;
    line.text = keyName + QLatin1Char('=') + newValue;

    const qsizetype header = findSection(sectionName);
    if (header >= 0) {
        // After the section's last key, so that blank lines and comments
        // that lead into the next section stay where they are.
        qsizetype at = header + 1;
        const qsizetype end = sectionEnd(header);
        for (qsizetype i = header + 1; i < end; ++i)
            if (m_lines[i].kind == Line::Key)
                at = i + 1;
        m_lines.insert(at, line);
        return true;
    }

    // A new section starts after a blank line unless the file is empty or already ends with one.
    if (!m_lines.isEmpty() && !m_lines.last().text.trimmed().isEmpty())
        m_lines.append(Line{});
    Line sectionLine;
    sectionLine.kind = Line::Section;
    sectionLine.name = sectionName;
    sectionLine.text = QLatin1Char('[') + sectionName + QLatin1Char(']');
    m_lines.append(sectionLine);
    m_lines.append(line);
    return true;
}

bool IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    // Written as 1 or 0, which readBool reads back through readInteger.
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::removeKey(const QString &section, const QString &key)
{
    const qsizetype i = findKey(section, key);
    if (i < 0)
        return false;
    // Only the first matching line is removed, and the section header stays even when the section
    // becomes empty.
    m_lines.removeAt(i);
    return true;
}

} // namespace leaf::settings
