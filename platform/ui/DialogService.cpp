/*
 * Routes modal dialogs and file choosers through a replaceable service: dialogService() returns
 * what the innermost DialogServiceScope installed, else the Qt default, which runs the real
 * dialogs. The scripted variant gives each dialog to the first queued handler that matches its
 * name, and hands out queued file names in order.
 */
#include "DialogService.h"

#include <QFileDialog>

namespace leaf::ui {

namespace {
QtDialogService defaultService;
// Not locked; each scope restores the pointer it saved, so scopes must end in reverse order of
// creation.
DialogService *current = &defaultService;
} // namespace

int QtDialogService::exec(QDialog &dialog)
{
    return dialog.exec();
}

QString QtDialogService::saveFileName(QWidget *parent, const QString &caption, const QString &directory, const QString &filter)
{
    return QFileDialog::getSaveFileName(parent, caption, directory, filter);
}

QString QtDialogService::openFileName(QWidget *parent, const QString &caption, const QString &directory, const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, caption, directory, filter);
}

DialogService &dialogService()
{
    return *current;
}

DialogServiceScope::DialogServiceScope(DialogService &service)
    : m_previous(current)
{
    current = &service;
}

DialogServiceScope::~DialogServiceScope()
{
    current = m_previous;
}

void ScriptedDialogService::expect(const QString &dialogName, Handler handler)
{
    m_handlers.append({ dialogName, std::move(handler) });
}

int ScriptedDialogService::exec(QDialog &dialog)
{
    const QString className = QString::fromLatin1(dialog.metaObject()->className());
    const QString name = dialog.objectName();
    m_opened.append(name.isEmpty() ? className : name);
    for (qsizetype i = 0; i < m_handlers.size(); ++i) {
        const QString &wanted = m_handlers[i].first;
        // An objectName matches only when it is set; takeAt consumes the handler, so two dialogs
        // of one class need two expect calls.
        if (wanted == className || (!name.isEmpty() && wanted == name)) {
            Handler h = m_handlers.takeAt(i).second;
            dialog.show();
            const int result = h(dialog);
            dialog.hide();
            return result;
        }
    }
    m_unexpected.append(name.isEmpty() ? className : name);
    return QDialog::Rejected;
}

QString ScriptedDialogService::saveFileName(QWidget *, const QString &, const QString &, const QString &)
{
    // Save and open share one queue; once it is empty, both report cancellation with an empty
    // name.
    return m_fileNames.isEmpty() ? QString() : m_fileNames.takeFirst();
}

QString ScriptedDialogService::openFileName(QWidget *, const QString &, const QString &, const QString &)
{
    return m_fileNames.isEmpty() ? QString() : m_fileNames.takeFirst();
}

} // namespace leaf::ui
