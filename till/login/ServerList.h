#pragma once

#include "dataset/ClientDataSet.h"

#include <QString>
#include <QStringList>

namespace leaf::till {

// The application servers this till has logged in to (cdsSvrList), kept
// in Config.cds in the config folder: AppServerIP (the address) and Id (1
// marks the address used last, 0 the others).
class ServerList {
public:
    // Config.cds in the given folder.
    explicit ServerList(const QString &folder);

    QString fileName() const { return m_fileName; }

    // Loads the file when it exists and marks a last-used row when none is
    // marked (the last row read). False when there is no file (the list
    // then stays closed). Throws DataSetError when the file is unreadable.
    bool load();
    bool isOpen() const { return m_list.isActive(); }

    // The trimmed addresses in file order.
    QStringList addresses() const;
    // The trimmed address of the current row (the last-used one after
    // load); empty when the list is closed or empty.
    QString currentAddress() const;

    // After a successful login to `address`: adds it when it is new and
    // makes it the last-used one; saves the file when anything changed.
    // Throws DataSetError when the file cannot be written.
    void remember(const QString &address);

    ClientDataSet &dataSet() { return m_list; }

private:
    void openEmpty();
    bool locateAddress(const QString &address);
    void save();

    QString m_fileName;
    ClientDataSet m_list;
};

} // namespace leaf::till
