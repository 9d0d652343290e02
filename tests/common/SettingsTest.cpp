/*
 * Tests the config-folder and Config.ini helpers. setConfigDir overrides the folder, and an empty
 * path means the program's own folder. applyConfigDirArgument accepts "--config-dir path" or
 * "--config-dir=path" and returns false when neither is present. Read functions give their
 * defaults until a value is written, names match in any case, and each Write function saves at
 * once to sIniName(). Writing where the folder is missing throws FileError. The fixture gives each
 * test its own temporary folder.
 */
#include "common/Errors.h"
#include "common/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace leaf::common;

namespace {

class SettingsTest : public testing::Test {
protected:
    void SetUp() override { setConfigDir(dir.path()); }
    void TearDown() override { setConfigDir(QString()); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(SettingsTest, ConfigFolderComesFromTheArgumentsOrTheProgram)
{
    // An empty path drops the fixture's folder, so the program's folder is used again.
    setConfigDir(QString());
    EXPECT_EQ(configDir(), QCoreApplication::applicationDirPath());
    // No config option among the arguments, so false comes back and the folder is unchanged.
    EXPECT_FALSE(applyConfigDirArgument({QStringLiteral("prog"), QStringLiteral("--headless")}));

    EXPECT_TRUE(applyConfigDirArgument({QStringLiteral("prog"), QStringLiteral("--config-dir"), dir.path()}));
    EXPECT_EQ(configDir(), dir.path());
    EXPECT_EQ(sIniName(), dir.filePath(QStringLiteral("Config.ini")));

    const QString other = dir.filePath(QStringLiteral("other"));
    // The "=" form works too; the folder it names need not exist yet.
    EXPECT_TRUE(applyConfigDirArgument({QStringLiteral("prog"), QStringLiteral("--config-dir=") + other}));
    EXPECT_EQ(configDir(), other);
}

TEST_F(SettingsTest, ReadsGiveDefaultsUntilWritten)
{
    EXPECT_EQ(ReadString(QStringLiteral("Config"), QStringLiteral("ShopName"), QStringLiteral("none")), QStringLiteral("none"));
    EXPECT_EQ(ReadInteger(QStringLiteral("Config"), QStringLiteral("AddParam"), 5), 5);
    EXPECT_TRUE(ReadBool(QStringLiteral("Config"), QStringLiteral("IfStock"), true));

    WriteString(QStringLiteral("Config"), QStringLiteral("ShopName"), QStringLiteral("叶府一店"));
    // "CONFIG" finds the existing [Config] section instead of adding a second one.
    WriteInteger(QStringLiteral("CONFIG"), QStringLiteral("AddParam"), -3);
    WriteBool(QStringLiteral("config"), QStringLiteral("IfStock"), false);

    EXPECT_EQ(ReadString(QStringLiteral("config"), QStringLiteral("shopname"), QString()), QStringLiteral("叶府一店"));
    EXPECT_EQ(ReadInteger(QStringLiteral("Config"), QStringLiteral("ADDPARAM"), 5), -3);
    EXPECT_FALSE(ReadBool(QStringLiteral("Config"), QStringLiteral("ifstock"), true));

    QFile file(sIniName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The section keeps the spelling it was first written with, false is stored as 0, and a new
    // file gets plain newlines.
    EXPECT_EQ(file.readAll(), QByteArray("[Config]\nShopName=叶府一店\nAddParam=-3\nIfStock=0\n"));
}

TEST_F(SettingsTest, WriteErrorsRaiseFileError)
{
    // The writes do not create this folder, so each of them throws.
    setConfigDir(dir.filePath(QStringLiteral("missing-folder")));
    EXPECT_THROW(WriteString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v")), FileError);
    EXPECT_THROW(WriteInteger(QStringLiteral("A"), QStringLiteral("k"), 1), FileError);
    EXPECT_THROW(WriteBool(QStringLiteral("A"), QStringLiteral("k"), true), FileError);
    // Nothing was saved by the failed writes, so the read gives its default.
    EXPECT_EQ(ReadString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("d")), QStringLiteral("d"));
}
