/*
 * Leafsetup's entry point. A help request prints the parser's usage and exits with 0. Invalid
 * options print the error and usage to stderr and exit with 2. Valid options go to install(),
 * whose result becomes the exit code.
 */
#include "Installer.h"
#include "SetupOptions.h"
#include "process/LocalTime.h"

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QTextStream>
#include <cstdio>

int main(int argc, char *argv[])
{
    leaf::cacheLocalTimeZone();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Leafsetup"));
    QTextStream err(stderr);
    QTextStream out(stdout);

    leaf::setup::SetupOptions options;
    QString error;
    QString usage;
    const QStringList arguments = QCoreApplication::arguments();
    // Checked before validation because parseOptions fails without --create. Its result is ignored
    // here; only `usage` is used.
    if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"))) {
        leaf::setup::parseOptions(arguments, QProcessEnvironment::systemEnvironment(), &options, &error, &usage);
        out << usage;
        return 0;
    }
    if (!leaf::setup::parseOptions(arguments, QProcessEnvironment::systemEnvironment(), &options, &error, &usage)) {
        err << "Leafsetup: " << error << Qt::endl << Qt::endl << usage;
        return 2;
    }
    return leaf::setup::install(options, err);
}
