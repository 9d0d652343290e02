#pragma once

#include <QString>

namespace leaf::common {

// The stored form of a password: MD5Print(MD5String(text)), 32 uppercase
// hexadecimal characters of the digest of the text's UTF-8 bytes. Callers
// trim the password first.
QString MakeCheckCode(const QString &text);

} // namespace leaf::common
