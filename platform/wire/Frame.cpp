/*
 * Frames CBOR maps for a byte stream: each frame is a 4-byte big-endian body length followed by
 * the CBOR encoding. FrameReader takes complete frames off the front of its buffer one at a time.
 */
#include "Frame.h"

#include <QCborParserError>
#include <QCborValue>
#include <QtEndian>

namespace leaf::wire {

QByteArray encodeFrame(const QCborMap &message)
{
    const QByteArray body = QCborValue(message).toCbor();
    QByteArray frame(4, Qt::Uninitialized);
    // A 300-byte body gives the prefix bytes 00 00 01 2C.
    qToBigEndian<quint32>(quint32(body.size()), frame.data());
    frame.append(body);
    return frame;
}

FrameReader::Status FrameReader::next(QCborMap *message, QString *error)
{
    if (m_buffer.size() < 4)
        return Status::NeedMore;
    const quint32 length = qFromBigEndian<quint32>(m_buffer.constData());
    if (qint64(length) > m_max) {
        if (error)
            *error = QStringLiteral("frame of %1 bytes exceeds the limit of %2 bytes").arg(length).arg(m_max);
        // Nothing is consumed here, so later calls keep returning TooLarge for the same prefix.
        return Status::TooLarge;
    }
    if (m_buffer.size() < 4 + qint64(length))
        return Status::NeedMore;
    const QByteArray body = m_buffer.mid(4, length);
    // The frame is dropped before parsing, so after a Malformed result the next call reads the
    // following frame.
    m_buffer.remove(0, 4 + length);
    QCborParserError parseError;
    const QCborValue value = QCborValue::fromCbor(body, &parseError);
    if (parseError.error != QCborError::NoError || !value.isMap()) {
        if (error)
            *error = parseError.error != QCborError::NoError ? QStringLiteral("frame is not valid CBOR: %1").arg(parseError.errorString())
                                                            : QStringLiteral("frame is not a CBOR map");
        return Status::Malformed;
    }
    *message = value.toMap();
    return Status::Frame;
}

} // namespace leaf::wire
