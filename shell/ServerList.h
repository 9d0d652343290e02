#pragma once

#include "dataset/ClientDataSet.h"

#include <QString>
#include <QStringList>

namespace leaf::shell {

// The application servers ever used, kept in Config.cds (a client-dataset
// file) in the config folder: one record per address (AppServerIP) with
// id 1 for the address of the last successful login and 0 for the others.
class ServerList {
public:
    explicit ServerList(const QString &fileName = defaultFileName());

    static QString defaultFileName();
    QString fileName() const { return m_fileName; }

    // Reads the file when it exists; makes sure one record has id 1 (the
    // first one, when none had) and moves to it. False when there is no
    // file or it cannot be read (then the list is not loaded).
    bool load();
    bool isLoaded() const { return m_list.isActive(); }

    // The addresses without surrounding blanks, in the file's order.
    QStringList addresses() const;
    // The address of the record with id 1 ("" when not loaded).
    QString currentAddress() const;

    // After a successful login to `address`: adds it (id 0) when new, then
    // makes it the one with id 1, writing the file whenever it changed.
    // Throws DataSetError when the file cannot be written.
    void remember(const QString &address);

private:
    void createEmpty();
    bool locateAddress(const QString &address);
    void save();

    QString m_fileName;
    ClientDataSet m_list;
};

} // namespace leaf::shell
