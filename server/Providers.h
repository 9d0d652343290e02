#pragma once

#include <QString>

namespace leaf::server {

// The fixed statement of a named provider; a client may send its own
// statement in its place. Returns false for an unknown provider.
// dspCommon has no statement of its own.
bool providerStatement(const QString &provider, QString *statement);

} // namespace leaf::server
