#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace leaf::settings {

// A settings file of "[Section]" headers and "Key=Value" lines, in UTF-8.
// Section and key names are matched without regard to case; values are
// taken without surrounding blanks. Writing changes only the line of the
// key (or adds it) and keeps every other line, comments (";" or "#") and
// the line-end style as they were.
//
// Changes stay in memory until save().
class IniFile {
public:
    explicit IniFile(const QString &fileName);

    // Reads the file again. A missing file is an empty one; false (with
    // errorString) when it exists but cannot be read.
    bool load();
    // Writes the whole file (atomically where the folder allows it).
    // Refused after a failed load, so that unread content is not lost.
    bool save();
    QString errorString() const { return m_error; }
    QString fileName() const { return m_fileName; }

    QStringList sections() const;
    QStringList keys(const QString &section) const;
    bool hasSection(const QString &section) const;
    bool hasKey(const QString &section, const QString &key) const;

    QString readString(const QString &section, const QString &key, const QString &defaultValue = {}) const;
    // Decimal or 0x-hexadecimal; the default when missing or not a number.
    int readInteger(const QString &section, const QString &key, int defaultValue = 0) const;
    // A number (not 0 is true) or true/false; else the default.
    bool readBool(const QString &section, const QString &key, bool defaultValue = false) const;

    // False (nothing changed) when a name is empty or a name or value holds
    // a line break, a key holds "=" or a section "]".
    bool writeString(const QString &section, const QString &key, const QString &value);
    bool writeInteger(const QString &section, const QString &key, int value);
    // Written as 1 or 0.
    bool writeBool(const QString &section, const QString &key, bool value);

    bool removeKey(const QString &section, const QString &key);

private:
    struct Line {
        enum Kind { Other, Section, Key } kind = Other;
        QString text;   // the line as in the file
        QString name;   // section or key name
        QString value;  // key value
    };

    static Line parseLine(const QString &text);
    qsizetype findSection(const QString &section) const;
    qsizetype sectionEnd(qsizetype header) const;
    qsizetype findKey(const QString &section, const QString &key) const;
    const QString *value(const QString &section, const QString &key) const;

    QString m_fileName;
    QString m_error;
    QList<Line> m_lines;
    QString m_lineEnd = QStringLiteral("\n");
    bool m_byteOrderMark = false;
    QString m_readError;
};

} // namespace leaf::settings
