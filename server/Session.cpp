/*
 * Serves one client connection. Socket bytes feed a FrameReader, each complete CBOR request goes
 * through handle, and one answer frame carrying the request's id is written back. Login goes to
 * RdmTea and must succeed before any other operation. Reads, executes and applies run on RdmTea's
 * runner with statements chosen by statementFor, and a batch runs all its steps in one write
 * transaction. Request and database errors are answered without closing. Framing errors, unknown
 * operations and other WireErrors close the connection after a final error frame.
 */
#include "Session.h"

#include "ApplyEngine.h"
#include "ConnectionList.h"
#include "Providers.h"
#include "ServerLog.h"
#include "wire/Protocol.h"
#include "wire/WireCodec.h"

#include <QCborArray>
#include <QThread>

namespace leaf::server {

using namespace wire;

namespace {

// A request the session refuses; the connection stays open.
class RequestError : public std::runtime_error {
public:
    // Keeps the message as a QString, so it reaches the client without a round trip through
    // std::string.
    explicit RequestError(const QString &m) : std::runtime_error(m.toStdString()), message(m) {}
    QString message;
};

QCborMap answerFor(const QCborValue &id)
{
    QCborMap m;
    m.insert(key::Id, id);
    return m;
}

// Writes the main result into the answer, then the out values as name-value pairs in their
// original order.
QCborValue encodeCallResult(const CallResult &r, QCborMap *answer)
{
    answer->insert(key::Result, encodeValue(r.result));
    QCborArray out;
    for (const auto &p : r.outValues)
        out.append(QCborArray{ p.first, encodeValue(p.second) });
    answer->insert(key::Out, out);
    return {};
}

} // namespace

// The database connection name includes the session serial, so each session opens its own named Qt
// connection.
Session::Session(qintptr socketDescriptor, quint64 serial, SessionOptions options, ConnectionList *connections)
    : m_descriptor(socketDescriptor)
    , m_serial(serial)
    , m_options(std::move(options))
    , m_reader(std::make_unique<FrameReader>(m_options.maxFrameBytes))
    , m_rdm(std::make_unique<RdmTea>(m_options.configDir, QStringLiteral("session-%1").arg(serial), connections, m_options.testClock))
{
}

Session::~Session() = default;

void Session::start()
{
    m_socket = std::make_unique<QTcpSocket>();
    // If the descriptor cannot be adopted, finished is emitted at once, with no socket signals
    // connected.
    if (!m_socket->setSocketDescriptor(m_descriptor)) {
        qCWarning(lcServer) << "could not take over a connection:" << m_socket->errorString();
        emit finished();
        return;
    }
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_peer = m_socket->peerAddress().toString();
    qCDebug(lcServer).noquote() << "session" << m_serial << "opened from" << m_peer;
    connect(m_socket.get(), &QTcpSocket::readyRead, this, &Session::onReadyRead);
    connect(m_socket.get(), &QTcpSocket::disconnected, this, [this] {
        qCDebug(lcServer).noquote() << "session" << m_serial << "closed";
        // Releasing RdmTea on disconnect closes the session's database connection before finished
        // is emitted.
        m_rdm.reset();
        emit finished();
    });
    // Data may have arrived before readyRead was connected, so it is read once straight away.
    onReadyRead();
}

void Session::sendError(const QCborValue &id, const QString &text)
{
    QCborMap m = answerFor(id);
    m.insert(key::Error, text);
    m_socket->write(encodeFrame(m));
}

// The error frame has a null id because it answers no single request. m_closing stops onReadyRead
// from handling any further frames.
void Session::closeWithError(const QString &text)
{
    qCWarning(lcServer).noquote() << "session" << m_serial << "from" << m_peer << "closed:" << text;
    sendError(QCborValue(QCborValue::Null), text);
    m_closing = true;
    m_socket->flush();
    m_socket->disconnectFromHost();
}

void Session::onReadyRead()
{
    if (m_closing || !m_socket)
        return;
    // Frames are drained in a loop because one read may hold several requests or only part of one;
    // on NeedMore the tail stays buffered.
    m_reader->append(m_socket->readAll());
    for (;;) {
        QCborMap request;
        QString error;
        switch (m_reader->next(&request, &error)) {
        case FrameReader::Status::NeedMore:
            return;
        case FrameReader::Status::TooLarge:
        case FrameReader::Status::Malformed:
            closeWithError(error);
            return;
        case FrameReader::Status::Frame:
            break;
        }
        // The id is read before handling, so every error answer can still be matched to its
        // request.
        const QCborValue id = request.value(key::Id);
        try {
            m_socket->write(encodeFrame(handle(request)));
        } catch (const RequestError &e) {
            sendError(id, e.message);
        } catch (const SqlError &e) {
            sendError(id, e.message());
        } catch (const WireError &e) {
            // A WireError, including an unknown operation, closes the connection instead of
            // answering it.
            closeWithError(e.message());
            return;
        } catch (const std::exception &e) {
            sendError(id, QString::fromUtf8(e.what()));
        }
        if (m_closing)
            return;
    }
}

// A non-blank client statement replaces the provider's fixed one, but the provider name must still
// be known. dspCommon, whose fixed text is empty, works only with a client statement. Provider
// dspGoods with no sql reads "select * from Goods".
QString Session::statementFor(const QCborMap &request) const
{
    const QString provider = request.value(key::Provider).toString();
    QString fixed;
    if (!providerStatement(provider, &fixed))
        throw RequestError(QStringLiteral("unknown provider %1").arg(provider));
    const QString sql = request.value(key::Sql).toString();
    if (!sql.trimmed().isEmpty())
        return sql;
    if (fixed.isEmpty())
        throw RequestError(QStringLiteral("provider %1 needs a statement").arg(provider));
    return fixed;
}

QCborMap Session::handle(const QCborMap &request)
{
    const QCborValue id = request.value(key::Id);
    const QString op = request.value(key::Op).toString();
    QCborMap answer = answerFor(id);

    // Login may arrive as its own operation or as a call of DoUserLogin. Both take the same path
    // and need no prior login.
    const bool isLogin = op == op::Login
        || (op == op::Call && request.value(key::Method).toString().compare(QStringLiteral("DoUserLogin"), Qt::CaseInsensitive) == 0);
    if (isLogin) {
        const CallResult r = m_rdm->doUserLogin(decodeValues(request.value(key::Args)));
        // A refused login is still answered normally with its result code; only the log records
        // the refusal.
        if (!m_rdm->isLoggedIn())
            qCInfo(lcServer).noquote() << "login refused from" << m_peer << "result" << r.result.toInt();
        encodeCallResult(r, &answer);
        return answer;
    }
    // This check comes before the login check, so an unknown operation closes even a connection
    // that has not logged in.
    if (op != op::Call && op != op::Read && op != op::Execute && op != op::Apply && op != op::Batch)
        throw WireError(QStringLiteral("unknown operation \"%1\"").arg(op));
    if (!m_rdm->isLoggedIn())
        throw RequestError(QStringLiteral("请先登录：此连接尚未通过用户验证。"));

    if (op == op::Call) {
        encodeCallResult(m_rdm->call(request.value(key::Method).toString(), decodeValues(request.value(key::Args)), false), &answer);
    } else if (op == op::Read) {
        const QString sql = statementFor(request);
        answer.insert(key::Packet, encodePacket(m_rdm->runner().read(sql, decodeValues(request.value(key::Params)))));
    } else if (op == op::Execute) {
        const QString sql = statementFor(request);
        answer.insert(key::Rows, m_rdm->runner().execute(sql, decodeValues(request.value(key::Params))));
    } else if (op == op::Apply) {
        const QString sql = statementFor(request);
        const Delta delta = decodeDelta(request.value(key::Delta));
        // Apply runs applyEachRow in its own transaction and commits even when some rows failed.
        // The failures are returned as an error count plus row-and-message pairs.
        db::WriteTransaction tx(m_rdm->runner().database());
        if (!tx.isActive())
            throw SqlError(tx.error());
        const ApplyResult r = ApplyEngine(m_rdm->runner()).applyEachRow(sql, delta);
        if (!tx.commit())
            throw SqlError(tx.error());
        answer.insert(key::ErrorCount, r.errorCount);
        QCborArray errors;
        for (const RowError &e : r.errors)
            errors.append(QCborArray{ e.row, e.message });
        answer.insert(key::Errors, errors);
    } else {
        return handleBatch(request);
    }
    return answer;
}

// Runs every step in one write transaction. A step error is rethrown as a RequestError prefixed
// with the step's one-based number, and it unwinds before commit, so the transaction is never
// committed.
QCborMap Session::handleBatch(const QCborMap &request)
{
    QCborMap answer = answerFor(request.value(key::Id));
    const Batch batch = decodeBatch(request.value(key::Steps));
    StatementRunner &runner = m_rdm->runner();
    db::WriteTransaction tx(runner.database());
    if (!tx.isActive())
        throw SqlError(tx.error());
    QCborArray results;
    for (int i = 0; i < batch.steps.size(); ++i) {
        const BatchStep &step = batch.steps[i];
        try {
            switch (step.kind) {
            case BatchStep::Kind::Execute: {
                QCborMap r;
                // Steps reuse statementFor by wrapping their provider and command text in a
                // request-shaped map.
                r.insert(key::Provider, step.provider);
                r.insert(key::Sql, step.commandText);
                const qint64 affected = runner.execute(statementFor(r), step.params);
                // minRows makes a step demand at least that many affected rows. An update matching
                // 0 rows with minRows 1 fails the whole batch.
                if (affected < step.minRows)
                    throw RequestError(QStringLiteral("没有找到要修改的记录（%1 行，应至少 %2 行）").arg(affected).arg(step.minRows));
                results.append(affected);
                break;
            }
            case BatchStep::Kind::Apply: {
                QCborMap r;
                r.insert(key::Provider, step.provider);
                r.insert(key::Sql, step.commandText);
                // Batch apply uses applyAll and records null for the step, with no per-row error
                // list.
                ApplyEngine(runner).applyAll(statementFor(r), step.delta);
                results.append(QCborValue(QCborValue::Null));
                break;
            }
            case BatchStep::Kind::Call:
                // Calls run with inTransaction true, so numbering methods share this batch's
                // transaction. Only the main result is kept, and out values are dropped.
                results.append(encodeValue(m_rdm->call(step.method, step.params, true).result));
                break;
            }
        } catch (const RequestError &e) {
            // Only request and database errors get the step prefix; any other exception propagates
            // unchanged.
            throw RequestError(QStringLiteral("步骤 %1：%2").arg(i + 1).arg(e.message));
        } catch (const SqlError &e) {
            throw RequestError(QStringLiteral("步骤 %1：%2").arg(i + 1).arg(e.message()));
        }
    }
    if (!tx.commit())
        throw SqlError(tx.error());
    answer.insert(key::Results, results);
    return answer;
}

} // namespace leaf::server
