#include "process/LocalTime.h"

#include <QApplication>
#include <gtest/gtest.h>

// GoogleTest entry point with a Qt application object, so that sockets,
// timers, SQL drivers and offscreen widgets work in every test.
int main(int argc, char **argv)
{
    leaf::cacheLocalTimeZone();
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
