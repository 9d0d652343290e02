/*
 * Feeds the server deliberately broken input over raw sockets and checks that it answers with an
 * error frame, closes only the offending connection, and keeps serving logged-in clients
 * afterwards. sendRaw opens its own socket, writes the bytes, collects everything until the peer
 * closes or goes quiet, and decodes the error text of the first reply frame.
 * expectServerStillServes then runs a query through a fresh Admin connection. Each test runs once
 * per engine on the shared server of ServerTest.
 */
#include "ServerTestBase.h"

#include "wire/Frame.h"
#include "wire/Protocol.h"

#include <QCborArray>
#include <QCborMap>
#include <QTcpSocket>
#include <QtEndian>

using namespace leaf;
using namespace leaf::test;

namespace {

// Raw-socket clients that break the protocol; after each, a proper client
// must still be served.
class ProtocolTest : public ServerTest {
protected:
    // Sends raw bytes and returns the error answer the server sent before
    // closing, or an empty string if the connection stayed open.
    QString sendRaw(const QByteArray &bytes, bool expectClose = true)
    {
        QTcpSocket s;
        s.connectToHost(QStringLiteral("127.0.0.1"), server().port());
        EXPECT_TRUE(s.waitForConnected(5000));
        s.write(bytes);
        s.waitForBytesWritten(5000);
        QByteArray received;
        // With an expected close, the 5 s wait ends early only when the server hangs up. When the
        // connection should stay open, 500 ms of silence ends the loop so the test does not stall.
        while (s.state() == QAbstractSocket::ConnectedState && s.waitForReadyRead(expectClose ? 5000 : 500))
            received += s.readAll();
        // Picks up bytes that arrived together with the disconnect, after the loop has already
        // seen the state change.
        received += s.readAll();
        const bool closed = s.state() != QAbstractSocket::ConnectedState;
        EXPECT_EQ(closed, expectClose);
        wire::FrameReader reader;
        reader.append(received);
        QCborMap answer;
        // Only the first complete frame counts. A partial or absent frame yields the empty string,
        // which the tests read as no error answer.
        if (reader.next(&answer) != wire::FrameReader::Status::Frame)
            return QString();
        return answer.value(wire::key::Error).toString();
    }

    void expectServerStillServes()
    {
        auto c = server().connectAdmin();
        EXPECT_FALSE(c->query(QStringLiteral("SELECT ShopId FROM ShopInfo")).rows.isEmpty());
    }
};

TEST_P(ProtocolTest, OversizedFrameIsRefusedBeforeItsBodyArrives)
{
    QByteArray header(4, 0);
    // The header claims a length of 0x7fffffff and no body follows, so the error answer must come
    // from the header alone.
    qToBigEndian<quint32>(0x7fffffffu, header.data());
    EXPECT_FALSE(sendRaw(header).isEmpty());
    expectServerStillServes();
}

TEST_P(ProtocolTest, MalformedFramesCloseOnlyThatConnection)
{
    // Opened before the bad clients, so the last check proves that their closes did not drop an
    // existing session.
    auto survivor = server().connectAdmin();
    const QByteArray notCbor = QByteArray::fromHex("00000003ffffff");
    const QByteArray notAMap = QByteArray::fromHex("0000000101");   // CBOR integer 1
    QCborMap unknownOp;
    unknownOp.insert(wire::key::Id, 1);
    unknownOp.insert(wire::key::Op, QStringLiteral("drop everything"));
    QCborMap badValue;
    badValue.insert(wire::key::Id, 2);
    badValue.insert(wire::key::Op, wire::op::Login);
    // An otherwise valid login request whose only argument is wrapped in an arbitrary CBOR tag.
    badValue.insert(wire::key::Args, QCborArray{ QCborValue(QCborTag(999), 1) });
    for (const QByteArray &frame : { notCbor, notAMap, wire::encodeFrame(unknownOp), wire::encodeFrame(badValue) })
        EXPECT_FALSE(sendRaw(frame).isEmpty()) << frame.toHex().toStdString();
    EXPECT_FALSE(survivor->query(QStringLiteral("SELECT ShopId FROM ShopInfo")).rows.isEmpty());
    expectServerStillServes();
}

TEST_P(ProtocolTest, RequestsBeforeLoginGetAnErrorAndTheConnectionStays)
{
    QCborMap read;
    read.insert(wire::key::Id, 7);
    read.insert(wire::key::Op, wire::op::Read);
    read.insert(wire::key::Provider, QStringLiteral("dspOperator"));
    // With false, the connection must stay open, yet an error frame must still arrive within the
    // 500 ms window.
    EXPECT_FALSE(sendRaw(wire::encodeFrame(read), false).isEmpty());
}

TEST_P(ProtocolTest, AHalfSentFrameFromOneClientDoesNotBlockOthers)
{
    QTcpSocket slow;
    slow.connectToHost(QStringLiteral("127.0.0.1"), server().port());
    ASSERT_TRUE(slow.waitForConnected(5000));
    // The socket is left open with its frame unfinished while expectServerStillServes runs, so a
    // server that waited for the rest of that frame would fail the check.
    slow.write(QByteArray::fromHex("00001000a1"));   // promises 4096 bytes, sends 1
    slow.waitForBytesWritten(1000);
    expectServerStillServes();
}

LEAF_ON_BOTH_ENGINES(ProtocolTest);

} // namespace
