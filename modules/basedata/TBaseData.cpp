/*
 * Implements the basic-data module. The employee entry opens or raises one shared TEmployeeForm
 * through the core data module's child-window calls. Every other entry only logs an info message
 * on lcBase.
 */
#include "TBaseData.h"

#include "BaseLog.h"
#include "TEmployeeForm.h"

#include "leafcore/TdmTea.h"

#include <QPointer>

namespace leaf::basedata {

namespace {

// The one live employee list of the process.
QPointer<TEmployeeForm> employeeForm;

template <typename Form>
void openChild(QPointer<Form> &form)
{
    core::TdmTea &dm = core::dmTea();
    // QPointer turns null once the form is destroyed, so a closed window is created anew. If
    // raising fails, a new form is created as well.
    if (form && dm.raiseChildWindow(form))
        return;
    form = new Form;
    dm.addChildWindow(form);
}

void notYet(const char *window)
{
    qCInfo(lcBase) << window << "is not part of this version of Leafbase";
}

} // namespace

void TBaseData::OpenEmployeeFrm() { openChild(employeeForm); }
void TBaseData::OpenProviderFrm() { notYet("provider list"); }
void TBaseData::OpenCustomerFrm() { notYet("member list"); }
void TBaseData::OpenShopFrm() { notYet("shop list"); }
void TBaseData::OpenCardTypeFrm() { notYet("card-type list"); }
void TBaseData::OpenDutyFrm() { notYet("duty list"); }
void TBaseData::OpenAccountFrm() { notYet("account list"); }
void TBaseData::OpenPayWiseFrm() { notYet("pay-wise list"); }
void TBaseData::OpenGoodSortFrm() { notYet("goods-sort tree"); }
void TBaseData::OpenGoodsFrm() { notYet("goods list"); }
void TBaseData::OpenUnitSetFrm() { notYet("unit conversion list"); }

} // namespace leaf::basedata
