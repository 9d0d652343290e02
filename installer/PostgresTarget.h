#pragma once

#include "SetupOptions.h"
#include "Target.h"

namespace leaf::setup {

// A database on a PostgreSQL server, created through the administrator's
// login, with its own login for the application server.
class PostgresTarget : public Target {
public:
    explicit PostgresTarget(const SetupOptions &options);
    ~PostgresTarget() override;

    bool create(QString *error) override;
    QSqlDatabase database() const override;
    bool grantApplication(QString *error) override;
    bool finish(QString *error) override;
    void discard() override;
    db::DbSettings applicationSettings() const override;
    QList<QPair<QString, QString>> configValues() const override;
    QStringList staleConfigKeys() const override;

private:
    db::DbSettings adminSettings(const QString &database) const;
    // Drops the database if it exists and creates it empty.
    bool recreate(QSqlDatabase admin, QString *error) const;
    // The database's text with every occurrence of a password masked.
    QString masked(const QString &text) const;
    bool run(QSqlDatabase db, const QString &statement, QString *error) const;

    SetupOptions m_options;
    bool m_open = false;
};

} // namespace leaf::setup
