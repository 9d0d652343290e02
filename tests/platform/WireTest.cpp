/*
 * Exercises the wire layer end to end: single values, data packets, deltas and batches are encoded
 * to CBOR, serialized to bytes, parsed back and decoded, then compared with the input. It also
 * checks how decimal-fraction tags become Money and that malformed input raises WireError.
 * FrameReader is tested on reassembling frames fed one byte at a time and on refusing oversized
 * ones. The last test covers how db::splitHostPort parses a server address.
 */
#include "db/Database.h"
#include "money/Money.h"
#include "wire/Frame.h"
#include "wire/WireCodec.h"

#include <QCborArray>
#include <QDateTime>
#include <gtest/gtest.h>

using namespace leaf;
using namespace leaf::wire;

namespace {

// Goes through real CBOR bytes, not just the QCborValue tree, so the serialized form is tested
// too.
QVariant roundTrip(const QVariant &v)
{
    return decodeValue(QCborValue::fromCbor(encodeValue(v).toCbor()));
}

} // namespace

TEST(Wire, EveryValueClassRoundTrips)
{
    const QDateTime when(QDate(2026, 12, 15), QTime(4, 17, 20, 345));
    const QVariant values[] = {
        QVariant(), true, false, qint64(-42), qint64(1) << 40, 3.25, QStringLiteral("茶叶 tea"),
        QVariant::fromValue(Money::fromUnits(-999999999999999)), QVariant::fromValue(Money::fromUnits(1)),
        when, QByteArray("\x00\x01\xff", 3),
    };
    for (const QVariant &v : values) {
        const QVariant back = roundTrip(v);
        if (!v.isValid()) {
            EXPECT_FALSE(back.isValid());
            continue;
        }
        // Money and QDateTime are compared through their own types; every other value must come
        // back equal as a QVariant.
        if (v.metaType().id() == qMetaTypeId<Money>()) {
            ASSERT_EQ(back.metaType().id(), qMetaTypeId<Money>());
            EXPECT_EQ(back.value<Money>(), v.value<Money>());
        } else if (v.metaType().id() == QMetaType::QDateTime) {
            EXPECT_EQ(back.toDateTime(), when);
        } else {
            EXPECT_EQ(back, v) << v.toString().toStdString();
        }
    }
}

TEST(Wire, ANullStringIsANullValue)
{
    // The database stores a null QString as NULL, so it must travel and
    // compare as null, or a row saved with an empty field is never found
    // again by its original values.
    EXPECT_TRUE(isNull(QVariant(QString())));
    EXPECT_FALSE(isNull(QVariant(QStringLiteral(""))));
    EXPECT_TRUE(encodeValue(QVariant(QString())).isNull());
    // An empty but non-null string must stay distinct from null across the round trip.
    const QVariant empty = roundTrip(QVariant(QStringLiteral("")));
    EXPECT_FALSE(isNull(empty));
    EXPECT_TRUE(empty.toString().isEmpty());
}

TEST(Wire, DecimalFractionsOfOtherExponentsBecomeMoney)
{
    // Builds a Decimal tag holding [exponent, mantissa] and decodes it straight to Money units.
    const auto money = [](qint64 exponent, qint64 mantissa) {
        return decodeValue(QCborValue(QCborKnownTags::Decimal, QCborArray{ exponent, mantissa })).value<Money>().units();
    };
    EXPECT_EQ(money(-2, 8640), 864000);
    // 1234550 at exponent -6 is 1.234550, or 12345.5 units, which rounds to the even 12346;
    // 1234450 gives 12344.5 and rounds down to 12344.
    EXPECT_EQ(money(-6, 1234550), 12346);   // 1.23455 → halves to even
    EXPECT_EQ(money(-6, 1234450), 12344);
    EXPECT_EQ(money(0, 7), 70000);
    // A Decimal array missing its mantissa and an unknown tag both throw WireError instead of
    // yielding a value.
    EXPECT_THROW(decodeValue(QCborValue(QCborKnownTags::Decimal, QCborArray{ 2 })), WireError);
    EXPECT_THROW(decodeValue(QCborValue(QCborTag(12345), 1)), WireError);
}

TEST(Wire, PacketsDeltasAndBatchesRoundTrip)
{
    DataPacket p;
    p.columns = { { QStringLiteral("A"), FieldType::Text }, { QStringLiteral("B"), FieldType::Money } };
    p.rows = { { QStringLiteral("x"), QVariant::fromValue(Money::fromUnits(5)) }, { QVariant(), QVariant() } };
    const DataPacket p2 = decodePacket(QCborValue::fromCbor(encodePacket(p).toCbor()));
    ASSERT_EQ(p2.columns, p.columns);
    ASSERT_EQ(p2.rows.size(), 2);
    EXPECT_EQ(p2.rows[0][1].value<Money>().units(), 5);
    EXPECT_FALSE(p2.rows[1][0].isValid());

    Delta d;
    d.columns = p.columns;
    // Insert rows carry only current values, Delete rows only original values, and Modify rows
    // both; the empty lists must survive the round trip.
    d.rows = { { DeltaRow::Kind::Insert, {}, { QStringLiteral("n"), QVariant() } },
               { DeltaRow::Kind::Modify, { QStringLiteral("o"), QVariant() }, { QStringLiteral("o"), QStringLiteral("1") } },
               { DeltaRow::Kind::Delete, { QStringLiteral("d"), QVariant() }, {} } };
    const Delta d2 = decodeDelta(QCborValue::fromCbor(encodeDelta(d).toCbor()));
    ASSERT_EQ(d2.rows.size(), 3);
    EXPECT_EQ(d2.rows[1].kind, DeltaRow::Kind::Modify);
    EXPECT_EQ(d2.rows[1].original[0].toString(), QStringLiteral("o"));
    EXPECT_EQ(d2.rows[2].current.size(), 0);

    Batch b;
    // One step of each kind: a statement with parameters, a delta applied to a named provider, and
    // a method call; the apply step carries the whole delta with it.
    b.execute(QStringLiteral("UPDATE T SET A = ?"), { 1 });
    b.apply(QStringLiteral("dspGoods"), QStringLiteral("select * from Goods"), d);
    b.call(QStringLiteral("GetSaleBillNo"), { QStringLiteral("001") });
    const Batch b2 = decodeBatch(QCborValue::fromCbor(encodeBatch(b).toCbor()));
    ASSERT_EQ(b2.steps.size(), 3);
    EXPECT_EQ(b2.steps[1].delta.rows.size(), 3);
    EXPECT_EQ(b2.steps[2].method, QStringLiteral("GetSaleBillNo"));

    // A row wider than its column list is refused.
    QCborMap bad = encodePacket(p).toMap();
    bad.insert(QStringLiteral("rows"), QCborArray{ QCborArray{ 1, 2, 3 } });
    EXPECT_THROW(decodePacket(bad), WireError);
}

TEST(Wire, FrameReaderCutsStreamsAndRefusesOversizedFrames)
{
    QCborMap m;
    m.insert(QStringLiteral("id"), 1);
    const QByteArray one = encodeFrame(m);
    FrameReader reader(1024);
    const QByteArray stream = one + one;
    // Feeding both frames one byte at a time checks that a frame split across appends is held
    // until complete, and that nothing is left once both are read.
    for (char byte : stream)
        reader.append(QByteArray(1, byte));
    QCborMap out;
    EXPECT_EQ(reader.next(&out), FrameReader::Status::Frame);
    EXPECT_EQ(reader.next(&out), FrameReader::Status::Frame);
    EXPECT_EQ(reader.next(&out), FrameReader::Status::NeedMore);

    FrameReader small(16);
    // Only four bytes are given, so TooLarge is reported from the header alone, before any body
    // arrives.
    small.append(QByteArray::fromHex("00000011"));
    EXPECT_EQ(small.next(&out), FrameReader::Status::TooLarge);
}

TEST(Wire, ServerAddresses)
{
    struct Case { const char *text; bool ok; const char *host; int port; };
    // 211 is the default port passed in and used when the text has none. An IPv6 host is written
    // in brackets and comes back without them, and surrounding spaces are trimmed. Port 0, port
    // 99999, a non-numeric port and an empty host are refused.
    const Case cases[] = {
        { "localhost", true, "localhost", 211 }, { "10.1.2.3:2100", true, "10.1.2.3", 2100 },
        { "[::1]:5000", true, "::1", 5000 }, { " host ", true, "host", 211 },
        { "", false, "", 0 }, { "host:0", false, "", 0 }, { "host:99999", false, "", 0 }, { "host:x", false, "", 0 }, { ":80", false, "", 0 },
    };
    for (const Case &c : cases) {
        QString host;
        int port = 0;
        EXPECT_EQ(db::splitHostPort(QString::fromLatin1(c.text), 211, &host, &port), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(host, QString::fromLatin1(c.host));
            EXPECT_EQ(port, c.port);
        }
    }
}
