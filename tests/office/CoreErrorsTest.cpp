/*
 * Tests of TdmTea's error handling. Errors are written to a log file in the config folder and
 * shown through the message service, missing plug-in modules disable their actions, and help,
 * support mail and exit go through replaceable openers and handlers. The fixture points the config
 * folder at a temporary directory, sets a German default locale and installs a scripted message
 * service. TearDown restores the log clock, the locale and the config folder so later tests see
 * the defaults.
 */
#include "leafcore/ExceptionLog.h"
#include "leafcore/ModuleLoader.h"
#include "leafcore/TdmTea.h"

#include "common/Settings.h"
#include "ui/MessageService.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace leaf;
using namespace leaf::core;

namespace {

class CoreErrors : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        common::setConfigDir(m_dir.path());
        // Under this locale the expected log stamps read day.month.two-digit-year, as in
        // "05.03.24".
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    void TearDown() override
    {
        setExceptionLogClock({});
        QLocale::setDefault(QLocale::c());
        common::setConfigDir(QString());
    }

    QStringList logLines() const
    {
        // Returns an empty list when no log exists yet; empty lines are dropped.
        QFile file(exceptionLogFileName());
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir m_dir;
    ui::ScriptedMessageService m_messages;
    // m_scope is declared after m_messages, so it is built after the service it installs and
    // destroyed before it.
    ui::MessageServiceScope m_scope{ m_messages };
};

} // namespace

TEST_F(CoreErrors, LogSitsInTheConfigFolderNamedAfterTheProgram)
{
    EXPECT_EQ(exceptionLogFileName(),
              QDir(m_dir.path()).filePath(QCoreApplication::applicationName() + QStringLiteral(".log")));
}

TEST_F(CoreErrors, HandlerAppendsOneLinePerErrorInOrderAndShowsIt)
{
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 7, 9));
    // A fixed clock gives every log line the same known stamp.
    setExceptionLogClock([when] { return when; });
    TdmTea dm;
    dm.AppEvents1Exception(nullptr, QStringLiteral("第一个错误"));
    dm.AppEvents1Exception(nullptr, QStringLiteral("second\nline"));
    // A newline inside the message is logged as a space so each error stays on one line, while the
    // message shown keeps the newline.
    EXPECT_EQ(logLines(), (QStringList{ QStringLiteral("05.03.24 14:07:09:第一个错误"),
                                        QStringLiteral("05.03.24 14:07:09:second line") }));
    ASSERT_EQ(m_messages.messages().size(), 2);
    EXPECT_EQ(m_messages.messages().at(0).kind, ui::MessageKind::Error);
    EXPECT_EQ(m_messages.texts().at(1), QStringLiteral("second\nline"));
}

TEST_F(CoreErrors, ErrorsOfActionsReachTheHandler)
{
    TdmTea dm;
    // guarded passes the runtime_error's text to the handler. Executing an action whose module is
    // not loaded logs a module error as well, so two lines appear in call order.
    dm.guarded([] { throw std::runtime_error("boom"); });
    dm.execute(QStringLiteral("showEmployee"));   // no basic-data module loaded
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.at(0).endsWith(QStringLiteral(":boom")));
    EXPECT_TRUE(lines.at(1).endsWith(QStringLiteral("模块库 Leafbase 未加载"))) << lines.at(1).toStdString();
    EXPECT_EQ(m_messages.texts().size(), 2);
}

TEST_F(CoreErrors, MissingModuleFailsUnlessItIsStillToCome)
{
    TdmTea dm;
    // The folder is empty, so no plug-in can load.
    dm.setModuleDir(m_dir.path());   // no plug-ins here
    dm.applyRights(QString(50, QLatin1Char('1')));

    // The user-manager module is not pending, so its absence throws ModuleError and disables its
    // action. The report module is pending, so creating it twice throws nothing, leaves report()
    // null and logs a single line.
    EXPECT_THROW(dm.CreateUserMrg(), ModuleError);
    EXPECT_FALSE(dm.action(QStringLiteral("operator"))->isEnabled());

    ASSERT_TRUE(dm.pendingModules().contains(ModuleId::Report));
    EXPECT_NO_THROW(dm.CreateReport());
    EXPECT_NO_THROW(dm.CreateReport());
    EXPECT_EQ(dm.report(), nullptr);
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 1);   // reported once, nothing shown
    EXPECT_TRUE(lines.at(0).contains(QStringLiteral("Leafreport")));
    EXPECT_TRUE(m_messages.texts().isEmpty());
    for (const char *name : { "SailReport", "CustomerReport", "AccountReport", "TeaMoveTo" })
        EXPECT_FALSE(dm.action(QString::fromLatin1(name))->isEnabled()) << name;
    // UnitSet shares tag 46 with TeaMoveTo but belongs to another module, so it stays enabled.
    EXPECT_TRUE(dm.action(QStringLiteral("UnitSet"))->isEnabled());   // shares tag 46, other module
    EXPECT_TRUE(dm.action(QStringLiteral("ActionHelp"))->isEnabled());

    // Rights applied again keep the missing module's actions off.
    dm.applyRights(QString(50, QLatin1Char('1')));
    EXPECT_FALSE(dm.action(QStringLiteral("SailReport"))->isEnabled());
}

TEST_F(CoreErrors, NotAPluginIsAClearError)
{
    // moduleFileName gives the file name the loader expects in that folder, so the junk file is
    // placed exactly where the loader looks.
    QFile fake(moduleFileName(m_dir.path(), QStringLiteral("Leafview")));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("not a library");
    fake.close();
    TdmTea dm;
    dm.setModuleDir(m_dir.path());
    // A library that is there but broken is an error even while still to come.
    EXPECT_THROW(dm.CreateFuncView(), ModuleError);
}

TEST_F(CoreErrors, HelpAndSupport)
{
    TdmTea dm;
    dm.setProgramDir(m_dir.path());
    QList<QUrl> opened;
    // The opener records URLs instead of launching anything and reports success.
    dm.setUrlOpener([&](const QUrl &url) { opened.append(url); return true; });

    dm.ActionHelpExecute();
    EXPECT_EQ(m_messages.texts(), QStringList{ QStringLiteral("抱歉，帮助文件不存在或不在当前目录！") });
    // Help is jxc.chm in the program folder, and an empty file is enough for it to be opened as a
    // local file URL.
    QFile help(QDir(m_dir.path()).filePath(QStringLiteral("jxc.chm")));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.close();
    dm.ActionHelpExecute();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.at(0), QUrl::fromLocalFile(help.fileName()));

    // The support address is read from the settings key Support/Mail. The mailto URL carries it as
    // its path, with a fixed subject.
    common::WriteString(QStringLiteral("Support"), QStringLiteral("Mail"), QStringLiteral("help@tea.example"));
    dm.ActionServiceExecute();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened.at(1).scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(opened.at(1).path(), QStringLiteral("help@tea.example"));
    EXPECT_EQ(QUrlQuery(opened.at(1)).queryItemValue(QStringLiteral("subject")), QStringLiteral("技术支持"));
}

TEST_F(CoreErrors, LeavingAskedNoKeepsEverything)
{
    TdmTea dm;
    int quits = 0;
    dm.setQuitHandler([&] { ++quits; });
    // queueAnswer supplies the reply to the next question. After No, the quit handler must stay
    // uncalled and isLeaving must stay false.
    m_messages.queueAnswer(QMessageBox::No);
    dm.ActionExitExecute();
    EXPECT_EQ(m_messages.texts(), QStringList{ QStringLiteral("确定退出系统？") });
    EXPECT_EQ(quits, 0);
    EXPECT_FALSE(dm.isLeaving());
    m_messages.queueAnswer(QMessageBox::Yes);
    dm.ActionExitExecute();
    EXPECT_EQ(quits, 1);
}
