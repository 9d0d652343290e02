// Till timings on loopback (a measuring program, not a test): with 100,000
// goods rows in the shop, the time from a code entered to the line added
// (the window's look-up and AddLine, without the dialog), and the time to
// book a five-line cash sale.
//
//   build/bench/tillbench [--engine sqlite|postgres] [--rows N]
//
// Prints one "NAME VALUE UNIT" line per figure.
#include "LeafServer.h"

#include "bill/TBill.h"
#include "process/LocalTime.h"
#include "ui/MessageService.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>

using namespace leaf;
using namespace leaf::test;
using leaf::till::BookingKind;
using leaf::till::PaymentKind;

namespace {

// Collects durations in milliseconds. print sorts them and takes the entry at index min(q·n, n−1),
// so with 300 values the 99th percentile is index 297 and the maximum is the last value.
struct Figures {
    QList<double> ms;
    void print(const char *what)
    {
        std::sort(ms.begin(), ms.end());
        const auto at = [&](double q) { return ms[qMin(qsizetype(q * ms.size()), ms.size() - 1)]; };
        std::printf("%s_median_ms %.3f ms\n%s_p99_ms %.3f ms\n%s_max_ms %.3f ms\n", what, at(0.5), what, at(0.99), what, ms.last());
    }
};

double elapsedMs(QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    cacheLocalTimeZone();
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("LEAF_BIN_DIR"))
        qputenv("LEAF_BIN_DIR", (QCoreApplication::applicationDirPath() + QStringLiteral("/../bin")).toLocal8Bit());
    // Turns off the till's info messages while the loops are timed.
    QLoggingCategory::setFilterRules(QStringLiteral("leaf.till.info=false"));
    const QStringList args = app.arguments();
    // Any argument equal to postgres selects that engine, so --engine postgres works; anything
    // else means SQLite.
    const Engine engine = args.contains(QStringLiteral("postgres")) ? Engine::Postgres : Engine::Sqlite;
    const int rowsAt = int(args.indexOf(QStringLiteral("--rows")));
    // --rows takes the next argument. The check is > 0 because index 0 is the program itself, and
    // a missing value gives 0.
    const int rows = rowsAt > 0 ? args.value(rowsAt + 1).toInt() : 100000;

    LeafServer server(engine);
    QString error;
    if (!server.create(&error) || !server.start(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    auto admin = server.connectAdmin();
    // Generates the goods of shop 002 in one statement. For i = 42 the id is 9000000042, made from
    // 9 and the last nine characters of the zero-padded number; the bar code is B42 and the sale
    // code S42.
    admin->exec(QStringLiteral(
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                    "INSERT INTO Goods (GoodsID, ShopCode, GoodsName, SortId, BarCode, SaleCode, UnitName, Stocks, IsProduct, "
                    "SalePrice, UseFlag, OperDate) "
                    "SELECT '9' || substr('000000000' || CAST(i AS VARCHAR(12)), length('000000000' || CAST(i AS VARCHAR(12))) - 8, 9), "
                    "'002', 'Bench', '40101', 'B' || CAST(i AS VARCHAR(12)), 'S' || CAST(i AS VARCHAR(12)), '个', 1000000, 2, 10, 1, ? FROM n")
                    .arg(rows),
                {
                    QDateTime::currentDateTime() });
    std::printf("goods_rows %d rows\n", rows);

    RemoteConnection cashier;
    cashier.connectTo(server.address());
    // Logs in as the cashier of shop 002, the shop the bench goods were inserted into.
    cashier.login(QStringLiteral("shouyin"), adminPassword());
    ui::LogMessageService quiet;
    // While the scope lives, message boxes go to the log, so no dialog stops the loop.
    ui::MessageServiceScope scope(quiet);
    till::TBill bill(cashier, { QStringLiteral("002"), QStringLiteral("城东分店"), QStringLiteral("00201"), QStringLiteral("shouyin") }, {});

    auto *random = QRandomGenerator::global();
    // Picks a random row from 1 to rows and returns its bar code, sale code or goods id by kind.
    // The padding of the goods id matches the generated ids.
    const auto code = [&](int kind) {
        const int i = 1 + int(random->bounded(rows));
        if (kind == 0)
            return QStringLiteral("B%1").arg(i);
        if (kind == 1)
            return QStringLiteral("S%1").arg(i);
        return QStringLiteral("9%1").arg(i, 9, 10, QLatin1Char('0'));
    };
    const QDate today = QDate::currentDate();
    // Follows the window's path for a typed code. A code that fails is reported on stderr, and its
    // time is still recorded.
    const auto entry = [&](const QString &c) {
        bill.sameSaleCodeGoods(c);
        const auto hit = bill.FindGoods(c, QString());
        if (!hit || !bill.AddLine(hit->barCode, today, hit->goodsKind, hit->unitName, false, Money::fromInt(10), 1))
            std::fprintf(stderr, "code %s not entered\n", qPrintable(c));
    };

    Figures firstLine, line, booking;
    QElapsedTimer t;
    // 2000 entries use the three code kinds in turn, and the first line of each bill is timed
    // separately. Clearing at 40 lines gives about 50 first lines.
    for (int i = 0; i < 2000; ++i) {
        const QString c = code(i % 3);
        t.start();
        entry(c);
        (bill.BillListQuery().recordCount() == 1 ? firstLine : line).ms.append(elapsedMs(t));
        if (bill.BillListQuery().recordCount() >= 40)
            bill.ClearBill();
    }
    bill.ClearBill();
    for (int i = 0; i < 300; ++i) {
        for (int l = 0; l < 5; ++l)
            entry(code(l % 3));
        // Only the booking is timed, not the entry of its five lines.
        t.start();
        const auto r = bill.Checkout(BookingKind::Sale, PaymentKind::CashOrTransfer, QStringLiteral("00201"),
                                     QDateTime::currentDateTime(), bill.amountDue());
        booking.ms.append(elapsedMs(t));
        if (!r.booked)
            std::fprintf(stderr, "booking failed\n");
    }
    line.print("entry");
    firstLine.print("entry_first_line");
    booking.print("booking_5_lines");
    return 0;
}
