#pragma once

#include "data/DataPacket.h"
#include "error/Error.h"

#include <QString>
#include <QVariantList>

namespace leaf {

// What a client dataset needs of its remote server: read through a
// provider, and apply a delta to the table of the provider's statement.
// Failures throw leaf::RemoteError.
class RemoteData {
public:
    virtual ~RemoteData() = default;
    virtual DataPacket read(const QString &provider, const QString &commandText, const QVariantList &params) = 0;
    virtual ApplyResult apply(const QString &provider, const QString &commandText, const Delta &delta) = 0;
};

// An error reported by the server or the connection, with its text.
class RemoteError : public Error {
public:
    using Error::Error;
};

} // namespace leaf
