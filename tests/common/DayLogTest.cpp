/*
 * Tests the per-day log writer. The fixture points the config folder at a fresh temporary
 * directory, forces the C locale and injects a clock that returns the fixture's `now`. Each
 * RecordLog call should then append one "HH:MM:SS->text" line to TeaLog/yyMMdd.Log. A config path
 * that is a regular file should make the call throw IoError. TearDown puts the clock, locale and
 * folder back so later tests see the defaults.
 */
#include "common/DayLog.h"
#include "common/Errors.h"
#include "common/Settings.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace leaf::common;

namespace {

class DayLogTest : public testing::Test {
protected:
    void SetUp() override
    {
        setConfigDir(dir.path());
        QLocale::setDefault(QLocale::c());
        // The lambda reads `now` on every call, so a test moves time just by assigning to it.
        setLogClock([this] { return now; });
    }
    void TearDown() override
    {
        setLogClock({});
        QLocale::setDefault(QLocale::system());
        setConfigDir(QString());
    }

    QTemporaryDir dir;
    QDateTime now{QDate(2005, 3, 5), QTime(14, 5, 9)};
};

QByteArray readAll(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST_F(DayLogTest, AppendsTimedLinesToTheDayFile)
{
    RecordLog(QStringLiteral("启动"));
    // 14:05:09 plus 61 seconds is 14:06:10, the time on the second line.
    now = now.addSecs(61);
    RecordLog(QStringLiteral("second"));

    // The date 2005-03-05 gives the name 050305.Log: two-digit year, month and day.
    const QString fileName = dir.filePath(QStringLiteral("TeaLog/050305.Log"));
    EXPECT_EQ(dayLogFileName(QDate(2005, 3, 5)), fileName);
    EXPECT_EQ(readAll(fileName), QByteArray("14:05:09->启动\n14:06:10->second\n"));

    // The next day starts a new file.
    now = QDateTime(QDate(2005, 3, 6), QTime(0, 0, 1));
    RecordLog(QStringLiteral("next day"));
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral("TeaLog/050306.Log"))), QByteArray("00:00:01->next day\n"));
}

TEST_F(DayLogTest, UnwritableFolderRaisesIoError)
{
    // A file where the config folder should be: the log folder cannot exist.
    const QString blocker = dir.filePath(QStringLiteral("blocker"));
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    setConfigDir(blocker);
    EXPECT_THROW(RecordLog(QStringLiteral("x")), IoError);
}
