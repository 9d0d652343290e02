#pragma once

#include <QString>
#include <QtPlugin>

// The interfaces of the office client's module libraries. Each library is a
// Qt plug-in beside the program whose root object implements one of them;
// the data module loads it once and keeps the interface (TdmTea::Create...).
// Every method opens a window of the module; none takes ownership of
// anything.
namespace leaf::core {

// Users and rights (Leafuser).
class IUserMrg {
public:
    virtual ~IUserMrg() = default;
    virtual void OpenRoleFrm() = 0;
    virtual void OpenOperatorFrm() = 0;
    virtual void OpenSysSetup() = 0;
    virtual void OpenChanPsw() = 0;
    virtual void OpenLocalShop() = 0;
    virtual void OpenLockSystem() = 0;
    virtual void OpenAboutFrm() = 0;
};

// The function-view desktop (Leafview).
class IFuncView {
public:
    virtual ~IFuncView() = default;
    virtual void OpenFuncViewFrm() = 0;
    // Text of status-bar panel `hintSn` (0 to 3) of the desktop.
    virtual void SetMyHint(const QString &hint, quint8 hintSn) = 0;
};

// Basic data (Leafbase).
class IBaseData {
public:
    virtual ~IBaseData() = default;
    virtual void OpenEmployeeFrm() = 0;
    virtual void OpenProviderFrm() = 0;
    virtual void OpenCustomerFrm() = 0;
    virtual void OpenShopFrm() = 0;
    virtual void OpenCardTypeFrm() = 0;
    virtual void OpenDutyFrm() = 0;
    virtual void OpenAccountFrm() = 0;
    virtual void OpenPayWiseFrm() = 0;
    virtual void OpenGoodSortFrm() = 0;
    virtual void OpenGoodsFrm() = 0;
    virtual void OpenUnitSetFrm() = 0;
};

// Purchasing and dispatch (Leafstock).
class IStockMrg {
public:
    virtual ~IStockMrg() = default;
    virtual void OpenStockFrm() = 0;
    virtual void OpenMoveGoodsFrm() = 0;
    virtual void OpenBackFrm() = 0;
    // Shows the dispatches to the shop not yet received; true when there are.
    virtual bool QueryUnAffimDispatch(const QString &shopCode) = 0;
};

// Depot processing (Leafdepot).
class IDepotMrg {
public:
    virtual ~IDepotMrg() = default;
    virtual void OpenTeaFixFrm() = 0;
    virtual void OpenTeaPackFrm() = 0;
    virtual void OpenTeaMixFrm() = 0;
    virtual void OpenTeaCheckFrm() = 0;
    // True when the shop has live goods with a negative stock figure.
    virtual bool QueryNageTiveDepot() = 0;
};

// Finance (Leafacct).
class IAccMrg {
public:
    virtual ~IAccMrg() = default;
    virtual void OpenBankFrm() = 0;
    virtual void OpenCostFrm() = 0;
    virtual void OpenIncomeFrm() = 0;
    virtual void OpenGatherPayFrm() = 0;
};

// The report windows (Leafreport), numbered 1 to 21 in this order; the
// catalog's report actions call them by number.
class IReport {
public:
    virtual ~IReport() = default;
    virtual void OpenAccountList() = 0;        //  1 帐户明细信息
    virtual void OpenWasteRate() = 0;          //  2 转化、耗损率查询
    virtual void OpenStockBackReport() = 0;    //  3 进货退货查询
    virtual void OpenStockInReport() = 0;      //  4 进货报表查询
    virtual void OpenTastingReport() = 0;      //  5 茶叶试泡查询
    virtual void OpenPackReport() = 0;         //  6 茶叶包装报表
    virtual void OpenChargeReport() = 0;       //  7 记帐查询
    virtual void OpenSaleBackReport() = 0;     //  8 销售退货查询
    virtual void OpenSaleProfitReport() = 0;   //  9 销售明细利润
    virtual void OpenSaleDetailReport() = 0;   // 10 销售明细
    virtual void OpenTurnoverReport() = 0;     // 11 营业情况统计
    virtual void OpenGiftReport() = 0;         // 12 送礼查询
    virtual void OpenFixReport() = 0;          // 13 茶叶加工报表
    virtual void OpenMixReport() = 0;          // 14 茶叶混合报表
    virtual void OpenStockTotalReport() = 0;   // 15 库存情况统计
    virtual void OpenTeaMoveReport() = 0;      // 16 茶叶动向报表
    virtual void OpenDispatchReport() = 0;     // 17 分店调拨查询
    virtual void OpenSaleTotalReport() = 0;    // 18
    virtual void OpenTeaDueReport() = 0;       // 19
    virtual void OpenCustomerReport() = 0;     // 20 客户消费统计
    virtual void OpenAccountReport() = 0;      // 21
};

} // namespace leaf::core

#define LEAF_IUSERMRG_IID "org.leafhall.IUserMrg/1.0"
#define LEAF_IFUNCVIEW_IID "org.leafhall.IFuncView/1.0"
#define LEAF_IBASEDATA_IID "org.leafhall.IBaseData/1.0"
#define LEAF_ISTOCKMRG_IID "org.leafhall.IStockMrg/1.0"
#define LEAF_IDEPOTMRG_IID "org.leafhall.IDepotMrg/1.0"
#define LEAF_IACCMRG_IID "org.leafhall.IAccMrg/1.0"
#define LEAF_IREPORT_IID "org.leafhall.IReport/1.0"

Q_DECLARE_INTERFACE(leaf::core::IUserMrg, LEAF_IUSERMRG_IID)
Q_DECLARE_INTERFACE(leaf::core::IFuncView, LEAF_IFUNCVIEW_IID)
Q_DECLARE_INTERFACE(leaf::core::IBaseData, LEAF_IBASEDATA_IID)
Q_DECLARE_INTERFACE(leaf::core::IStockMrg, LEAF_ISTOCKMRG_IID)
Q_DECLARE_INTERFACE(leaf::core::IDepotMrg, LEAF_IDEPOTMRG_IID)
Q_DECLARE_INTERFACE(leaf::core::IAccMrg, LEAF_IACCMRG_IID)
Q_DECLARE_INTERFACE(leaf::core::IReport, LEAF_IREPORT_IID)
