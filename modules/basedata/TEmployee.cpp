/*
 * The employee model of the master-data list. cdsTable holds the shop's active Employees rows that
 * are written back, and cdsView holds the same rows joined with duty names for display. cdsCodes
 * holds every id of the shop for uniqueness checks. InitData runs first. AddRecord or EditRecord
 * put both sets into insert or edit state and prepare the dialog, and PostRecord copies the view
 * row into the table row and posts both. Each step runs under attempt() with its failure message.
 */
#include "TEmployee.h"

#include "TEmployeeOperForm.h"
#include "TEmployeeQueryForm.h"

#include "common/LoginState.h"
#include "common/Messages.h"
#include "ui/DialogService.h"

namespace leaf::basedata {

namespace {

const QString Id = QStringLiteral("EmployeeId");

QString shopCode()
{
    // The logged-in user's shop; every query here is limited to it.
    return common::loginState().GlbShopCode;
}

// Fields the edit dialog fills on the view row and Post copies to the table.
const QStringList &copiedFields()
{
    static const QStringList fields{ Id, QStringLiteral("OperCode"), QStringLiteral("OutDate"), QStringLiteral("EmployeeName"),
                                     QStringLiteral("Sex"), QStringLiteral("SSN"), QStringLiteral("Address"),
                                     QStringLiteral("BirthDay"), QStringLiteral("Zip"), QStringLiteral("Tel"),
                                     QStringLiteral("HT"), QStringLiteral("Email"), QStringLiteral("InDate"),
                                     QStringLiteral("DeptCode"), QStringLiteral("BasicSalary"), QStringLiteral("Allowance"),
                                     QStringLiteral("ReMark") };
    return fields;
}

} // namespace

TEmployee::TEmployee()
    : TMasterModel(QStringLiteral("dspEmployee"))
{
    cdsLookup.setProviderName(QStringLiteral("dspDuty"));
}

QString TEmployee::viewQuery()
{
    return QStringLiteral("select e.*, d.Name from Employees e left join CT_Duty d on e.DutyID = d.Code "
                          "where e.UseFlag = 1 and e.ShopCode = ? and e.OutDate > ?");
}

QVariantList TEmployee::viewParams() const
{
    // Parameters follow the order of the ? marks: the shop, then today at midnight, so an employee
    // is active while OutDate is after today.
    return { shopCode(), QDateTime(today(), QTime(0, 0)) };
}

QDateTime TEmployee::inServiceMarker(const QDate &today)
{
    // 50000 days is about 137 years, so an in-service employee always passes the OutDate > today
    // filter.
    return QDateTime(today.addDays(50000), QTime(0, 0));
}

bool TEmployee::InitData()
{
    return attempt(QStringLiteral("初始化失败！"), [this] {
        cdsTable.close();
        // The same filter as viewQuery without the join, so the table and view hold the same
        // employees.
        cdsTable.setCommandText(QStringLiteral("select * from Employees where UseFlag = 1 and ShopCode = ? and OutDate > ?"));
        cdsTable.setParams(viewParams());
        cdsTable.open();
        cdsView.close();
        cdsView.setCommandText(viewQuery());
        cdsView.setParams(viewParams());
        cdsView.open();
        cdsCodes.close();
        // There is no UseFlag or OutDate filter, so ids of deleted and departed employees also
        // count as taken.
        cdsCodes.setCommandText(QStringLiteral("select EmployeeId from Employees where ShopCode = ?"));
        cdsCodes.setParams({ shopCode() });
        cdsCodes.open();
        loadCodeList();
        return true;
    });
}

bool TEmployee::AddRecord(TEmployeeOperForm &dialog)
{
    return attempt(QStringLiteral("添加记录失败！"), [&] {
        // Reopened if it is closed, so append() works on an active set.
        if (!cdsTable.isActive())
            cdsTable.open();
        cdsTable.append();
        cdsView.append();
        cdsTable.setFieldValue(QStringLiteral("ShopCode"), shopCode());
        cdsView.setFieldValue(QStringLiteral("ShopCode"), shopCode());
        // The dialog gets the shop code and a prompt for a three-digit employee number.
        dialog.prepareNew(shopCode(), QStringLiteral("在此输入3位员工编号"));
        return true;
    });
}

bool TEmployee::EditRecord(TEmployeeOperForm &dialog)
{
    return attempt(QStringLiteral("修改记录失败！"), [&] {
        // The id is read before edit() and trimmed so that locate() finds the matching table row.
        const QString id = cdsView.fieldValue(Id).toString().trimmed();
        cdsView.edit();
        if (!cdsTable.locate(Id, id))
            throw DataSetError(QStringLiteral("employee %1 is not in the table").arg(id));
        cdsTable.edit();
        // The id is split into its first and last three characters, for example "S01007" into
        // "S01" and "007".
        dialog.prepareExisting(id.left(3), id.right(3));
        return true;
    });
}

QStringList TEmployee::dutyNames()
{
    ClientDataSet duties;
    duties.setRemoteServer(cdsCodes.remoteServer());
    duties.setProviderName(QStringLiteral("dspCommon"));
    duties.setCommandText(QStringLiteral("select Name from CT_Duty where UseFlag = 1 order by Code"));
    duties.open();
    QStringList names;
    for (duties.first(); !duties.eof(); duties.next())
        names.append(duties.fieldValue(0).toString().trimmed());
    return names;
}

bool TEmployee::CheckCodeUnique(const QString &shop, const QString &code)
{
    try {
        // Any std::exception shows a general message and counts as a taken code.
        return codeIsFree(shop.trimmed() + code.trimmed());
    } catch (const std::exception &) {
        common::ShowMyInfo(QStringLiteral("有错误啦！"));
        return false;
    }
}

bool TEmployee::PostRecord()
{
    return attempt(QStringLiteral("提交记录失败！"), [this] {
        const common::LoginState &login = common::loginState();
        cdsView.setFieldValue(QStringLiteral("OperCode"), login.GlbUserCode);
        // Every post, edits included, resets OutDate to the in-service marker and records the
        // posting user.
        cdsView.setFieldValue(QStringLiteral("OutDate"), inServiceMarker(today()));
        cdsView.setFieldValue(QStringLiteral("UseFlag"), 1);
        // The list includes the id, so a new table row gets the id the dialog wrote on the view
        // row.
        for (const QString &field : copiedFields())
            cdsTable.setFieldValue(field, cdsView.fieldValue(field));

        const QString duty = cdsView.fieldValue(QStringLiteral("Name")).toString().trimmed();
        if (duty.isEmpty()) {
            // An empty duty name clears DutyID to an empty string.
            cdsTable.setFieldValue(QStringLiteral("DutyID"), QString(""));
        } else {
            // A duty gone from the list leaves the code as it was.
            cdsLookup.close();
            cdsLookup.setCommandText(QStringLiteral("select Code from CT_Duty where UseFlag = 1 and Name = ?"));
            cdsLookup.setParams({ duty });
            cdsLookup.open();
            if (!cdsLookup.isEmpty())
                cdsTable.setFieldValue(QStringLiteral("DutyID"), cdsLookup.fieldValue(0));
        }
        // The view takes the table's DutyID, so both rows agree, even when an old code was kept.
        cdsView.setFieldValue(QStringLiteral("DutyID"), cdsTable.fieldValue(QStringLiteral("DutyID")));
        cdsTable.setFieldValue(QStringLiteral("UseFlag"), 1);
        cdsTable.setFieldValue(QStringLiteral("ShopCode"), shopCode());
        // Only new rows are added to the code list; the state is read before post() changes it.
        if (cdsTable.state() == DataSetState::Insert)
            AddToCodeList(cdsTable.fieldValue(Id).toString());
        cdsView.post();
        cdsTable.post();
        return true;
    });
}

bool TEmployee::DeleteRecord()
{
    return attempt(QStringLiteral("删除记录失败！"), [this] {
        const QString id = cdsView.fieldValue(Id).toString().trimmed();
        cdsView.edit();
        // Delete only clears UseFlag, and the filter then hides the row. A missing table row is
        // not treated as an error.
        cdsView.setFieldValue(QStringLiteral("UseFlag"), 0);
        cdsView.post();
        cdsView.setFilter(QStringLiteral("UseFlag=1"));
        cdsView.setFiltered(true);
        if (cdsTable.locate(Id, id)) {
            cdsTable.edit();
            cdsTable.setFieldValue(QStringLiteral("UseFlag"), 0);
            cdsTable.post();
        }
        return true;
    });
}

bool TEmployee::QueryRecords(QWidget *parent)
{
    return attempt(QStringLiteral("查询失败！"), [&] {
        TEmployeeQueryForm dialog(parent);
        // Cancelling returns false and leaves the view as it was.
        if (ui::execDialog(dialog) != QDialog::Accepted)
            return false;
        QString sql = viewQuery();
        QVariantList params = viewParams();
        // Both boxes match the whole text.
        for (const auto &condition : dialog.conditions()) {
            // Only the names EmployeeId or EmployeeName reach the SQL, and the text goes in as a
            // parameter. With both boxes ticked, " and e.EmployeeId = ? and e.EmployeeName = ?" is
            // appended, with the two texts after the shop and date parameters.
            sql += QStringLiteral(" and e.%1 = ?").arg(condition.field == Id ? Id : QStringLiteral("EmployeeName"));
            params.append(condition.text);
        }
        cdsView.close();
        cdsView.setCommandText(sql);
        cdsView.setParams(params);
        cdsView.open();
        // An empty result still counts as success and leaves the empty view open.
        if (cdsView.isEmpty())
            common::ShowMyInfo(QStringLiteral("没有你要查找的信息！"));
        return true;
    });
}

} // namespace leaf::basedata
