/*
 * Points TZ at /etc/localtime, unless TZ is already set.
 */
#include "LocalTime.h"

#include <QByteArray>
#include <QtGlobal>

namespace leaf {

void cacheLocalTimeZone()
{
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
}

} // namespace leaf
