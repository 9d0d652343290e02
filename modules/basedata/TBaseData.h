#pragma once

#include "leafcore/ModuleInterfaces.h"

#include <QObject>

namespace leaf::basedata {

// The basic-data library's module object. The employee list is a single
// child window of the main window (an open one comes to the front); the
// other families' windows come with a later version of the library.
class TBaseData : public QObject, public core::IBaseData {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID LEAF_IBASEDATA_IID FILE "leafbase.json")
    Q_INTERFACES(leaf::core::IBaseData)
public:
    void OpenEmployeeFrm() override;
    void OpenProviderFrm() override;
    void OpenCustomerFrm() override;
    void OpenShopFrm() override;
    void OpenCardTypeFrm() override;
    void OpenDutyFrm() override;
    void OpenAccountFrm() override;
    void OpenPayWiseFrm() override;
    void OpenGoodSortFrm() override;
    void OpenGoodsFrm() override;
    void OpenUnitSetFrm() override;
};

} // namespace leaf::basedata
