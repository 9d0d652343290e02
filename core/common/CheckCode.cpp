/*
 * Turns a text into its printable MD5 check code.
 */
#include "CheckCode.h"

#include "md5/Md5.h"

namespace leaf::common {

QString MakeCheckCode(const QString &text)
{
    return MD5Print(MD5String(text));
}

} // namespace leaf::common
