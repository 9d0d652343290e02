#include "LeafCtl.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("leafctl"));
    return leaf::ctl::run(QCoreApplication::arguments());
}
