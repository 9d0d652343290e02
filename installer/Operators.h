#pragma once

#include <QSqlDatabase>
#include <QString>

namespace leaf::setup {

// The first operator: code 00101, supervisor of the head office 001 in the
// role 1 with every right, with an employee row of the same name.
bool createFirstOperator(QSqlDatabase db, const QString &name, const QString &password, QString *error);

// Gives every operator still without a password (the demo operators) the
// digest of `password`, and refuses login names that are used twice.
bool setMissingPasswords(QSqlDatabase db, const QString &password, QString *error);

} // namespace leaf::setup
