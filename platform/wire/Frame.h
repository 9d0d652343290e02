#pragma once

#include <QByteArray>
#include <QCborMap>

namespace leaf::wire {

constexpr quint16 DefaultPort = 211;
constexpr qint64 DefaultMaxFrameBytes = 64 * 1024 * 1024;

// A frame: a 4-byte big-endian length followed by one CBOR map.
QByteArray encodeFrame(const QCborMap &message);

// Collects bytes from a stream and cuts them into frames.
class FrameReader {
public:
    enum class Status { NeedMore, Frame, TooLarge, Malformed };

    explicit FrameReader(qint64 maxFrameBytes = DefaultMaxFrameBytes) : m_max(maxFrameBytes) {}

    void append(const QByteArray &bytes) { m_buffer.append(bytes); }
    // Takes the next complete frame off the buffer. TooLarge is reported
    // as soon as the length prefix is read, before the body arrives.
    Status next(QCborMap *message, QString *error = nullptr);
    qint64 buffered() const { return m_buffer.size(); }

private:
    qint64 m_max;
    QByteArray m_buffer;
};

} // namespace leaf::wire
