// The execute operations of the data module: one per catalog action.
#include "TdmTea.h"

#include "ModuleLoader.h"

#include "common/LoginState.h"
#include "common/Messages.h"
#include "dataset/ClientDataSet.h"
#include "remote/RemoteConnection.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QUrlQuery>

namespace leaf::core {

namespace {

// The module's interface, or ModuleError when the library is not loaded.
template <typename I>
I *required(I *module, ModuleId id)
{
    // The error names the library of the module from moduleInfo. Because the pointer comes back
    // unchanged, the callers below can write required(...)->OpenX() as a single expression.
    if (!module)
        throw ModuleError(QStringLiteral("模块库 %1 未加载").arg(moduleInfo(id).library));
    return module;
}

using ActionHandler = std::function<void(TdmTea &, QObject *)>;

// Maps each action name that execute accepts to its handler. Member functions of the form
// void(QObject *) are wrapped in std::function. startExecute is wrapped the same way, so its bool
// result is dropped when it runs through execute.
const QHash<QString, ActionHandler> &actionHandlers()
{
    // The static table is built once, on the first call, and all later calls share it.
    static const QHash<QString, ActionHandler> handlers{
        { QStringLiteral("SysSetup"), &TdmTea::SysSetupExecute },
        { QStringLiteral("operator"), &TdmTea::operatorExecute },
        { QStringLiteral("power"), &TdmTea::powerExecute },
        { QStringLiteral("changePwd"), &TdmTea::changePwdExecute },
        { QStringLiteral("LockSystem"), &TdmTea::LockSystemExecute },
        { QStringLiteral("ActionExit"), &TdmTea::ActionExitExecute },
        { QStringLiteral("showGoods"), &TdmTea::showGoodsExecute },
        { QStringLiteral("showProvider"), &TdmTea::showProviderExecute },
        { QStringLiteral("showCustomer"), &TdmTea::showCustomerExecute },
        { QStringLiteral("showEmployee"), &TdmTea::showEmployeeExecute },
        { QStringLiteral("GoodsKind"), &TdmTea::GoodsKindExecute },
        { QStringLiteral("store"), &TdmTea::storeExecute },
        { QStringLiteral("card"), &TdmTea::cardExecute },
        { QStringLiteral("account"), &TdmTea::accountExecute },
        { QStringLiteral("duty"), &TdmTea::dutyExecute },
        { QStringLiteral("StockGoods"), &TdmTea::StockGoodsExecute },
        { QStringLiteral("RecedeGoods"), &TdmTea::RecedeGoodsExecute },
        { QStringLiteral("MoveGoods"), &TdmTea::MoveGoodsExecute },
        { QStringLiteral("TeaProcess"), &TdmTea::TeaProcessExecute },
        { QStringLiteral("TeaPacking"), &TdmTea::TeaPackingExecute },
        { QStringLiteral("TeaMix"), &TdmTea::TeaMixExecute },
        { QStringLiteral("CheckStore"), &TdmTea::CheckStoreExecute },
        { QStringLiteral("Bank"), &TdmTea::BankExecute },
        { QStringLiteral("Cost"), &TdmTea::CostExecute },
        { QStringLiteral("Income"), &TdmTea::IncomeExecute },
        { QStringLiteral("GatherPay"), &TdmTea::GatherPayExecute },
        { QStringLiteral("AccList"), &TdmTea::AccListExecute },
        { QStringLiteral("WastTam"), &TdmTea::WastTamExecute },
        { QStringLiteral("GoodsBack"), &TdmTea::GoodsBackExecute },
        { QStringLiteral("GoodsIn"), &TdmTea::GoodsInExecute },
        { QStringLiteral("HSGoods"), &TdmTea::HSGoodsExecute },
        { QStringLiteral("TeaPack"), &TdmTea::TeaPackExecute },
        { QStringLiteral("SailBack"), &TdmTea::SailBackExecute },
        { QStringLiteral("SailCost"), &TdmTea::SailCostExecute },
        { QStringLiteral("SailReport"), &TdmTea::SailReportExecute },
        { QStringLiteral("Songli"), &TdmTea::SongliExecute },
        { QStringLiteral("TeaFixReport"), &TdmTea::TeaFixReportExecute },
        { QStringLiteral("TeaMixReport"), &TdmTea::TeaMixReportExecute },
        { QStringLiteral("PayA"), &TdmTea::PayAExecute },
        { QStringLiteral("SailToTal"), &TdmTea::SailToTalExecute },
        { QStringLiteral("StockTotal"), &TdmTea::StockTotalExecute },
        { QStringLiteral("TeaMove"), &TdmTea::TeaMoveExecute },
        { QStringLiteral("ActionHelp"), &TdmTea::ActionHelpExecute },
        { QStringLiteral("ActionService"), &TdmTea::ActionServiceExecute },
        { QStringLiteral("ActionAbout"), &TdmTea::ActionAboutExecute },
        { QStringLiteral("TeaMoveTo"), &TdmTea::TeaMoveToExecute },
        { QStringLiteral("UnitSet"), &TdmTea::UnitSetExecute },
        { QStringLiteral("payment"), &TdmTea::paymentExecute },
        { QStringLiteral("start"), &TdmTea::startExecute },
        { QStringLiteral("CustomerReport"), &TdmTea::CustomerReportExecute },
        { QStringLiteral("AccountReport"), &TdmTea::AccountReportExecute },
    };
    return handlers;
}

} // namespace

// A name that has no entry in the table does nothing and reports no error.
void TdmTea::execute(const QString &actionName, QObject *sender)
{
    const auto it = actionHandlers().constFind(actionName);
    if (it == actionHandlers().constEnd())
        return;
    const ActionHandler handler = it.value();
    // Any exception the handler throws, such as the ModuleError from required, goes through
    // guarded to AppEvents1Exception, together with the same sender.
    guarded([&] { handler(*this, sender); }, sender);
}

// --- System settings

void TdmTea::SysSetupExecute(QObject *) { required(userMrg(), ModuleId::UserMrg)->OpenSysSetup(); }
// Each handler in this group checks through required that UserMrg is loaded before any form opens.
// If it is not, it throws instead of opening anything.
void TdmTea::operatorExecute(QObject *) { required(userMrg(), ModuleId::UserMrg)->OpenOperatorFrm(); }
void TdmTea::powerExecute(QObject *) { required(userMrg(), ModuleId::UserMrg)->OpenRoleFrm(); }
void TdmTea::changePwdExecute(QObject *) { required(userMrg(), ModuleId::UserMrg)->OpenChanPsw(); }
void TdmTea::LockSystemExecute(QObject *) { required(userMrg(), ModuleId::UserMrg)->OpenLockSystem(); }
void TdmTea::ActionAboutExecute(QObject *) { required(userMrg(), ModuleId::UserMrg)->OpenAboutFrm(); }

void TdmTea::ActionExitExecute(QObject *)
{
    // Any answer other than Yes returns without leaving.
    if (common::ShowMyYesNo(QStringLiteral("确定退出系统？")) != QMessageBox::Yes)
        return;
    // The result of leaveProgram is ignored. When a child window refuses to close, the program
    // simply stays open.
    leaveProgram();
}

bool TdmTea::startExecute(QObject *)
{
    // Declining the confirmation returns false with no further message.
    if (common::ShowMyYesNo(QStringLiteral("确定初始化完毕？")) != QMessageBox::Yes)
        return false;
    struct Check {
        QString sql;
        QVariantList params;
        QString message;
    };
    // The checks run in this order and stop at the first one that finds nothing. If ShopInfo has
    // no row, for example, "请设置门店信息！" is shown and the account and goods-sort checks never run.
    // The account check is bound to the logged-in shop's code, so accounts that belong only to
    // another shop do not satisfy it.
    const Check checks[] = {
        { QStringLiteral("select ID from Sys_RegInfo LIMIT 1"), {}, QStringLiteral("系统参数尚未设置！") },
        { QStringLiteral("select ShopId from ShopInfo LIMIT 1"), {}, QStringLiteral("请设置门店信息！") },
        { QStringLiteral("select AccountID from Account where ShopCode = ? LIMIT 1"),
          { common::loginState().GlbShopCode }, QStringLiteral("请设置帐户信息！") },
        { QStringLiteral("select SortID from GoodsSort where UseFlag = 1 LIMIT 1"), {}, QStringLiteral("请添加商品类别！") },
    };
    // A local dataset on the dspCommon provider runs the probes. Its queries and results therefore
    // leave cdsCommon untouched.
    ClientDataSet probe;
    probe.setRemoteServer(&skcTea());
    probe.setProviderName(QStringLiteral("dspCommon"));
    for (const Check &check : checks) {
        // The dataset is closed before its SQL and parameters change, so that open runs the new
        // query rather than keeping the previous result.
        probe.close();
        probe.setCommandText(check.sql);
        probe.setParams(check.params);
        probe.open();
        // Every query has LIMIT 1, so at most one row comes back. An empty result means that table
        // has no qualifying row.
        if (probe.isEmpty()) {
            common::ShowMyInfo(check.message);
            return false;
        }
    }
    return true;
}

// --- Basic data

void TdmTea::showGoodsExecute(QObject *) { required(baseData(), ModuleId::BaseData)->OpenGoodsFrm(); }
// Each handler in this group checks through required that BaseData is loaded. If it is not, it
// throws before any form opens.
void TdmTea::showProviderExecute(QObject *) { required(baseData(), ModuleId::BaseData)->OpenProviderFrm(); }
void TdmTea::showCustomerExecute(QObject *) { required(baseData(), ModuleId::BaseData)->OpenCustomerFrm(); }
void TdmTea::showEmployeeExecute(QObject *) { required(baseData(), ModuleId::BaseData)->OpenEmployeeFrm(); }
void TdmTea::GoodsKindExecute(QObject *) { required(baseData(), ModuleId::BaseData)->OpenGoodSortFrm(); }
void TdmTea::storeExecute(QObject *) { required(baseData(), ModuleId::BaseData)->OpenShopFrm(); }
void TdmTea::cardExecute(QObject *) { required(baseData(), ModuleId::BaseData)->OpenCardTypeFrm(); }
void TdmTea::accountExecute(QObject *) { required(baseData(), ModuleId::BaseData)->OpenAccountFrm(); }
void TdmTea::dutyExecute(QObject *) { required(baseData(), ModuleId::BaseData)->OpenDutyFrm(); }
void TdmTea::UnitSetExecute(QObject *) { required(baseData(), ModuleId::BaseData)->OpenUnitSetFrm(); }
void TdmTea::paymentExecute(QObject *) { required(baseData(), ModuleId::BaseData)->OpenPayWiseFrm(); }

// --- Purchasing, depot, finance

void TdmTea::StockGoodsExecute(QObject *) { required(stockMrg(), ModuleId::StockMrg)->OpenStockFrm(); }
// The handlers from here on route to three modules, StockMrg, DepotMrg or AccMrg. Each checks its
// own module through required.
void TdmTea::RecedeGoodsExecute(QObject *) { required(stockMrg(), ModuleId::StockMrg)->OpenBackFrm(); }
void TdmTea::MoveGoodsExecute(QObject *) { required(stockMrg(), ModuleId::StockMrg)->OpenMoveGoodsFrm(); }
void TdmTea::TeaProcessExecute(QObject *) { required(depotMrg(), ModuleId::DepotMrg)->OpenTeaFixFrm(); }
void TdmTea::TeaPackingExecute(QObject *) { required(depotMrg(), ModuleId::DepotMrg)->OpenTeaPackFrm(); }
void TdmTea::TeaMixExecute(QObject *) { required(depotMrg(), ModuleId::DepotMrg)->OpenTeaMixFrm(); }
void TdmTea::CheckStoreExecute(QObject *) { required(depotMrg(), ModuleId::DepotMrg)->OpenTeaCheckFrm(); }
void TdmTea::BankExecute(QObject *) { required(accMrg(), ModuleId::AccMrg)->OpenBankFrm(); }
void TdmTea::CostExecute(QObject *) { required(accMrg(), ModuleId::AccMrg)->OpenCostFrm(); }
void TdmTea::IncomeExecute(QObject *) { required(accMrg(), ModuleId::AccMrg)->OpenIncomeFrm(); }
void TdmTea::GatherPayExecute(QObject *) { required(accMrg(), ModuleId::AccMrg)->OpenGatherPayFrm(); }

// --- Reports (the number of the report in IReport's order)

void TdmTea::AccListExecute(QObject *) { required(report(), ModuleId::Report)->OpenAccountList(); }               // 1
void TdmTea::WastTamExecute(QObject *) { required(report(), ModuleId::Report)->OpenWasteRate(); }                 // 2
void TdmTea::GoodsBackExecute(QObject *) { required(report(), ModuleId::Report)->OpenStockBackReport(); }         // 3
void TdmTea::GoodsInExecute(QObject *) { required(report(), ModuleId::Report)->OpenStockInReport(); }             // 4
void TdmTea::HSGoodsExecute(QObject *) { required(report(), ModuleId::Report)->OpenTastingReport(); }             // 5
void TdmTea::TeaPackExecute(QObject *) { required(report(), ModuleId::Report)->OpenPackReport(); }                // 6
void TdmTea::PayAExecute(QObject *) { required(report(), ModuleId::Report)->OpenChargeReport(); }                 // 7
void TdmTea::SailBackExecute(QObject *) { required(report(), ModuleId::Report)->OpenSaleBackReport(); }           // 8
void TdmTea::SailCostExecute(QObject *) { required(report(), ModuleId::Report)->OpenSaleProfitReport(); }         // 9
void TdmTea::SailReportExecute(QObject *) { required(report(), ModuleId::Report)->OpenSaleDetailReport(); }       // 10
void TdmTea::SailToTalExecute(QObject *) { required(report(), ModuleId::Report)->OpenTurnoverReport(); }          // 11
void TdmTea::SongliExecute(QObject *) { required(report(), ModuleId::Report)->OpenGiftReport(); }                 // 12
void TdmTea::TeaFixReportExecute(QObject *) { required(report(), ModuleId::Report)->OpenFixReport(); }            // 13
void TdmTea::TeaMixReportExecute(QObject *) { required(report(), ModuleId::Report)->OpenMixReport(); }            // 14
void TdmTea::StockTotalExecute(QObject *) { required(report(), ModuleId::Report)->OpenStockTotalReport(); }       // 15
void TdmTea::TeaMoveExecute(QObject *) { required(report(), ModuleId::Report)->OpenTeaMoveReport(); }             // 16
void TdmTea::TeaMoveToExecute(QObject *) { required(report(), ModuleId::Report)->OpenDispatchReport(); }          // 17
void TdmTea::SailTotalReportExecute(QObject *) { required(report(), ModuleId::Report)->OpenSaleTotalReport(); }   // 18
void TdmTea::TeaDueExecute(QObject *) { required(report(), ModuleId::Report)->OpenTeaDueReport(); }               // 19
void TdmTea::CustomerReportExecute(QObject *) { required(report(), ModuleId::Report)->OpenCustomerReport(); }     // 20
void TdmTea::AccountReportExecute(QObject *) { required(report(), ModuleId::Report)->OpenAccountReport(); }       // 21

// --- Help

void TdmTea::ActionHelpExecute(QObject *)
{
    // The help file is looked for in programDir, which is the program's folder unless
    // setProgramDir changed it.
    const QString file = QDir(programDir()).filePath(QStringLiteral("jxc.chm"));
    // If the help file is missing, only the message appears and no URL is opened.
    if (!QFileInfo::exists(file)) {
        common::ShowMyInfo(QStringLiteral("抱歉，帮助文件不存在或不在当前目录！"));
        return;
    }
    const QUrl url = QUrl::fromLocalFile(file);
    // A handler set through setUrlOpener replaces QDesktopServices. Either way the result is
    // ignored, so a failed open shows no message.
    m_openUrl ? m_openUrl(url) : QDesktopServices::openUrl(url);
}

void TdmTea::ActionServiceExecute(QObject *)
{
    // The mail link goes to supportAddress. QUrlQuery percent-encodes the subject "技术支持" into the
    // link.
    QUrl url(QStringLiteral("mailto:") + supportAddress());
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), QStringLiteral("技术支持"));
    url.setQuery(query);
    m_openUrl ? m_openUrl(url) : QDesktopServices::openUrl(url);
}

} // namespace leaf::core
