/*
 * Base fixture for server tests parameterised by engine. On first use, SetUp creates and starts
 * one LeafServer per engine and keeps it in a function-static map for the rest of the suite; each
 * test still gets its own Admin connection. TearDownTestSuite empties the map, which destroys the
 * servers and stops their processes. LEAF_ON_BOTH_ENGINES instantiates a suite for SQLite and
 * PostgreSQL.
 */
#pragma once

#include "LeafServer.h"

#include <gtest/gtest.h>

namespace leaf::test {

// One database and one running server per engine, shared by the tests of
// a suite; each test starts from a logged-in Admin connection.
class ServerTest : public ::testing::TestWithParam<Engine> {
protected:
    static void SetUpTestSuite() {}
    static void TearDownTestSuite()
    {
        servers().clear();
    }

    void SetUp() override
    {
        // PostgreSQL cases are skipped, not failed, when the test cluster variable is absent.
        if (GetParam() == Engine::Postgres && !postgresAvailable())
            GTEST_SKIP() << "no PostgreSQL test cluster (run through test.sh)";
        auto &server = servers()[GetParam()];
        if (!server) {
            server = std::make_unique<LeafServer>(GetParam());
            QString error;
            ASSERT_TRUE(server->create(&error)) << error.toStdString();
            ASSERT_NE(server->start(&error), 0) << error.toStdString();
        }
        m_server = server.get();
        m_admin = m_server->connectAdmin();
    }

    LeafServer &server() { return *m_server; }
    RemoteConnection &admin() { return *m_admin; }

    QVariant scalar(const QString &sql, const QVariantList &params = {})
    {
        const DataPacket p = admin().query(sql, params);
        // Returns an invalid QVariant when the query yields no rows; otherwise returns the first
        // column of the first row.
        return p.rows.isEmpty() ? QVariant() : p.rows.first().first();
    }

    void setServerTime(const QDateTime &when)
    {
        admin().call(QStringLiteral("SetServerTime"), { when });
    }

private:
    static std::map<Engine, std::unique_ptr<LeafServer>> &servers()
    {
        // A function-local static, shared by every suite in the binary, which is why
        // TearDownTestSuite clears it between suites.
        static std::map<Engine, std::unique_ptr<LeafServer>> s;
        return s;
    }
    LeafServer *m_server = nullptr;
    std::unique_ptr<RemoteConnection> m_admin;
};

inline std::string engineParamName(const ::testing::TestParamInfo<Engine> &info)
{
    // Gives the instantiated tests the suffixes sqlite and postgres.
    return engineName(info.param).toStdString();
}

#define LEAF_ON_BOTH_ENGINES(Suite) \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::testing::Values(::leaf::test::Engine::Sqlite, ::leaf::test::Engine::Postgres), \
                             ::leaf::test::engineParamName)

} // namespace leaf::test
