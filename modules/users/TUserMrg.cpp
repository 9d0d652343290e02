/*
 * Holds the plug-in's module object. It opens the role and operator windows as modal dialogs
 * parented to the main window; each window lives on the stack and is destroyed when its call
 * returns. The other entry points only log an info line to lcUser.
 */
#include "TUserMrg.h"

#include "TOperatorForm.h"
#include "TRoleForm.h"
#include "UserLog.h"

#include "leafcore/TdmTea.h"
#include "ui/DialogService.h"

namespace leaf::users {

namespace {

template <typename Form>
void runModal()
{
    Form form(core::dmTea().mainWindow());
    ui::execDialog(form);
}

void notYet(const char *window)
{
    qCInfo(lcUser) << window << "is not part of this version of Leafuser";
}

} // namespace

void TUserMrg::OpenRoleFrm() { runModal<TRoleForm>(); }
void TUserMrg::OpenOperatorFrm() { runModal<TOperatorForm>(); }
void TUserMrg::OpenSysSetup() { notYet("company and parameter settings"); }
void TUserMrg::OpenChanPsw() { notYet("password change"); }
void TUserMrg::OpenLocalShop() { notYet("local shop"); }
void TUserMrg::OpenLockSystem() { notYet("lock screen"); }
void TUserMrg::OpenAboutFrm() { notYet("about box"); }

} // namespace leaf::users
