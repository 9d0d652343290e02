#pragma once

#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace leaf::test {

struct SetupResult {
    int exitCode = -1;
    QString output;   // stdout and stderr
};

// A run of Leafsetup that must be refused: extra arguments and environment
// over a good run's, and the exit code expected.
struct RefusedRun {
    const char *name;
    QStringList extra;
    QMap<QString, QString> env;
    int exitCode;
};

// Runs the built Leafsetup with `args`. Its environment is this process's
// without any LEAF_*PASSWORD variable, plus `env`.
SetupResult runLeafsetup(const QStringList &args, const QMap<QString, QString> &env);

// MD5 of the text as 32 uppercase hexadecimal characters.
QString md5Upper(const QString &text);

// Section.key (lower case) -> value of an INI file.
QMap<QString, QString> readIni(const QString &fileName);

// The file can be read and written by its owner only.
void expectOwnerOnly(const QString &fileName);

// Rows of a query as text, one list per row (null as "<null>").
QList<QStringList> rows(QSqlDatabase db, const QString &sql);

// What every new database holds: tables, counters, function catalog, first
// role, head office, the first operator (`name`, `password`).
void expectSeed(QSqlDatabase db, const QString &name, const QString &password);
// The demo shops, goods, accounts and operators.
void expectDemo(QSqlDatabase db, const QString &demoPassword);

} // namespace leaf::test
