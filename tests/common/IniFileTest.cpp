/*
 * Tests IniFile, an INI reader and writer. Section and key lookups ignore case, values are
 * trimmed, and integers accept hex but fall back to the default on other text. Writes change an
 * in-memory copy, so save() keeps comments, blank lines, the byte order mark, CRLF endings and the
 * original spelling of names. A new key goes after the last key of its section, before any blank
 * lines; a new section goes at the end after one blank line. The tests also cover refused names
 * and values, save errors, and a path that could not be read not being overwritten.
 */
#include "settings/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using leaf::settings::IniFile;

namespace {

QByteArray readAll(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Inside this void helper a failed ASSERT_TRUE returns from the helper only, not from the calling
// test.
void writeAll(const QString &fileName, const QByteArray &data)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

class IniFileTest : public testing::Test {
protected:
    QTemporaryDir dir;
    // This relies on `dir` being declared, and so constructed, before this member.
    QString fileName = dir.filePath(QStringLiteral("Config.ini"));
};

} // namespace

TEST_F(IniFileTest, ReadsNamesWithoutRegardToCase)
{
    writeAll(fileName, "; server settings\n"
                       "[Setup]\n"
                       "DBServerIP = 10.0.0.5 \n"
                       "Port=211\n"
                       "Hex=0x1F\n"
                       "Bad=12a\n"
                       "On=1\n"
                       "Word=TRUE\n"
                       "[店铺]\n"
                       "名称=叶府总店\n");
    const IniFile ini(fileName);
    EXPECT_EQ(ini.readString(QStringLiteral("SETUP"), QStringLiteral("dbserverip")), QStringLiteral("10.0.0.5"));
    EXPECT_EQ(ini.readInteger(QStringLiteral("setup"), QStringLiteral("PORT"), 0), 211);
    // 0x1F is read as hex: 1×16 + 15 = 31.
    EXPECT_EQ(ini.readInteger(QStringLiteral("Setup"), QStringLiteral("Hex"), 0), 31);
    // "12a" has a trailing letter, so the default 7 comes back instead of 12.
    EXPECT_EQ(ini.readInteger(QStringLiteral("Setup"), QStringLiteral("Bad"), 7), 7);
    EXPECT_TRUE(ini.readBool(QStringLiteral("Setup"), QStringLiteral("On"), false));
    EXPECT_TRUE(ini.readBool(QStringLiteral("Setup"), QStringLiteral("Word"), false));
    EXPECT_FALSE(ini.readBool(QStringLiteral("Setup"), QStringLiteral("Bad"), false));
    EXPECT_EQ(ini.readString(QStringLiteral("店铺"), QStringLiteral("名称")), QStringLiteral("叶府总店"));
    EXPECT_EQ(ini.readString(QStringLiteral("Setup"), QStringLiteral("Missing"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(ini.readString(QStringLiteral("Nowhere"), QStringLiteral("Port"), QStringLiteral("d")), QStringLiteral("d"));
    // A key of another section is not found through this one.
    EXPECT_FALSE(ini.hasKey(QStringLiteral("店铺"), QStringLiteral("Port")));
    // Names come back spelled as in the file and in file order, whatever case the lookups above
    // used.
    EXPECT_EQ(ini.sections(), (QStringList{QStringLiteral("Setup"), QStringLiteral("店铺")}));
}

TEST_F(IniFileTest, WritingKeepsEverythingElse)
{
    // The file starts with a UTF-8 byte order mark and uses CRLF endings; both must survive the
    // save.
    writeAll(fileName, "\xEF\xBB\xBF; comment at the top\r\n"
                       "[Setup]\r\n"
                       "DBServerIP = 10.0.0.5\r\n"
                       "# keep me\r\n"
                       "BackPath=/var/backup\r\n"
                       "\r\n"
                       "; about the next section\r\n"
                       "[Config]\r\n"
                       "IfStock=0\r\n");
    IniFile ini(fileName);
    // The key is found case-insensitively, and the line keeps its spelling "DBServerIP" and its "
    // = " spacing; only the value changes.
    ASSERT_TRUE(ini.writeString(QStringLiteral("setup"), QStringLiteral("dbserverip"), QStringLiteral("192.168.1.9")));
    // Port is new in Setup, so it goes after BackPath but before the blank line and comment that
    // lead into [Config].
    ASSERT_TRUE(ini.writeInteger(QStringLiteral("SETUP"), QStringLiteral("Port"), 2110));
    ASSERT_TRUE(ini.writeBool(QStringLiteral("config"), QStringLiteral("IFSTOCK"), true));
    // An unknown section is added at the end, after a blank line, using the file's CRLF endings.
    ASSERT_TRUE(ini.writeString(QStringLiteral("New"), QStringLiteral("Key"), QStringLiteral("值")));
    ASSERT_TRUE(ini.save()) << ini.errorString().toStdString();

    EXPECT_EQ(readAll(fileName), QByteArray("\xEF\xBB\xBF; comment at the top\r\n"
                                            "[Setup]\r\n"
                                            "DBServerIP = 192.168.1.9\r\n"
                                            "# keep me\r\n"
                                            "BackPath=/var/backup\r\n"
                                            "Port=2110\r\n"
                                            "\r\n"
                                            "; about the next section\r\n"
                                            "[Config]\r\n"
                                            "IfStock=1\r\n"
                                            "\r\n"
                                            "[New]\r\n"
                                            "Key=值\r\n"));

    // Reading the saved file back shows the new lines parse with any case of the names.
    const IniFile again(fileName);
    EXPECT_EQ(again.readInteger(QStringLiteral("setup"), QStringLiteral("port"), 0), 2110);
    EXPECT_EQ(again.readString(QStringLiteral("new"), QStringLiteral("key")), QStringLiteral("值"));
}

TEST_F(IniFileTest, NewFileAndRemovedKey)
{
    // A file that does not exist yet is not an error: errorString stays empty and save creates it.
    IniFile ini(fileName);
    EXPECT_TRUE(ini.errorString().isEmpty());
    ASSERT_TRUE(ini.writeString(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("1")));
    ASSERT_TRUE(ini.writeString(QStringLiteral("A"), QStringLiteral("y"), QStringLiteral("2")));
    EXPECT_TRUE(ini.removeKey(QStringLiteral("a"), QStringLiteral("X")));
    ASSERT_TRUE(ini.save());
    // Only y is left after x is removed. The new file had no CRLF to copy, so lines end in a plain
    // newline.
    EXPECT_EQ(readAll(fileName), QByteArray("[A]\ny=2\n"));
}

TEST_F(IniFileTest, RefusesNamesAndValuesThatWouldBreakTheFile)
{
    IniFile ini(fileName);
    // Each row would corrupt the file if written: an empty section or key, '=' inside a key, ']'
    // in a section name, a line break in a value or key, or a leading ';' that would turn the line
    // into a comment.
    const struct {
        const char *section;
        const char *key;
        const char *value;
    } bad[] = {
        {"", "k", "v"}, {"s", "", "v"}, {"s", "a=b", "v"}, {"s]", "k", "v"},
        {"s", "k", "two\nlines"}, {"s", "k\r", "v"}, {"s", ";k", "v"},
    };
    for (const auto &c : bad) {
        SCOPED_TRACE(testing::Message() << c.section << "/" << c.key << "/" << c.value);
        EXPECT_FALSE(ini.writeString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QString::fromUtf8(c.value)));
    }
    // Refused writes must not leave an empty section behind.
    EXPECT_TRUE(ini.sections().isEmpty());
}

TEST_F(IniFileTest, ReportsWriteErrors)
{
    // The write only changes memory and succeeds; the missing folder is noticed only when save()
    // touches the disk.
    IniFile ini(dir.filePath(QStringLiteral("no/such/folder/Config.ini")));
    ASSERT_TRUE(ini.writeString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v")));
    EXPECT_FALSE(ini.save());
    EXPECT_FALSE(ini.errorString().isEmpty());
}

TEST_F(IniFileTest, DoesNotOverwriteAFileItCouldNotRead)
{
    // A folder in place of the file cannot be read as one.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Config.ini")));
    // A directory in place of the file makes reading fail, and the constructor records that in
    // errorString.
    IniFile ini(fileName);
    EXPECT_FALSE(ini.errorString().isEmpty());
    ASSERT_TRUE(ini.writeString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v")));
    // Since the original could not be read, save refuses rather than replace it with only the new
    // key, so the directory is still there.
    EXPECT_FALSE(ini.save());
    EXPECT_TRUE(QFileInfo(fileName).isDir());
}
