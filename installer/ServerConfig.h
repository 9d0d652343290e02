#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace leaf::setup {

// Writes the database keys into section Setup of `dir`/Config.ini, keeping
// every other setting of the file, and removes the `stale` keys. The file
// holds a database password, so only its owner may read it (mode 0600).
bool writeServerConfig(const QString &dir, const QList<QPair<QString, QString>> &values, const QStringList &stale,
                       QString *error);

} // namespace leaf::setup
