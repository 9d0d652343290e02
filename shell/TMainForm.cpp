/*
 * The client's main MDI window. Its constructor registers the window and its MDI area with the
 * data module, installs the module's menu and applies the logged-in rights; the destructor
 * unregisters it. The first show opens the function view, and closing goes through the data
 * module's leave logic.
 */
#include "TMainForm.h"

#include "common/LoginState.h"
#include "common/Messages.h"
#include "common/Strconst.h"
#include "leafcore/TdmTea.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMenuBar>

namespace leaf::shell {

TMainForm::TMainForm(QWidget *parent)
    : QMainWindow(parent)
    , m_mdiArea(new QMdiArea(this))
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(common::SClientMrg);
    m_mdiArea->setObjectName(QStringLiteral("mdiArea"));
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdiArea);

    core::TdmTea &dm = core::dmTea();
    dm.setMainWindow(this, m_mdiArea);
    dm.installMainMenu(menuBar());
    dm.applyRights(common::loginState().GlbRightPic);
}

TMainForm::~TMainForm()
{
    // Clears the registration only if it still points at this window, so a window registered later
    // is left alone.
    if (core::TdmTea *dm = core::TdmTea::instance(); dm && dm->mainWindow() == this)
        dm->setMainWindow(nullptr, nullptr);
}

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Later shows, such as restoring from minimized, do not open the function view again.
    if (m_shown)
        return;
    m_shown = true;
    core::TdmTea &dm = core::dmTea();
    if (core::IFuncView *view = dm.funcView())
        dm.guarded([view] { view->OpenFuncViewFrm(); }, this);
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    core::TdmTea &dm = core::dmTea();
    // When the data module is already leaving, the close goes through without asking again.
    if (dm.isLeaving()) {
        event->accept();
        return;
    }
    if (common::ShowMyYesNo(QStringLiteral("确定退出系统？")) != QMessageBox::Yes) {
        event->ignore();
        return;
    }
    // leaveProgram() decides; when it fails the window stays open.
    if (dm.leaveProgram())
        event->accept();
    else
        event->ignore();
}

} // namespace leaf::shell
