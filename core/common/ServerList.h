#pragma once

#include "dataset/ClientDataSet.h"

#include <QString>
#include <QStringList>

namespace leaf::common {

// The application servers a client has logged in to, kept in Config.cds (a
// client-dataset file): one record per address (AppServerIP) with Id 1 for
// the address of the last successful login and 0 for the others.
class ServerList {
public:
    // Which record is taken as the last used when a file marks none.
    enum class UnmarkedRule { FirstRecord, LastRecord };

    ServerList(QString fileName, UnmarkedRule rule);
    // Config.cds in the given folder.
    static QString fileIn(const QString &folder);

    QString fileName() const { return m_fileName; }

    // Reads the file when it exists and makes sure one record is marked as
    // the last used. False when there is no file (the list stays closed);
    // throws DataSetError when the file cannot be read or is no server list.
    bool load();
    bool isLoaded() const { return m_list.isActive(); }

    // The addresses without surrounding blanks, in the file's order.
    QStringList addresses() const;
    // The address marked as the last used ("" when none or not loaded).
    QString currentAddress() const;

    // After a successful login to `address`: adds it when it is new and
    // marks it as the last used; writes the file when anything changed.
    // Throws DataSetError when the file cannot be written.
    void remember(const QString &address);

    ClientDataSet &dataSet() { return m_list; }

private:
    void createEmpty();
    bool locateAddress(const QString &address);
    void setMark(int value);
    void save();

    QString m_fileName;
    UnmarkedRule m_rule;
    ClientDataSet m_list;
};

} // namespace leaf::common
