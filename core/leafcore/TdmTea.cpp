/*
 * Implements the client's single data module. It owns the server connection and the common data
 * set read through dspCommon, turns the action catalog into QActions and menus, loads module
 * plug-ins and hosts their windows. Whether an action is enabled depends on two inputs, the
 * modules that failed to load and the applied right string, and updateAvailability reruns whenever
 * either changes. Module windows use the MDI area only after setMainWindow has supplied one.
 * Errors are reported through guarded or handleException.
 */
#include "TdmTea.h"

#include "ActionCatalog.h"
#include "CoreLog.h"
#include "ExceptionLog.h"
#include "ModuleLoader.h"
#include "Rights.h"

#include "common/LoginState.h"
#include "common/Messages.h"
#include "common/Settings.h"
#include "common/Strconst.h"
#include "dataset/ClientDataSet.h"
#include "remote/RemoteConnection.h"
#include "ui/MessageService.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

namespace leaf::core {

namespace {

// Set by the constructor and cleared by the destructor. instance() returns null outside that span,
// while dmTea() asserts.
TdmTea *theInstance = nullptr;

// Names of the dynamic properties in which each action keeps its catalog tag and its category.
const char *const TagProperty = "tag";
const char *const CategoryProperty = "category";

} // namespace

TdmTea::TdmTea(QObject *parent)
    : QObject(parent)
    , m_connection(std::make_unique<RemoteConnection>())
    , m_common(std::make_unique<ClientDataSet>())
    , m_pending(notYetDelivered())
{
    Q_ASSERT_X(!theInstance, "TdmTea", "the office client has one data module");
    theInstance = this;
    setObjectName(QStringLiteral("dmTea"));
    m_connection->setObjectName(QStringLiteral("skcTea"));
    m_common->setObjectName(QStringLiteral("cdsCommon"));
    m_common->setRemoteServer(m_connection.get());
    m_common->setProviderName(QStringLiteral("dspCommon"));
    // The menus take their items from the actions, so the actions must be created first.
    createActions();
    createMenus();
}

TdmTea::~TdmTea()
{
    // The menus were created without a parent, so they are deleted here. The actions are children
    // of this object and are deleted with it.
    qDeleteAll(m_menus);
    if (theInstance == this)
        theInstance = nullptr;
}

TdmTea *TdmTea::instance()
{
    return theInstance;
}

TdmTea &dmTea()
{
    Q_ASSERT_X(theInstance, "dmTea", "the data module does not exist");
    return *theInstance;
}

// --- Connection

bool TdmTea::ConnectAppServer(const QString &host)
{
    // Any existing connection is dropped first, even when the host is the same, so a failed
    // reconnect leaves the module disconnected.
    if (m_connection->isConnected())
        m_connection->disconnectFromServer();
    QString error;
    const bool ok = m_connection->connectTo(host, &error);
    if (!ok) {
        qCInfo(lcCore).noquote() << "cannot connect to" << host << ":" << error;
        common::ShowMyError(QStringLiteral("无法与主机：") + host + QStringLiteral(" 建立连接，主机可能未启动或网络故障！"));
        m_connectedAddress.clear();
        return false;
    }
    m_connectedAddress = host;
    return true;
}

// --- Catalog and menu

void TdmTea::createActions()
{
    for (const CatalogAction &entry : actionCatalog()) {
        auto *action = new QAction(entry.caption, this);
        action->setObjectName(entry.name);
        action->setProperty(TagProperty, entry.tag);
        action->setProperty(CategoryProperty, entry.category);
        // Entries without a handler still become actions and can be enabled, but nothing is
        // connected to their triggered signal.
        if (entry.hasHandler)
            connect(action, &QAction::triggered, this, [this, action] { execute(action->objectName(), action); });
        m_actions.append(action);
        m_actionsByName.insert(entry.name, action);
    }
}

void TdmTea::createMenus()
{
    for (const MenuLayout &layout : mainMenuLayout()) {
        auto *menu = new QMenu(layout.title);
        for (const QString &item : layout.items) {
            if (item == QLatin1String("-"))
                menu->addSeparator();
            else if (QAction *a = action(item))
                menu->addAction(a);
        }
        m_menus.append(menu);
    }
}

int TdmTea::actionTag(const QAction *action)
{
    // A null action gives tag 0, which no right string controls.
    return action ? action->property(TagProperty).toInt() : 0;
}

void TdmTea::installMainMenu(QMenuBar *menuBar) const
{
    for (QMenu *menu : m_menus)
        menuBar->addMenu(menu);
}

void TdmTea::applyRights(const QString &rightPic)
{
    // Normalising here means a short or malformed right string denies the missing or unexpected
    // positions rather than being indexed past its end.
    m_rightPic = rights::normalized(rightPic);
    updateAvailability();
}

void TdmTea::updateAvailability()
{
    for (QAction *a : m_actions) {
        const CatalogAction *entry = catalogAction(a->objectName());
        // Actions that are not in the catalog are never blocked by a missing module.
        const bool available = !entry || !m_missing.contains(entry->module);
        // A null m_rightPic allows everything. normalized never returns null, so after any
        // applyRights each controlled tag is checked. For example, TeaMix (tag 21) is disabled
        // when character 21 is "0", and it is also disabled whenever DepotMrg is missing.
        const bool allowed = m_rightPic.isNull() || rights::allows(m_rightPic, actionTag(a));
        a->setEnabled(available && allowed);
    }
}

// --- Modules

QString TdmTea::moduleDir() const
{
    return m_moduleDir.isEmpty() ? QCoreApplication::applicationDirPath() : m_moduleDir;
}

QString TdmTea::programDir() const
{
    return m_programDir.isEmpty() ? QCoreApplication::applicationDirPath() : m_programDir;
}

QSet<ModuleId> TdmTea::notYetDelivered()
{
    // Libraries still to come; each one leaves this list when it arrives.
    return { ModuleId::FuncView, ModuleId::StockMrg, ModuleId::DepotMrg, ModuleId::AccMrg, ModuleId::Report };
}

void TdmTea::CreateUserMrg() { loadModule(ModuleId::UserMrg); }
void TdmTea::CreateFuncView() { loadModule(ModuleId::FuncView); }
void TdmTea::CreateBaseData() { loadModule(ModuleId::BaseData); }
void TdmTea::CreateStockMrg() { loadModule(ModuleId::StockMrg); }
void TdmTea::CreateDepotMrg() { loadModule(ModuleId::DepotMrg); }
void TdmTea::CreateAccMrg() { loadModule(ModuleId::AccMrg); }
void TdmTea::CreateReport() { loadModule(ModuleId::Report); }

void TdmTea::createModule(ModuleId id)
{
    loadModule(id);
}

void TdmTea::loadModule(ModuleId id)
{
    const ModuleInfo &info = moduleInfo(id);
    // The old object is dropped first, so after a failed reload the module counts as not loaded.
    m_modules.remove(id);
    try {
        QObject *object = loadModuleObject(moduleDir(), info.library, info.className);
        // The object must declare this interface id, or it is rejected.
        if (!object->qt_metacast(info.iid))
            throw ModuleError(QStringLiteral("模块库 %1 没有提供 %2 接口").arg(info.library, QString::fromLatin1(info.iid)));
        m_modules.insert(id, object);
        m_missing.remove(id);
        qCInfo(lcCore).noquote() << "module" << info.library << "loaded";
    } catch (const ModuleError &e) {
        // Actions are disabled and listeners notified before any rethrow, so the interface
        // reflects the failure even when the caller reports it.
        m_missing.insert(id);
        updateAvailability();
        emit modulesChanged();
        const bool absent = !QFileInfo::exists(moduleFileName(moduleDir(), info.library));
        // Only a pending module whose file is absent is tolerated. A file that is present but
        // broken, or an absent module that is not pending, rethrows.
        if (!(m_pending.contains(id) && absent))
            throw;
        // The note is logged once per module for this data module's lifetime, however often
        // creation is retried.
        if (m_reported.contains(id))
            return;
        m_reported.insert(id);
        const QString note = QStringLiteral("模块库 %1 尚未安装，其功能暂不可用").arg(info.library);
        qCWarning(lcCore).noquote() << note;
        QString error;
        if (!appendExceptionLog(note, &error))
            qCWarning(lcCore).noquote() << error;
        return;
    }
    updateAvailability();
    emit modulesChanged();
}

template <typename I>
I *TdmTea::moduleAs(ModuleId id) const
{
    // Null when the module is not loaded or when its object does not implement I.
    return qobject_cast<I *>(m_modules.value(id));
}

IUserMrg *TdmTea::userMrg() const { return moduleAs<IUserMrg>(ModuleId::UserMrg); }
IFuncView *TdmTea::funcView() const { return moduleAs<IFuncView>(ModuleId::FuncView); }
IBaseData *TdmTea::baseData() const { return moduleAs<IBaseData>(ModuleId::BaseData); }
IStockMrg *TdmTea::stockMrg() const { return moduleAs<IStockMrg>(ModuleId::StockMrg); }
IDepotMrg *TdmTea::depotMrg() const { return moduleAs<IDepotMrg>(ModuleId::DepotMrg); }
IAccMrg *TdmTea::accMrg() const { return moduleAs<IAccMrg>(ModuleId::AccMrg); }
IReport *TdmTea::report() const { return moduleAs<IReport>(ModuleId::Report); }

// --- Main window

void TdmTea::setMainWindow(QWidget *window, QMdiArea *mdiArea)
{
    m_mainWindow = window;
    m_mdiArea = mdiArea;
}

QMdiSubWindow *TdmTea::addChildWindow(QWidget *widget)
{
    // Without an MDI area the widget becomes a top-level window that deletes itself on close, and
    // no sub-window is returned.
    if (!m_mdiArea) {
        widget->setAttribute(Qt::WA_DeleteOnClose);
        widget->show();
        return nullptr;
    }
    QMdiSubWindow *sub = m_mdiArea->addSubWindow(widget);
    // Deleting the sub-window on close also deletes the widget it holds.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    widget->show();
    sub->show();
    m_mdiArea->setActiveSubWindow(sub);
    return sub;
}

bool TdmTea::raiseChildWindow(QWidget *widget)
{
    if (!widget)
        return false;
    if (!m_mdiArea) {
        widget->raise();
        widget->activateWindow();
        return true;
    }
    // Returns false when the widget sits in no sub-window, for example because it was already
    // closed.
    for (QMdiSubWindow *sub : m_mdiArea->subWindowList()) {
        if (sub->widget() == widget) {
            if (sub->isMinimized())
                sub->showNormal();
            m_mdiArea->setActiveSubWindow(sub);
            return true;
        }
    }
    return false;
}

bool TdmTea::closeChildWindows()
{
    if (!m_mdiArea)
        return true;
    // The list is taken once up front. Closing stops at the first window that refuses, and any
    // windows closed before it stay closed.
    const QList<QMdiSubWindow *> children = m_mdiArea->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow *sub : children) {
        if (!sub->close())
            return false;
    }
    return true;
}

// --- Leaving

bool TdmTea::leaveProgram()
{
    // Set while the windows close and reset if one refuses, so that leaving can be tried again.
    m_leaving = true;
    if (!closeChildWindows()) {
        m_leaving = false;
        return false;
    }
    if (m_connection->isConnected()) {
        const common::LoginState &login = common::loginState();
        // A failed logout is only logged, and leaving goes on.
        try {
            m_connection->call(QStringLiteral("ClientLogOut"), { login.GlbShopCode, login.GlbLocalIP });
        } catch (const std::exception &e) {
            qCWarning(lcCore).noquote() << "ClientLogOut:" << QString::fromUtf8(e.what());
        }
    }
    if (m_mainWindow)
        m_mainWindow->close();
    if (m_quit)
        m_quit();
    else
        QCoreApplication::exit(0);
    return true;
}

QString TdmTea::supportAddress()
{
    return common::ReadString(QStringLiteral("Support"), QStringLiteral("Mail"), common::SEmail);
}

// --- Errors

void TdmTea::AppEvents1Exception(QObject *sender, const QString &message)
{
    qCWarning(lcCore).noquote() << "error" << (sender ? sender->objectName() : QString()) << ":" << message;
    const QString caption = QGuiApplication::applicationDisplayName();
    QString logError;
    // A failure to write the log is shown first, then the original message.
    if (!appendExceptionLog(message, &logError))
        ui::messageService().error(caption, logError);
    ui::messageService().error(caption, message);
}

void TdmTea::handleException(QObject *sender, std::exception_ptr error)
{
    try {
        // Exceptions not derived from std::exception are reported with a generic message instead
        // of escaping.
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        AppEvents1Exception(sender, QString::fromUtf8(e.what()));
    } catch (...) {
        AppEvents1Exception(sender, QStringLiteral("未知错误"));
    }
}

// Runs work and reports anything it throws, so a caller such as a slot never lets an exception
// escape into the Qt event loop.
void TdmTea::guarded(const std::function<void()> &work, QObject *sender)
{
    try {
        work();
    } catch (...) {
        handleException(sender, std::current_exception());
    }
}

} // namespace leaf::core
