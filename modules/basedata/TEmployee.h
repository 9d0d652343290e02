#pragma once

#include "TMasterModel.h"

#include <QDate>

namespace leaf::basedata {

class TEmployeeOperForm;

// The employees of the logged-in shop still in service. The view joins
// the duty's name (field "Name"). Deleting marks UseFlag 0; nothing
// reaches the server before SaveRecords. The code list holds every
// employee code of the shop, deleted ones included, so a code once used
// is never given again.
class TEmployee : public TMasterModel {
public:
    TEmployee();

    bool InitData() override;
    // Appends a row to both datasets and prepares the dialog for a new code.
    bool AddRecord(TEmployeeOperForm &dialog);
    // Edits the current row in both datasets; the dialog shows its code locked.
    bool EditRecord(TEmployeeOperForm &dialog);
    bool DeleteRecord() override;
    bool PostRecord() override;
    bool QueryRecords(QWidget *parent) override;

    // The duties in use, for the edit dialog's list.
    QStringList dutyNames();

    // "代码<candidate>已存在！" when the shop code and code are taken.
    bool CheckCodeUnique(const QString &shopCode, const QString &code);

    // The start-up view statement and its parameters (shop, today).
    static QString viewQuery();
    QVariantList viewParams() const;

    // An employee still in service has this leaving date: today + 50000 days.
    static QDateTime inServiceMarker(const QDate &today);

    // Where "today" comes from. For tests.
    void setToday(const QDate &today) { m_today = today; }
    QDate today() const { return m_today.isValid() ? m_today : QDate::currentDate(); }

private:
    QDate m_today;
};

} // namespace leaf::basedata
