/*
 * Implements the master-data list window shared by the basedata families. The constructor builds
 * the tool buttons and a pop-up menu whose items simply click those buttons. It also makes the
 * grid read-only, and routes each button and header click through core::dmTea().guarded. start()
 * binds the grid to the subclass's model and loads it. The enabled state of the Save button is the
 * window's only record that there are unsaved changes. Add, modify and delete set that state.
 * Save, query and close clear it, and query and close ask first, through settlePendingChanges,
 * before unsaved changes can be lost.
 */
#include "TMasterListForm.h"

#include "TMasterModel.h"

#include "common/LoginState.h"
#include "common/Messages.h"
#include "common/Strconst.h"
#include "dataset/ClientDataSet.h"
#include "dataset/DataSetModel.h"
#include "error/Error.h"
#include "leafcore/TdmTea.h"
#include "report/Report.h"
#include "report/ReportPreviewDialog.h"
#include "ui/MessageService.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace leaf::basedata {

TMasterListForm::TMasterListForm(const QString &caption, QWidget *parent)
    : QWidget(parent)
    , m_grid(new QTableView(this))
    , m_gridModel(new DataSetModel(this))
    , m_popup(new QMenu(this))
{
    setWindowTitle(caption);
    resize(900, 560);

    auto *tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("ToolBar"));
    btnAdd = toolButton("btnAdd", QStringLiteral("新  增"), QStyle::SP_FileDialogNewFolder);
    btnMod = toolButton("btnMod", QStringLiteral("修  改"), QStyle::SP_FileDialogDetailedView);
    btnDel = toolButton("btnDel", QStringLiteral("删  除"), QStyle::SP_TrashIcon);
    btnSave = toolButton("btnSave", QStringLiteral("保  存"), QStyle::SP_DialogSaveButton);
    btnQuery = toolButton("btnQuery", QStringLiteral("查  询"), QStyle::SP_FileDialogContentsView);
    btnPrint = toolButton("btnPrint", QStringLiteral("打  印"), QStyle::SP_FileIcon);
    btnClose = toolButton("btnClose", QStringLiteral("关  闭"), QStyle::SP_DialogCloseButton);
    for (QToolButton *b : { btnAdd, btnMod, btnDel, btnSave, btnQuery, btnPrint, btnClose })
        tools->addWidget(b);
    // A fresh window has no unsaved changes; isDirty reads this flag.
    btnSave->setEnabled(false);

    // Each menu item just clicks its button, and a disabled button ignores click(). So a shortcut
    // for Modify or Delete does nothing while there are no rows.
    actAdd = menuItem("actAdd", QStringLiteral("添加(&N)"), QKeySequence(QStringLiteral("Ctrl+N")), btnAdd);
    actMod = menuItem("actMod", QStringLiteral("修改(&E)"), QKeySequence(QStringLiteral("Ctrl+E")), btnMod);
    actDel = menuItem("actDel", QStringLiteral("删除(&D)"), QKeySequence(QStringLiteral("Ctrl+D")), btnDel);
    actSave = menuItem("actSave", QStringLiteral("保存(&S)"), QKeySequence(QStringLiteral("Ctrl+S")), btnSave);
    actSave->setEnabled(false);
    m_popup->addSeparator();
    // Find and Print are never disabled, so their actions are not kept.
    menuItem("actFind", QStringLiteral("查找...(&F)"), QKeySequence(), btnQuery);
    menuItem("actPrint", QStringLiteral("打印(&P)"), QKeySequence(QStringLiteral("Ctrl+P")), btnPrint);

    m_grid->setObjectName(QStringLiteral("grdList"));
    // Cells are never edited in the grid; every change goes through the dialog or the Delete
    // command.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    m_grid->horizontalHeader()->setSectionsClickable(true);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_popup->popup(m_grid->viewport()->mapToGlobal(pos)); });
    // A double click behaves exactly like the Modify button, including doing nothing when it is
    // disabled.
    connect(m_grid, &QAbstractItemView::doubleClicked, btnMod, &QToolButton::click);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { core::dmTea().guarded([&] { sortByColumn(column); }, this); });

    connect(btnAdd, &QToolButton::clicked, this, [this] { run(&TMasterListForm::addRecord); });
    connect(btnMod, &QToolButton::clicked, this, [this] { run(&TMasterListForm::modifyRecord); });
    connect(btnDel, &QToolButton::clicked, this, [this] { run(&TMasterListForm::deleteRecord); });
    connect(btnSave, &QToolButton::clicked, this, [this] { run(&TMasterListForm::saveRecords); });
    connect(btnQuery, &QToolButton::clicked, this, [this] { run(&TMasterListForm::queryRecords); });
    connect(btnPrint, &QToolButton::clicked, this, [this] { run(&TMasterListForm::printRecords); });
    // Close bypasses run(); any prompt comes from closeEvent.
    connect(btnClose, &QToolButton::clicked, this, &TMasterListForm::closeWindow);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tools);
    layout->addWidget(m_grid);
}

QToolButton *TMasterListForm::toolButton(const char *name, const QString &caption, int icon)
{
    auto *b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setIcon(style()->standardIcon(QStyle::StandardPixmap(icon)));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    return b;
}

// The action is added to both the pop-up and the window itself, so its shortcut works whenever
// focus is in this window or one of its children.
QAction *TMasterListForm::menuItem(const char *name, const QString &text, const QKeySequence &keys, QToolButton *button)
{
    QAction *a = m_popup->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcut(keys);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
    connect(a, &QAction::triggered, button, &QToolButton::click);
    return a;
}

// Each handler runs inside core::dmTea().guarded with this window, as do sorting and the prompt
// that closeEvent makes.
void TMasterListForm::run(void (TMasterListForm::*handler)())
{
    core::dmTea().guarded([this, handler] { (this->*handler)(); }, this);
}

// The grid is bound before InitData, so the rows appear as soon as they load. Then the Modify and
// Delete state is set from them.
void TMasterListForm::start(TMasterModel &model)
{
    m_gridModel->setDataSet(&model.gridDataSet());
    m_gridModel->setReadOnly(true);
    m_gridModel->attachView(m_grid);
    model.InitData();
    updateRecordButtons();
}

bool TMasterListForm::isDirty() const
{
    return btnSave->isEnabled();
}

void TMasterListForm::setSaveEnabled(bool enabled)
{
    btnSave->setEnabled(enabled);
    actSave->setEnabled(enabled);
}

// Modify and Delete are enabled only while the grid dataset is active and has at least one row.
void TMasterListForm::updateRecordButtons()
{
    const bool rows = model().gridDataSet().isActive() && !model().gridDataSet().isEmpty();
    for (QToolButton *b : { btnMod, btnDel })
        b->setEnabled(rows);
    for (QAction *a : { actMod, actDel })
        a->setEnabled(rows);
}

// Save becomes enabled only when the dialog actually posted a row; a cancelled add leaves the
// dirty state as it was.
void TMasterListForm::addRecord()
{
    if (editInDialog(true))
        setSaveEnabled(true);
    updateRecordButtons();
}

void TMasterListForm::modifyRecord()
{
    // modifyRecord returns when there is no row to edit.
    if (!btnMod->isEnabled())
        return;
    if (editInDialog(false))
        setSaveEnabled(true);
    updateRecordButtons();
}

void TMasterListForm::deleteRecord()
{
    if (common::ShowMyYesNo(QStringLiteral("确定删除此记录？")) != QMessageBox::Yes)
        return;
    const bool deleted = model().DeleteRecord();
    // CancelRecord runs whether or not the delete succeeded, and Save is enabled only on success.
    model().CancelRecord();
    if (deleted)
        setSaveEnabled(true);
    updateRecordButtons();
}

void TMasterListForm::saveRecords()
{
    // Only a result of 1 counts as success here. Any other result shows nothing and leaves Save
    // enabled.
    if (model().SaveRecords() != 1)
        return;
    common::ShowMyInfo(QStringLiteral("保存记录成功！"));
    setSaveEnabled(false);
}

// A window with no unsaved changes returns true without asking. Yes saves, and fails only on a
// result of 0. No cancels the changes and sets discarded. Cancel leaves everything pending and
// returns false.
bool TMasterListForm::settlePendingChanges(bool *discarded)
{
    *discarded = false;
    if (!isDirty())
        return true;
    const auto answer = ui::messageService().question(common::SSysInfo, QStringLiteral("是否保存对记录的更改？"),
                                                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Yes) {
        // Rows the server refused stay pending; nothing is lost silently.
        if (model().SaveRecords() == 0)
            return false;
    } else if (answer == QMessageBox::No) {
        model().CancelRecord();
        *discarded = true;
    } else {
        return false;
    }
    // Reached only after a save or a discard, so the window is clean again.
    setSaveEnabled(false);
    return true;
}

// Discarding the answered changes, then reloading, and only then querying keeps the old edits out
// of the new result.
void TMasterListForm::queryRecords()
{
    bool discarded = false;
    if (!settlePendingChanges(&discarded))
        return;
    // Changes answered No must not reach the server with a later save.
    if (discarded)
        model().InitData();
    model().QueryRecords(this);
    updateRecordButtons();
}

void TMasterListForm::printRecords()
{
    ClientDataSet &rows = model().gridDataSet();
    if (!rows.isActive())
        return;
    // The template is looked up under the program directory, e.g. Report/ppEmployees.html for
    // employees.
    const QString path = QDir(core::dmTea().programDir()).filePath(QStringLiteral("Report/") + reportTemplate());
    report::Report report;
    QString error;
    // A template that fails to load throws an Error with the loader's message, and nothing is
    // previewed.
    if (!report.loadTemplate(path, &error))
        throw Error(error);
    report.setDetail(rows);
    // MakeMan carries the logged-in user's name into the report.
    report.setValue(QStringLiteral("MakeMan"), common::loginState().GlbUserName);
    report::ReportPreviewDialog::preview(report, this);
}

// Clicks alternate between two ways of sorting. With IndexFieldNames empty, the column goes there.
// Otherwise a named index "i" plus the field is made once and put in use, and IndexFieldNames is
// cleared. E.g. three clicks on Sex give IndexFieldNames "Sex", then index "iSex", then
// IndexFieldNames "Sex" again. The alternation is shared across all columns, not kept per column.
void TMasterListForm::sortByColumn(int column)
{
    ClientDataSet &rows = model().gridDataSet();
    const QString field = m_gridModel->columnField(column);
    // Clicks on a column without a field, or before the dataset is open, are ignored.
    if (field.isEmpty() || !rows.isActive())
        return;
    if (rows.indexFieldNames().isEmpty()) {
        rows.setIndexName(QString());
        rows.setIndexFieldNames(field);
        return;
    }
    const QString index = QStringLiteral("i") + field;
    if (!rows.hasIndex(index))
        rows.addIndex(index, field, field);
    rows.setIndexFieldNames(QString());
    rows.setIndexName(index);
}

// Hosted in an MDI sub-window, the sub-window is closed so that the frame goes too; otherwise only
// this widget closes.
void TMasterListForm::closeWindow()
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else
        close();
}

void TMasterListForm::closeEvent(QCloseEvent *event)
{
    // Once the window has settled and released its model, later close events pass straight
    // through, so the prompt and the release happen only once.
    if (m_closed) {
        event->accept();
        return;
    }
    bool ok = false;
    bool discarded = false;
    // ok starts false, so the close is refused unless settlePendingChanges actually returns true
    // inside guarded.
    core::dmTea().guarded([&] { ok = settlePendingChanges(&discarded); }, this);
    if (!ok) {
        event->ignore();
        return;
    }
    m_closed = true;
    // The grid is detached from the dataset before the model that owns the dataset is released.
    m_gridModel->setDataSet(nullptr);
    releaseModel();
    event->accept();
}

} // namespace leaf::basedata
