#pragma once

#include "LeafcoreExport.h"
#include "ModuleInterfaces.h"
#include "Modules.h"

#include <QHash>
#include <QMdiArea>
#include <QWidget>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>
#include <exception>
#include <functional>
#include <memory>

class QAction;
class QMdiSubWindow;
class QMenu;
class QMenuBar;

namespace leaf {
class ClientDataSet;
class RemoteConnection;
}

namespace leaf::core {

// The office client's data module. The program creates exactly one, before
// the login window, and keeps it to the end; every module library reaches
// it through dmTea().
//
// It owns the one connection to the application server (skcTea) on which
// every client dataset of every module reads and writes, the scratch
// dataset cdsCommon on dspCommon, the function catalog (one QAction per
// function, object name = the action's name, property "tag" = its position
// in the right strings, property "category"), the main menu, one reference
// to each module object, and the handler of errors that reach the top.
class LEAFCORE_EXPORT TdmTea : public QObject {
    Q_OBJECT
public:
    explicit TdmTea(QObject *parent = nullptr);
    ~TdmTea() override;

    // The one instance; nullptr when none exists.
    static TdmTea *instance();

    // --- Connection
    RemoteConnection &skcTea() const { return *m_connection; }
    ClientDataSet &cdsCommon() const { return *m_common; }
    // Connects skcTea to "host" or "host:port" (dropping an earlier
    // connection). On failure shows "无法与主机：<host> 建立连接，主机可能未启动
    // 或网络故障！" and returns false.
    bool ConnectAppServer(const QString &host);
    // The address the connection was last opened to ("" when never).
    QString connectedAddress() const { return m_connectedAddress; }

    // --- Function catalog and main menu
    QList<QAction *> ActionList1() const { return m_actions; }
    // The action by name; nullptr when there is none.
    QAction *action(const QString &name) const { return m_actionsByName.value(name); }
    static int actionTag(const QAction *action);
    // The menus of the main menu in order; the main window adds them to its
    // menu bar (installMainMenu). They stay owned by the data module.
    QList<QMenu *> MainMenu1() const { return m_menus; }
    void installMainMenu(QMenuBar *menuBar) const;
    // Enables each action whose tag lies between 1 and 50 as the right
    // string allows (tags 0 and 255 are never disabled by rights); actions
    // of a module that is not loaded stay disabled.
    void applyRights(const QString &rightPic);

    // --- Module libraries
    // Where the plug-ins are found: the program's folder unless set.
    void setModuleDir(const QString &folder) { m_moduleDir = folder; }
    QString moduleDir() const;
    // The program's folder (help file, report templates) unless set.
    void setProgramDir(const QString &folder) { m_programDir = folder; }
    QString programDir() const;

    // Each loads its library (once) and keeps its interface. A library that
    // is missing or does not load throws ModuleError, except one listed by
    // setPendingModules: that is reported in the log (once), its actions
    // are disabled and the start goes on.
    void CreateUserMrg();
    void CreateFuncView();
    void CreateBaseData();
    void CreateStockMrg();
    void CreateDepotMrg();
    void CreateAccMrg();
    void CreateReport();
    // Loads the module with that id (the create operation of the id).
    void createModule(ModuleId id);

    // Libraries the office client does not ship yet.
    void setPendingModules(const QSet<ModuleId> &modules) { m_pending = modules; }
    QSet<ModuleId> pendingModules() const { return m_pending; }
    static QSet<ModuleId> notYetDelivered();

    bool isModuleLoaded(ModuleId id) const { return m_modules.value(id) != nullptr; }
    IUserMrg *userMrg() const;
    IFuncView *funcView() const;
    IBaseData *baseData() const;
    IStockMrg *stockMrg() const;
    IDepotMrg *depotMrg() const;
    IAccMrg *accMrg() const;
    IReport *report() const;

    // --- The main window
    void setMainWindow(QWidget *window, QMdiArea *mdiArea);
    QWidget *mainWindow() const { return m_mainWindow; }
    QMdiArea *mdiArea() const { return m_mdiArea; }
    // Shows the widget as a child of the main window's MDI area (the widget
    // is freed with its sub-window when it closes).
    QMdiSubWindow *addChildWindow(QWidget *widget);
    // Raises the child window that holds `widget`; false when it has none.
    bool raiseChildWindow(QWidget *widget);
    // Closes every child window, first to last; false when one refused.
    bool closeChildWindows();

    // --- Execute operations, one per action (sender: the action, or the
    // caller). Calling one whose module is not loaded throws ModuleError.
    void SysSetupExecute(QObject *sender = nullptr);
    void operatorExecute(QObject *sender = nullptr);
    void powerExecute(QObject *sender = nullptr);
    void changePwdExecute(QObject *sender = nullptr);
    void LockSystemExecute(QObject *sender = nullptr);
    void ActionExitExecute(QObject *sender = nullptr);
    void showGoodsExecute(QObject *sender = nullptr);
    void showProviderExecute(QObject *sender = nullptr);
    void showCustomerExecute(QObject *sender = nullptr);
    void showEmployeeExecute(QObject *sender = nullptr);
    void GoodsKindExecute(QObject *sender = nullptr);
    void storeExecute(QObject *sender = nullptr);
    void cardExecute(QObject *sender = nullptr);
    void accountExecute(QObject *sender = nullptr);
    void dutyExecute(QObject *sender = nullptr);
    void StockGoodsExecute(QObject *sender = nullptr);
    void RecedeGoodsExecute(QObject *sender = nullptr);
    void MoveGoodsExecute(QObject *sender = nullptr);
    void TeaProcessExecute(QObject *sender = nullptr);
    void TeaPackingExecute(QObject *sender = nullptr);
    void TeaMixExecute(QObject *sender = nullptr);
    void CheckStoreExecute(QObject *sender = nullptr);
    void BankExecute(QObject *sender = nullptr);
    void CostExecute(QObject *sender = nullptr);
    void IncomeExecute(QObject *sender = nullptr);
    void GatherPayExecute(QObject *sender = nullptr);
    void AccListExecute(QObject *sender = nullptr);
    void WastTamExecute(QObject *sender = nullptr);
    void GoodsBackExecute(QObject *sender = nullptr);
    void GoodsInExecute(QObject *sender = nullptr);
    void HSGoodsExecute(QObject *sender = nullptr);
    void TeaPackExecute(QObject *sender = nullptr);
    void SailBackExecute(QObject *sender = nullptr);
    void SailCostExecute(QObject *sender = nullptr);
    void SailReportExecute(QObject *sender = nullptr);
    void SongliExecute(QObject *sender = nullptr);
    void TeaFixReportExecute(QObject *sender = nullptr);
    void TeaMixReportExecute(QObject *sender = nullptr);
    void PayAExecute(QObject *sender = nullptr);
    void SailToTalExecute(QObject *sender = nullptr);
    void StockTotalExecute(QObject *sender = nullptr);
    void TeaMoveExecute(QObject *sender = nullptr);
    void ActionHelpExecute(QObject *sender = nullptr);
    void ActionServiceExecute(QObject *sender = nullptr);
    void ActionAboutExecute(QObject *sender = nullptr);
    void TeaMoveToExecute(QObject *sender = nullptr);
    void UnitSetExecute(QObject *sender = nullptr);
    void paymentExecute(QObject *sender = nullptr);
    // The start-up check: true when the operator confirmed and the company,
    // shop, the logged-in shop's accounts and goods sorts all exist; false
    // (after its message, if any) otherwise, so the caller stops.
    bool startExecute(QObject *sender = nullptr);
    void CustomerReportExecute(QObject *sender = nullptr);
    void AccountReportExecute(QObject *sender = nullptr);
    void SailTotalReportExecute(QObject *sender = nullptr);
    void TeaDueExecute(QObject *sender = nullptr);

    // Runs the action's handler the way a menu click does: errors go to
    // AppEvents1Exception.
    void execute(const QString &actionName, QObject *sender = nullptr);

    // --- Leaving
    // After the operator confirmed: closes the child windows, logs the
    // client out on the server and ends the event loop. Stops (returns
    // false) when a child window refuses to close.
    bool leaveProgram();
    bool isLeaving() const { return m_leaving; }
    // What ends the program (QCoreApplication::exit by default). For tests.
    void setQuitHandler(std::function<void()> quit) { m_quit = std::move(quit); }
    // What opens help files and mail (QDesktopServices by default). For tests.
    void setUrlOpener(std::function<bool(const QUrl &)> opener) { m_openUrl = std::move(opener); }
    // The support mail address: Config.ini [Support] Mail, else the
    // product's address.
    static QString supportAddress();

    // --- Errors
    // Appends the message to the exception log and shows it.
    void AppEvents1Exception(QObject *sender, const QString &message);
    void handleException(QObject *sender, std::exception_ptr error);
    // Runs `work`; an error it throws goes to AppEvents1Exception.
    void guarded(const std::function<void()> &work, QObject *sender = nullptr);

signals:
    // A module library was loaded (or found missing) and its actions updated.
    void modulesChanged();

private:
    using Handler = void (TdmTea::*)(QObject *);
    void createActions();
    void createMenus();
    void loadModule(ModuleId id);
    void updateAvailability();
    template <typename I> I *moduleAs(ModuleId id) const;

    std::unique_ptr<RemoteConnection> m_connection;
    std::unique_ptr<ClientDataSet> m_common;
    QString m_connectedAddress;

    QList<QAction *> m_actions;
    QHash<QString, QAction *> m_actionsByName;
    QList<QMenu *> m_menus;
    QString m_rightPic;

    QHash<ModuleId, QObject *> m_modules;
    QSet<ModuleId> m_pending;
    QSet<ModuleId> m_missing;
    QSet<ModuleId> m_reported;
    QString m_moduleDir;
    QString m_programDir;

    QPointer<QWidget> m_mainWindow;
    QPointer<QMdiArea> m_mdiArea;

    bool m_leaving = false;
    std::function<void()> m_quit;
    std::function<bool(const QUrl &)> m_openUrl;
};

// The data module of this process (the one TdmTea); it must exist.
LEAFCORE_EXPORT TdmTea &dmTea();

} // namespace leaf::core
