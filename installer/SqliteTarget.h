#pragma once

#include "Target.h"

namespace leaf::setup {

// An SQLite file. The new database is built beside the old one and
// replaces it only when complete, so a failed run leaves the old file as
// it was.
class SqliteTarget : public Target {
public:
    explicit SqliteTarget(const QString &fileName);
    ~SqliteTarget() override;

    bool create(QString *error) override;
    QSqlDatabase database() const override;
    bool finish(QString *error) override;
    void discard() override;
    db::DbSettings applicationSettings() const override;
    QList<QPair<QString, QString>> configValues() const override;
    QStringList staleConfigKeys() const override;

private:
    void close();

    QString m_file;
    QString m_build;
    bool m_open = false;
};

} // namespace leaf::setup
