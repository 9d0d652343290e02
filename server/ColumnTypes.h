#pragma once

#include "data/FieldType.h"

#include <QString>

namespace leaf::server {

// The value class of a result column: the column of the statement's table
// first, then a column of that name anywhere in the schema when every
// table agrees on its class; Unknown otherwise.
FieldType columnTypeFor(const QString &table, const QString &column);

} // namespace leaf::server
