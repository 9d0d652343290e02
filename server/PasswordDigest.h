#pragma once

#include "md5/Md5.h"

namespace leaf::server {

// The stored form of a password: its MD5 digest in 32 uppercase hex digits.
inline QString passwordDigest(const QString &password)
{
    return common::MD5Print(common::MD5String(password));
}

} // namespace leaf::server
