/*
 * Writes the first operator together with its employee row, and gives passwords to operators that
 * have none. The employee's OperCode and the operator's EmployeeNo point at each other through
 * fixed codes, and both rows belong to head office shop 001. Both rows go through insertRow, so
 * the table names, column names and values are checked and converted against the schema catalog.
 */
#include "Operators.h"

#include "SeedData.h"
#include "common/CheckCode.h"

#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>

namespace leaf::setup {

static const QString HeadOffice = QStringLiteral("001");
static const QString FirstOperatorCode = QStringLiteral("00101");
static const QString FirstEmployeeId = QStringLiteral("001001");

bool createFirstOperator(QSqlDatabase db, const QString &name, const QString &password, QString *error)
{
    // Active staff are those whose leaving date lies ahead.
    const QDateTime stillEmployed(QDate(2099, 12, 31), QTime(0, 0));
    // InDate is passed as today's ISO date text and OutDate as a date-time value; insertRow
    // converts both to the column types.
    if (!schema::insertRow(db, QStringLiteral("Employees"),
                           { QStringLiteral("EmployeeId"), QStringLiteral("EmployeeName"), QStringLiteral("InDate"),
                             QStringLiteral("OutDate"), QStringLiteral("ShopCode"), QStringLiteral("UseFlag"),
                             QStringLiteral("OperCode") },
                           { FirstEmployeeId, name, QDate::currentDate().toString(Qt::ISODate), stillEmployed,
                             HeadOffice, 1, FirstOperatorCode },
                           error))
        return false;
    return schema::insertRow(db, QStringLiteral("Operator"),
                             { QStringLiteral("OperCode"), QStringLiteral("OperName"), QStringLiteral("OperPwd"),
                               QStringLiteral("OperDesc"), QStringLiteral("RightID"), QStringLiteral("RightEx"),
                               QStringLiteral("UseFlag"), QStringLiteral("EmployeeNo"), QStringLiteral("ShopCode"),
                               QStringLiteral("Superior") },
                             { FirstOperatorCode, name, common::MakeCheckCode(password.trimmed()),
                               QStringLiteral("系统管理员"), 1, QString(50, u'0'), 1, FirstEmployeeId, HeadOffice, 1 },
                             error);
}

bool setMissingPasswords(QSqlDatabase db, const QString &password, QString *error)
{
    QSqlQuery q(db);
    // Only rows with a NULL OperPwd change, so the first operator written earlier keeps its own
    // password.
    q.prepare(QStringLiteral("UPDATE Operator SET OperPwd = ? WHERE OperPwd IS NULL"));
    q.addBindValue(common::MakeCheckCode(password.trimmed()));
    if (!q.exec()) {
        *error = q.lastError().text();
        return false;
    }
    // Any login name held by more than one operator, the first operator included, fails the
    // install; the first such name found is reported.
    if (!q.exec(QStringLiteral("SELECT OperName FROM Operator GROUP BY OperName HAVING COUNT(*) > 1"))) {
        *error = q.lastError().text();
        return false;
    }
    if (q.next()) {
        *error = QStringLiteral("login name %1 is used by a demo operator: choose another --first-operator")
                     .arg(q.value(0).toString());
        return false;
    }
    return true;
}

} // namespace leaf::setup
