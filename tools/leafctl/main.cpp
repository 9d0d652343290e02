/*
 * Caches the local time zone, then runs leafctl on the process arguments and exits with its code.
 */
#include "LeafCtl.h"
#include "process/LocalTime.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    leaf::cacheLocalTimeZone();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("leafctl"));
    return leaf::ctl::run(QCoreApplication::arguments());
}
