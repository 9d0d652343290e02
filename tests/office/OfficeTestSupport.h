/*
 * Shared fixtures for the office tests. A gtest environment creates and starts one SQLite-backed
 * LeafServer before any test runs and drops it at the end. OfficeTest gives each test its own
 * temporary config folder, scripted message and dialog services, a fresh TdmTea data module and an
 * Admin connection to that server. Each OfficeTest::SetUp first checks that the shared server
 * exists, so a failed start fails every test with the stored error text instead of crashing.
 * Helpers log the data module in, build a shown MDI area on demand, look up named children and
 * read single values from the database.
 */
#pragma once

#include "LeafServer.h"

#include "common/LoginState.h"
#include "common/Settings.h"
#include "leafcore/TdmTea.h"
#include "remote/RemoteConnection.h"
#include "ui/DialogService.h"
#include "ui/MessageService.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace leaf::test {

// One demo database and Leafserve for the whole test program (SQLite).
class OfficeServer : public ::testing::Environment {
public:
    // Null when SetUp could not create or start the server; callers must check before
    // dereferencing, as OfficeTest::SetUp does.
    static LeafServer *server() { return s_server.get(); }
    static QString error() { return s_error; }

    void SetUp() override
    {
        // Because of the short-circuit, start runs only after create succeeded; either failure
        // leaves its text in s_error and resets the pointer, so server() reports null.
        s_server = std::make_unique<LeafServer>(Engine::Sqlite);
        if (!s_server->create(&s_error) || !s_server->start(&s_error))
            s_server.reset();
    }
    void TearDown() override { s_server.reset(); }

private:
    // Inline statics are shared by the environment object and every fixture, so all tests of the
    // program use the same database and server.
    static inline std::unique_ptr<LeafServer> s_server;
    static inline QString s_error;
};

// Each test: its own config folder, scripted messages and dialogs, a fresh
// data module that finds the plug-ins in bin/, an MDI area for the child
// windows and an Admin connection for checking the database.
class OfficeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The assertion ends SetUp early, so the dereferences in server() below never see a null
        // server.
        ASSERT_NE(OfficeServer::server(), nullptr) << OfficeServer::error().toStdString();
        ASSERT_TRUE(m_config.isValid());
        // Config is pointed at the per-test temporary folder before the data module is created, so
        // no test sees files written by another.
        common::setConfigDir(m_config.path());
        m_dm = std::make_unique<core::TdmTea>();
        const QString bin = qEnvironmentVariable("LEAF_BIN_DIR");
        m_dm->setModuleDir(bin);
        m_dm->setProgramDir(bin);
        // Quitting is only counted here; tests read the count through quits().
        m_dm->setQuitHandler([this] { ++m_quits; });
        m_admin = server().connectAdmin();
    }

    void TearDown() override
    {
        // The MDI area goes first because the data module holds it as its main window.
        m_mdi.reset();
        m_dm.reset();
        // The login state is global, so it is cleared to keep one test's login from reaching the
        // next.
        common::loginState().clear();
        common::setConfigDir(QString());
    }

    LeafServer &server() { return *OfficeServer::server(); }
    core::TdmTea &dm() { return *m_dm; }
    RemoteConnection &admin() { return *m_admin; }
    ui::ScriptedMessageService &messages() { return m_messages; }
    ui::ScriptedDialogService &dialogs() { return m_dialogs; }
    QString configDir() const { return m_config.path(); }
    int quits() const { return m_quits; }

    // Returns the first column of the first row, or an invalid QVariant when the query yields no
    // rows; tests use isValid() to check whether a row exists.
    QVariant scalar(const QString &sql, const QVariantList &params = {})
    {
        const DataPacket p = admin().query(sql, params);
        return p.rows.isEmpty() ? QVariant() : p.rows.first().first();
    }

    // Logs the data module's connection in as the login window does and
    // fills the login state.
    void logIn(const QString &name, const QString &password = adminPassword())
    {
        ASSERT_TRUE(dm().ConnectAppServer(server().address()));
        const CallResult r = dm().skcTea().login(name, password);
        ASSERT_EQ(r.result.toInt(), 0) << name.toStdString();
        common::LoginState &s = common::loginState();
        s.GlbUserCode = r.out(QStringLiteral("AUserCode")).toString();
        s.GlbUserName = r.out(QStringLiteral("AUserName")).toString();
        s.GlbShopCode = r.out(QStringLiteral("AShopCode")).toString();
        s.GlbShopName = r.out(QStringLiteral("AShopName")).toString();
        // ASuperior is narrowed to quint8 to match GlbSuperior.
        s.GlbSuperior = quint8(r.out(QStringLiteral("ASuperior")).toInt());
        s.setRightPic(r.out(QStringLiteral("ARightPic")).toString());
        s.GlbLogName = name;
        // Rights are applied last, from the picture stored by setRightPic just above.
        dm().applyRights(s.GlbRightPic);
    }

    // A shown MDI area registered as the main window's.
    QMdiArea &mdiArea()
    {
        // Created on first use only, so the main window is registered once per test.
        if (!m_mdi) {
            m_mdi = std::make_unique<QMdiArea>();
            m_mdi->resize(1000, 700);
            m_mdi->show();
            dm().setMainWindow(m_mdi.get(), m_mdi.get());
        }
        return *m_mdi;
    }

    template <typename T>
    static T *child(QObject &parent, const char *name)
    {
        T *w = parent.findChild<T *>(QString::fromLatin1(name));
        // EXPECT rather than ASSERT lets the test go on; a missing widget gives null, which click
        // skips.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    static void click(QObject &parent, const char *name)
    {
        if (auto *b = child<QAbstractButton>(parent, name))
            b->click();
    }

private:
    QTemporaryDir m_config;
    ui::ScriptedMessageService m_messages;
    // Each scope is declared after the service it installs, so it is built after it and destroyed
    // before it.
    ui::MessageServiceScope m_messageScope{ m_messages };
    ui::ScriptedDialogService m_dialogs;
    ui::DialogServiceScope m_dialogScope{ m_dialogs };
    std::unique_ptr<core::TdmTea> m_dm;
    std::unique_ptr<RemoteConnection> m_admin;
    std::unique_ptr<QMdiArea> m_mdi;
    int m_quits = 0;
};

} // namespace leaf::test
