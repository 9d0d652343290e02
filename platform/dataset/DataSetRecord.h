#pragma once

// One row of a ClientDataSet with what the change log needs; shared by the
// dataset's source files only.

#include "ClientDataSet.h"

#include <optional>

namespace leaf {

struct ClientDataSet::Record {
    quint64 id = 0;
    QVariantList values;                 // current values
    std::optional<QVariantList> base;    // as the database holds the row; none: added here
    bool deleted = false;
    bool unposted = false;               // being inserted, not posted yet
    Change change = Change::None;
    quint64 seq = 0;                     // when the row first changed; orders the delta
    QString error;                       // the server's last refusal
};

} // namespace leaf
