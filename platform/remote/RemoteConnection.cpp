/*
 * Implements the client side of the application server protocol. Each public call builds a CBOR
 * map with an operation key and encoded arguments. request stamps it with a fresh id, writes one
 * frame, and blocks until the answer with that id arrives or the timeout passes. Answers are
 * decoded into call, packet, apply and batch results. A successful connectTo must come before any
 * call, and all calls share the socket, frame reader, id counter and timeout.
 */
#include "RemoteConnection.h"

#include "db/Database.h"
#include "wire/Frame.h"
#include "wire/Protocol.h"
#include "wire/WireCodec.h"

#include <QCborArray>
#include <QElapsedTimer>

namespace leaf {

using namespace wire;

RemoteConnection::RemoteConnection(QObject *parent)
    : QObject(parent)
    , m_reader(std::make_unique<FrameReader>())
{
    m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
}

RemoteConnection::~RemoteConnection() = default;

bool RemoteConnection::connectTo(const QString &hostAndPort, QString *error, int timeoutMs)
{
    // Any earlier connection is closed first, so a failed attempt also leaves the object
    // disconnected.
    disconnectFromServer();
    QString host;
    int port = 0;
    if (!db::splitHostPort(hostAndPort, DefaultPort, &host, &port)) {
        if (error) *error = QStringLiteral("bad server address \"%1\"").arg(hostAndPort);
        return false;
    }
    m_socket.connectToHost(host, quint16(port));
    if (!m_socket.waitForConnected(timeoutMs)) {
        if (error) *error = m_socket.errorString();
        // On failure m_host and m_port keep the values of the previous connection.
        m_socket.abort();
        return false;
    }
    m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_host = host;
    m_port = quint16(port);
    // A new reader drops any partial frame left from an earlier connection.
    m_reader = std::make_unique<FrameReader>();
    return true;
}

void RemoteConnection::disconnectFromServer()
{
    if (m_socket.state() != QAbstractSocket::UnconnectedState) {
        // The orderly close may finish at once; otherwise it waits up to a second, and abort then
        // forces the socket to the unconnected state in either case.
        m_socket.disconnectFromHost();
        if (m_socket.state() != QAbstractSocket::UnconnectedState)
            m_socket.waitForDisconnected(1000);
    }
    m_socket.abort();
}

bool RemoteConnection::isConnected() const
{
    return m_socket.state() == QAbstractSocket::ConnectedState;
}

QCborMap RemoteConnection::request(QCborMap message)
{
    if (!isConnected())
        throw RemoteError(QStringLiteral("not connected to the application server"));
    // Ids keep rising across reconnects because m_nextId is never reset.
    const qint64 id = m_nextId++;
    message.insert(key::Id, id);
    m_socket.write(encodeFrame(message));
    // One timer covers both sending and waiting for the answer, so m_timeoutMs bounds the whole
    // request.
    QElapsedTimer timer;
    timer.start();
    while (m_socket.bytesToWrite() > 0) {
        // The wait is at least 1 ms even when the time is used up, because a negative timeout
        // would mean waiting without limit.
        if (!m_socket.waitForBytesWritten(int(qMax<qint64>(1, m_timeoutMs - timer.elapsed()))))
            throw RemoteError(QStringLiteral("connection to the application server lost: %1").arg(m_socket.errorString()));
    }
    for (;;) {
        QCborMap answer;
        QString error;
        // The reader is checked before waiting, because an earlier readAll may have brought in
        // more than one frame.
        switch (m_reader->next(&answer, &error)) {
        case FrameReader::Status::Frame: {
            // An answer with another id belongs to a request that already threw, for example on a
            // timeout, and is skipped.
            if (answer.value(key::Id).toInteger(-1) != id)
                continue; // an answer to an abandoned request
            // A failure on the server arrives as an Error entry and is thrown with the server's
            // text.
            if (answer.contains(key::Error)) {
                QString text = answer.value(key::Error).toString();
                throw RemoteError(text);
            }
            return answer;
        }
        case FrameReader::Status::TooLarge:
        case FrameReader::Status::Malformed:
            // After a bad frame the byte stream can no longer be split into frames, so the
            // connection is dropped.
            m_socket.abort();
            throw RemoteError(error);
        case FrameReader::Status::NeedMore:
            break;
        }
        const qint64 left = m_timeoutMs - timer.elapsed();
        // If waitForReadyRead fails while the socket is still connected and time remains, the loop
        // tries again.
        if (left <= 0 || !m_socket.waitForReadyRead(int(left))) {
            const bool closed = m_socket.state() != QAbstractSocket::ConnectedState;
            if (closed || left <= 0) {
                m_socket.abort();
                throw RemoteError(closed ? QStringLiteral("connection to the application server lost")
                                         : QStringLiteral("the application server did not answer in time"));
            }
        }
        // Whatever arrived is appended; the switch above then looks for a complete frame.
        m_reader->append(m_socket.readAll());
    }
}

static CallResult callResultFrom(const QCborMap &answer)
{
    CallResult r;
    r.result = decodeValue(answer.value(key::Result));
    // Out values arrive as [name, value] pairs and keep the server's order.
    for (const QCborValue &pair : answer.value(key::Out).toArray()) {
        const QCborArray p = pair.toArray();
        r.outValues.append({ p.at(0).toString(), decodeValue(p.at(1)) });
    }
    return r;
}

CallResult RemoteConnection::login(const QString &logName, const QString &password, const QString &dbName)
{
    QCborMap m;
    m.insert(key::Op, op::Login);
    m.insert(key::Args, encodeValues({ logName, password, dbName }));
    return callResultFrom(request(m));
}

CallResult RemoteConnection::call(const QString &method, const QVariantList &args)
{
    QCborMap m;
    m.insert(key::Op, op::Call);
    m.insert(key::Method, method);
    m.insert(key::Args, encodeValues(args));
    return callResultFrom(request(m));
}

DataPacket RemoteConnection::read(const QString &provider, const QString &commandText, const QVariantList &params)
{
    QCborMap m;
    m.insert(key::Op, op::Read);
    m.insert(key::Provider, provider);
    m.insert(key::Sql, commandText);
    m.insert(key::Params, encodeValues(params));
    try {
        // Decoding errors in the packet are rethrown as RemoteError, so callers handle a single
        // error type.
        return decodePacket(request(m).value(key::Packet));
    } catch (const WireError &e) {
        throw RemoteError(e.message());
    }
}

qint64 RemoteConnection::execute(const QString &provider, const QString &commandText, const QVariantList &params)
{
    QCborMap m;
    m.insert(key::Op, op::Execute);
    m.insert(key::Provider, provider);
    m.insert(key::Sql, commandText);
    m.insert(key::Params, encodeValues(params));
    // A missing row count reads as 0.
    return request(m).value(key::Rows).toInteger();
}

ApplyResult RemoteConnection::apply(const QString &provider, const QString &commandText, const Delta &delta)
{
    QCborMap m;
    m.insert(key::Op, op::Apply);
    m.insert(key::Provider, provider);
    m.insert(key::Sql, commandText);
    m.insert(key::Delta, encodeDelta(delta));
    const QCborMap answer = request(m);
    ApplyResult r;
    // errorCount is taken from the server rather than counted from the list below; each listed
    // error is a [row, text] pair.
    r.errorCount = int(answer.value(key::ErrorCount).toInteger());
    for (const QCborValue &e : answer.value(key::Errors).toArray()) {
        const QCborArray p = e.toArray();
        r.errors.append(RowError{ int(p.at(0).toInteger()), p.at(1).toString() });
    }
    return r;
}

BatchResult RemoteConnection::batch(const Batch &batch)
{
    QCborMap m;
    m.insert(key::Op, op::Batch);
    m.insert(key::Steps, encodeBatch(batch));
    const QCborMap answer = request(m);
    BatchResult r;
    // The step results are decoded as one list of values.
    r.stepResults = decodeValues(answer.value(key::Results));
    return r;
}

} // namespace leaf
