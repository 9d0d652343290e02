#pragma once

#include "leafcore/ModuleInterfaces.h"

#include <QObject>

namespace leaf::users {

// The users library's module object: opens the role and operator windows
// (modal, freed when closed). The password, lock-screen, settings,
// local-shop and about windows come with a later version of the library.
class TUserMrg : public QObject, public core::IUserMrg {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID LEAF_IUSERMRG_IID FILE "leafuser.json")
    Q_INTERFACES(leaf::core::IUserMrg)
public:
    void OpenRoleFrm() override;
    void OpenOperatorFrm() override;
    void OpenSysSetup() override;
    void OpenChanPsw() override;
    void OpenLocalShop() override;
    void OpenLockSystem() override;
    void OpenAboutFrm() override;
};

} // namespace leaf::users
