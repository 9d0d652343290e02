#pragma once

#include "db/Database.h"

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace leaf::setup {

struct SetupOptions;

// The database being created, on one engine. The installer builds the
// whole database through `database()` and then hands it over to the
// application with finish().
class Target {
public:
    virtual ~Target() = default;

    // Drops what exists and opens an empty database to build in.
    virtual bool create(QString *error) = 0;
    virtual QSqlDatabase database() const = 0;
    // Runs inside the seed transaction: gives the application server's
    // login its rights (PostgreSQL).
    virtual bool grantApplication(QString *error) { Q_UNUSED(error); return true; }
    // Closes the building connection and puts the database in place.
    virtual bool finish(QString *error) = 0;
    // Removes a database that was not finished.
    virtual void discard() = 0;

    // How the application server reaches the finished database.
    virtual db::DbSettings applicationSettings() const = 0;
    // The keys of section Setup in the server's Config.ini, and the keys
    // that must not stay there.
    virtual QList<QPair<QString, QString>> configValues() const = 0;
    virtual QStringList staleConfigKeys() const = 0;
};

} // namespace leaf::setup
