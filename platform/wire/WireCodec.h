#pragma once

#include "data/DataPacket.h"
#include "error/Error.h"

#include <QCborMap>
#include <QCborValue>
#include <QString>

namespace leaf::wire {

// The value classes on the wire: null, boolean, integer, float, text,
// money (tag 4 decimal fraction with exponent -4), date-time (tag 0 text,
// local time without offset) and bytes.
QCborValue encodeValue(const QVariant &value);
// Throws WireError when the item is no value the protocol knows.
QVariant decodeValue(const QCborValue &item);

QCborValue encodeValues(const QVariantList &values);
QVariantList decodeValues(const QCborValue &item);

QCborValue encodeColumns(const QList<Column> &columns);
QList<Column> decodeColumns(const QCborValue &item);

QCborValue encodePacket(const DataPacket &packet);
DataPacket decodePacket(const QCborValue &item);

QCborValue encodeDelta(const Delta &delta);
Delta decodeDelta(const QCborValue &item);

QCborValue encodeBatch(const Batch &batch);
Batch decodeBatch(const QCborValue &item);

// A malformed message; the peer that sent it gets an error answer and the
// connection is closed.
class WireError : public Error {
public:
    using Error::Error;
};

} // namespace leaf::wire
