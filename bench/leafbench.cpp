// Round trips, numbering and checkout-shaped batches against a real
// Leafserve process, compared with the same statements run straight on the
// database. Prints one "NAME VALUE UNIT" line per figure.

#include "LeafServer.h"
#include "ServerSettings.h"
#include "db/Database.h"
#include "money/Money.h"
#include "process/LocalTime.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <algorithm>
#include <atomic>
#include <thread>

using namespace leaf;
using namespace leaf::test;

namespace {

// Bill numbers stay unique across the phases of one run.
std::atomic<long> nextBill{ 0 };

// One goods row of shop 001. The goods id and the unit name are needed together to hit a single
// Goods row in the stock update.
struct GoodsRow {
    QString id;
    QString unit;
};

// Every session reads this and none changes it. It holds the server, the first three goods of shop
// 001 and the shop's cash account, and main fills it once before any figure runs.
struct Fixture {
    LeafServer *server;
    QList<GoodsRow> goods;
    QString account;
};

// Values below 10 get three decimals and the others one, so 0.25 prints as 0.250 and 1234 as
// 1234.0.
void print(const char *name, double value, const char *unit)
{
    QTextStream(stdout) << name << ' ' << QString::number(value, 'f', value < 10 ? 3 : 1) << ' ' << unit << Qt::endl;
}

// Median in microseconds of 2000 single-row reads on one admin connection. nth_element puts at
// index 1000 the value a full sort would put there, so with this even count it is the upper middle
// value, not an average of two.
double readRoundtripMedianUs(const Fixture &f)
{
    auto c = f.server->connectAdmin();
    constexpr int kRounds = 2000;
    std::vector<double> us;
    us.reserve(kRounds);
    // These reads are not timed, so connection setup and first preparation stay out of the figure.
    for (int i = 0; i < 100; ++i)
        c->query(QStringLiteral("SELECT ShopName FROM ShopInfo WHERE ShopId = ?"), { QStringLiteral("001") });
    for (int i = 0; i < kRounds; ++i) {
        QElapsedTimer t;
        t.start();
        c->query(QStringLiteral("SELECT ShopName FROM ShopInfo WHERE ShopId = ?"), { QStringLiteral("001") });
        us.push_back(t.nsecsElapsed() / 1000.0);
    }
    std::nth_element(us.begin(), us.begin() + kRounds / 2, us.end());
    return us[kRounds / 2];
}

// Runs `work(session, i)` on `sessions` threads for about `seconds`;
// returns completed units per second.
template <typename Work>
double throughput(int sessions, double seconds, Work work)
{
    // Each thread gets its index, the shared counter and the stop flag, and must poll stop itself.
    // Units finished between the stop and the joins still count, and the timer also covers thread
    // start and the joins: 6000 units timed as 3010 ms give about 1993/s.
    std::atomic<long> done{ 0 };
    std::atomic<bool> stop{ false };
    std::vector<std::thread> threads;
    QElapsedTimer timer;
    timer.start();
    // The lambda captures done, stop and work by reference; they stay valid because every thread
    // is joined before this function returns.
    for (int s = 0; s < sessions; ++s)
        threads.emplace_back([&, s] {
            work(s, done, stop);
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(qint64(seconds * 1000)));
    stop = true;
    for (auto &t : threads)
        t.join();
    return done.load() * 1000.0 / timer.elapsed();
}

// Each session opens its own admin connection inside its thread and calls GetSaleBillNo for shop
// 001 without pause for 3 s.
double numberingPerSecond(const Fixture &f, int sessions)
{
    return throughput(sessions, 3.0, [&](int, std::atomic<long> &done, std::atomic<bool> &stop) {
        auto c = f.server->connectAdmin();
        while (!stop) {
            c->call(QStringLiteral("GetSaleBillNo"), { QStringLiteral("001"), QDateTime() });
            ++done;
        }
    });
}

// The statements of one checkout: header, three stock updates with their
// movement rows, the account and its log row.
struct Statement {
    QString sql;
    QVariantList params;
};

// With the three fixture goods this gives nine statements in execution order. All of them share
// one amount and one timestamp, both taken once at the start.
QList<Statement> checkout(const Fixture &f, const QString &billNo)
{
    const QVariant amount = QVariant::fromValue(Money::fromUnits(123400));
    const QDateTime now = QDateTime::currentDateTime();
    QList<Statement> s;
    s.append({ QStringLiteral("INSERT INTO SaleBill (BillNo, BillDate, ShopCode, Discount, SaleSum, HavePay, AccountId, IsClose, UseFlag, OperCode) "
                              "VALUES (?, ?, '001', 10, ?, ?, ?, 1, 1, '00101')"),
               { billNo, now, amount, amount, f.account } });
    for (const GoodsRow &g : f.goods) {
        s.append({ QStringLiteral("UPDATE Goods SET Stocks = Stocks - ? WHERE GoodsID = ? AND ShopCode = '001' AND UnitName = ?"),
                   { 1.0, g.id, g.unit } });
        s.append({ QStringLiteral("INSERT INTO StockLog (BillNo, GoodsID, UnitName, StockNum, Stocks, PriceNum, BillTypeID, IsSubJoin, FactDate) "
                                  "VALUES (?, ?, ?, -1, 0, ?, 0, 0, ?)"),
                   { billNo, g.id, g.unit, amount, now } });
    }
    // coalesce makes a null balance count as 0 instead of leaving the sum null.
    s.append({ QStringLiteral("UPDATE Account SET Money = coalesce(Money,0) + ? WHERE AccountID = ?"), { amount, f.account } });
    // It reads the balance the previous statement just wrote, so it has to stay after the account
    // update.
    s.append({ QStringLiteral("INSERT INTO AccTranLog (Account, AccBlance, PayWise, Money, BillDate, BillNo, OperCode, Type) "
                              "SELECT AccountID, Money, '现金', ?, ?, ?, '00101', 5 FROM Account WHERE AccountID = ?"),
               { amount, now, billNo, f.account } });
    return s;
}

// Each checkout goes to the server as one Batch on a connection per session, and the figure counts
// whole checkouts, not statements.
double batchPerSecond(const Fixture &f, int sessions)
{
    return throughput(sessions, 4.0, [&](int, std::atomic<long> &done, std::atomic<bool> &stop) {
        auto c = f.server->connectAdmin();
        while (!stop) {
            Batch b;
            // nextBill is atomic, so concurrent sessions never build the same bill number, and the
            // prefix BB keeps these rows apart from the direct ones.
            for (const Statement &s : checkout(f, QStringLiteral("BB%1").arg(nextBill++)))
                b.execute(s.sql, s.params);
            c->batch(b);
            ++done;
        }
    });
}

double directPerSecond(const Fixture &f, int sessions)
{
    // Loads the running server's settings so that the direct sessions open the same database the
    // server uses.
    server::ServerSettings settings;
    QString error;
    if (!server::ServerSettings::load(f.server->configDir(), &settings, &error))
        qFatal("%s", qPrintable(error));
    return throughput(sessions, 4.0, [&](int session, std::atomic<long> &done, std::atomic<bool> &stop) {
        // Each thread needs its own connection name; closeDatabase is given the name direct-N when
        // the session ends.
        const QString name = QStringLiteral("direct-%1").arg(session);
        {
            // The inner scope ends the database handle and the prepared queries before
            // closeDatabase is called with their name.
            QString openError;
            QSqlDatabase db = db::openDatabase(settings.database, name, &openError);
            if (!db.isValid())
                qFatal("%s", qPrintable(openError));
            const db::Engine engine = db::engineOf(db);
            // The cache is keyed by SQL text, and the three stock updates share one text. Each
            // distinct statement is prepared once per session and then reused with new bindings.
            QHash<QString, QSqlQuery> prepared;
            while (!stop) {
                // Each checkout runs in one write transaction that commits after all its
                // statements. Any failing statement ends the whole process through qFatal.
                db::WriteTransaction tx(db);
                for (const Statement &s : checkout(f, QStringLiteral("BD%1").arg(nextBill++))) {
                    auto it = prepared.find(s.sql);
                    if (it == prepared.end()) {
                        QSqlQuery q(db);
                        q.prepare(s.sql);
                        it = prepared.insert(s.sql, q);
                    }
                    // Parameters are bound by position, and each value goes through toStorage for
                    // the engine because the parameters include Money values.
                    for (int p = 0; p < s.params.size(); ++p)
                        it->bindValue(p, db::toStorage(s.params[p], engine));
                    if (!it->exec())
                        qFatal("%s", qPrintable(it->lastError().text()));
                }
                tx.commit();
                ++done;
            }
        }
        db::closeDatabase(name);
    });
}

} // namespace

int main(int argc, char *argv[])
{
    cacheLocalTimeZone();
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption engineOption(QStringLiteral("engine"), QStringLiteral("sqlite or postgres"), QStringLiteral("ENGINE"), QStringLiteral("sqlite"));
    const QCommandLineOption onlyOption(QStringLiteral("only"), QStringLiteral("Run only the figures whose name starts with PREFIX"), QStringLiteral("PREFIX"));
    parser.addOption(engineOption);
    parser.addOption(onlyOption);
    parser.addHelpOption();
    parser.process(app);
    const QString engineText = parser.value(engineOption);
    // Only the two engine names are accepted. Usage mistakes exit with 2 and setup failures with
    // 1.
    if (engineText != u"sqlite" && engineText != u"postgres") {
        QTextStream(stderr) << "leafbench: --engine sqlite|postgres\n";
        return 2;
    }
    const Engine engine = engineText == u"sqlite" ? Engine::Sqlite : Engine::Postgres;
    if (engine == Engine::Postgres && !postgresAvailable()) {
        QTextStream(stderr) << "leafbench: set LEAF_TEST_PG_HOST, _PORT, _USER, _PASSWORD (see scripts/pg_test_cluster.sh)\n";
        return 2;
    }
    // LEAF_BIN_DIR defaults to the bin folder next to this program's folder, unless the caller has
    // already set it.
    if (qEnvironmentVariableIsEmpty("LEAF_BIN_DIR"))
        qputenv("LEAF_BIN_DIR", (QCoreApplication::applicationDirPath() + QStringLiteral("/../bin")).toLocal8Bit());

    LeafServer server(engine);
    QString error;
    // start runs only when create succeeded, and error holds the message of whichever step failed.
    if (!server.create(&error) || !server.start(&error, {})) {
        QTextStream(stderr) << error << "\n";
        return 1;
    }
    Fixture f{ &server, {}, {} };
    {
        auto c = server.connectAdmin();
        // The first three goods of shop 001, by id, become the lines of every checkout.
        const DataPacket goods = c->query(QStringLiteral("SELECT GoodsID, UnitName FROM Goods WHERE ShopCode = '001' ORDER BY GoodsID LIMIT 3"));
        for (const QVariantList &r : goods.rows)
            f.goods.append({ r[0].toString(), r[1].toString() });
        // value(0).value(0) yields an empty text when there is no cash account, which the check
        // below reports.
        f.account = c->query(QStringLiteral("SELECT AccountID FROM Account WHERE ShopCode = '001' AND AccountType = 0")).rows.value(0).value(0).toString();
    }
    if (f.goods.size() < 3 || f.account.isEmpty()) {
        QTextStream(stderr) << "leafbench: the demo data lacks goods or a cash account in shop 001\n";
        return 1;
    }

    const QString only = parser.value(onlyOption);
    // An empty --only runs every figure. Otherwise it is a prefix: --only numbering runs both
    // numbering figures.
    const auto wanted = [&](const char *name) { return only.isEmpty() || QString::fromLatin1(name).startsWith(only); };
    if (wanted("read_roundtrip_us"))
        print("read_roundtrip_us", readRoundtripMedianUs(f), "us");
    if (wanted("numbering_per_s_1"))
        print("numbering_per_s_1", numberingPerSecond(f, 1), "1/s");
    if (wanted("numbering_per_s_16"))
        print("numbering_per_s_16", numberingPerSecond(f, 16), "1/s");
    if (wanted("batch_per_s_1"))
        print("batch_per_s_1", batchPerSecond(f, 1), "1/s");
    if (wanted("direct_per_s_1"))
        print("direct_per_s_1", directPerSecond(f, 1), "1/s");
    // Any of the three names runs this block, which prints all three figures from 16 sessions
    // each. The ratio is 0 when the direct rate is 0, and --only batch runs batch_per_s_1 as well
    // as this block.
    if (wanted("batch_direct_ratio") || wanted("batch_per_s") || wanted("direct_per_s")) {
        const double batch = batchPerSecond(f, 16);
        print("batch_per_s", batch, "1/s");
        const double direct = directPerSecond(f, 16);
        print("direct_per_s", direct, "1/s");
        print("batch_direct_ratio", direct > 0 ? batch / direct : 0.0, "ratio");
    }
    return 0;
}
