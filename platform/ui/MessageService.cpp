/*
 * Sends every message and question through a process-wide current service, which scopes replace
 * under a mutex. The public helpers all funnel into the virtual show(), whose three
 * implementations log, show a real QMessageBox, or record and answer from a script. When nobody
 * can answer, a question falls back to decliningButton. The Qt service picks by context: no
 * QApplication means logging, the GUI thread shows the box directly, and other threads post it to
 * the GUI thread, waiting only for questions.
 */
#include "MessageService.h"

#include "UiLog.h"

#include <QApplication>
#include <QMutexLocker>
#include <QThread>

namespace leaf::ui {

QString messageKindName(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Information: return QStringLiteral("information");
    case MessageKind::Error: return QStringLiteral("error");
    case MessageKind::Warning: return QStringLiteral("warning");
    case MessageKind::Question: return QStringLiteral("question");
    }
    // Reached only for a value outside the enumerators; gives an empty name.
    return {};
}

void MessageService::info(const QString &caption, const QString &text)
{
    show(MessageKind::Information, caption, text, QMessageBox::Ok, QMessageBox::Ok);
}

void MessageService::error(const QString &caption, const QString &text)
{
    show(MessageKind::Error, caption, text, QMessageBox::Ok, QMessageBox::Ok);
}

void MessageService::warning(const QString &caption, const QString &text)
{
    show(MessageKind::Warning, caption, text, QMessageBox::Ok, QMessageBox::Ok);
}

QMessageBox::StandardButton MessageService::question(const QString &caption, const QString &text,
                                                     QMessageBox::StandardButtons buttons,
                                                     QMessageBox::StandardButton defaultButton)
{
    return show(MessageKind::Question, caption, text, buttons, defaultButton);
}

// Examples: Yes|No|Cancel gives No, Ok|Cancel gives Cancel, and Yes|Ok with default Yes gives Yes.
QMessageBox::StandardButton decliningButton(QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton)
{
    if (buttons.testFlag(QMessageBox::No))
        return QMessageBox::No;
    if (buttons.testFlag(QMessageBox::Cancel))
        return QMessageBox::Cancel;
    return defaultButton;
}

namespace {

// Shared by the log service and the Qt service's headless path, so both answer the same way:
// non-questions report Ok, and questions are declined after being logged.
QMessageBox::StandardButton logMessage(MessageKind kind, const QString &caption, const QString &text,
                                       QMessageBox::StandardButtons buttons,
                                       QMessageBox::StandardButton defaultButton)
{
    switch (kind) {
    case MessageKind::Information:
        qCInfo(lcUi).noquote() << caption << "-" << text;
        return QMessageBox::Ok;
    case MessageKind::Error:
        qCCritical(lcUi).noquote() << caption << "-" << text;
        return QMessageBox::Ok;
    case MessageKind::Warning:
        qCWarning(lcUi).noquote() << caption << "-" << text;
        return QMessageBox::Ok;
    case MessageKind::Question:
        break;
    }
    qCInfo(lcUi).noquote() << caption << "-" << text << "(no one to answer: declined)";
    return decliningButton(buttons, defaultButton);
}

} // namespace

QMessageBox::StandardButton LogMessageService::show(MessageKind kind, const QString &caption, const QString &text,
                                                    QMessageBox::StandardButtons buttons,
                                                    QMessageBox::StandardButton defaultButton)
{
    return logMessage(kind, caption, text, buttons, defaultButton);
}

namespace {

QMessageBox::StandardButton showBox(MessageKind kind, const QString &caption, const QString &text,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton)
{
    QMessageBox::Icon icon = QMessageBox::Information;
    switch (kind) {
    case MessageKind::Information: icon = QMessageBox::Information; break;
    case MessageKind::Error: icon = QMessageBox::Critical; break;
    case MessageKind::Warning: icon = QMessageBox::Warning; break;
    case MessageKind::Question: icon = QMessageBox::Question; break;
    }
    // Uses the active window, if any, as parent; ApplicationModal blocks input to all windows of
    // the program, not only that parent.
    QMessageBox box(icon, caption, text, buttons, QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    // NoButton leaves QMessageBox's own choice of default untouched.
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    const int result = box.exec();
    // Closing a question with the title bar gives its escape button.
    return result == -1 ? decliningButton(buttons, defaultButton) : QMessageBox::StandardButton(result);
}

} // namespace

QMessageBox::StandardButton QtMessageService::show(MessageKind kind, const QString &caption, const QString &text,
                                                   QMessageBox::StandardButtons buttons,
                                                   QMessageBox::StandardButton defaultButton)
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    // qobject_cast yields null both without an application object and with a plain
    // QCoreApplication, so headless programs log instead.
    if (!app)
        return logMessage(kind, caption, text, buttons, defaultButton);
    if (QThread::currentThread() == app->thread())
        return showBox(kind, caption, text, buttons, defaultButton);

    // Messages are posted and the caller gets Ok at once; the lambda captures copies of kind,
    // caption and text, so they outlive this call.
    if (kind != MessageKind::Question) {
        QMetaObject::invokeMethod(
            app, [=] { showBox(kind, caption, text, buttons, defaultButton); }, Qt::QueuedConnection);
        return QMessageBox::Ok;
    }
    QMessageBox::StandardButton answer = QMessageBox::NoButton;
    // BlockingQueuedConnection makes this thread wait until the GUI thread has shown the box and
    // stored its button in answer; it is reached only off the GUI thread, since blocking on one's
    // own thread would never return.
    QMetaObject::invokeMethod(
        app, [=] { return showBox(kind, caption, text, buttons, defaultButton); }, Qt::BlockingQueuedConnection,
        &answer);
    return answer;
}

namespace {

// Guards currentService, as show and the scopes may run on any thread.
QMutex currentMutex;
MessageService *currentService = nullptr;

MessageService &defaultService()
{
    // Created on first use, when no scope has installed a service.
    static QtMessageService service;
    return service;
}

} // namespace

MessageService &messageService()
{
    QMutexLocker lock(&currentMutex);
    return currentService ? *currentService : defaultService();
}

MessageServiceScope::MessageServiceScope(MessageService &service)
{
    QMutexLocker lock(&currentMutex);
    // Saves the previous service so that nested scopes unwind in reverse order.
    m_previous = currentService;
    currentService = &service;
}

MessageServiceScope::~MessageServiceScope()
{
    QMutexLocker lock(&currentMutex);
    currentService = m_previous;
}

ScriptedMessageService::ScriptedMessageService(QMessageBox::StandardButton defaultAnswer)
    : m_defaultAnswer(defaultAnswer)
{
}

void ScriptedMessageService::queueAnswer(QMessageBox::StandardButton answer)
{
    QMutexLocker lock(&m_mutex);
    m_answers.append(answer);
}

void ScriptedMessageService::setDefaultAnswer(QMessageBox::StandardButton answer)
{
    QMutexLocker lock(&m_mutex);
    m_defaultAnswer = answer;
}

int ScriptedMessageService::pendingAnswers() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_answers.size());
}

QList<ScriptedMessageService::Message> ScriptedMessageService::messages() const
{
    QMutexLocker lock(&m_mutex);
    return m_messages;
}

QStringList ScriptedMessageService::texts() const
{
    QMutexLocker lock(&m_mutex);
    QStringList result;
    for (const Message &message : m_messages)
        result.append(message.text);
    return result;
}

// Leaves the default answer unchanged.
void ScriptedMessageService::clear()
{
    QMutexLocker lock(&m_mutex);
    m_messages.clear();
    m_answers.clear();
}

QMessageBox::StandardButton ScriptedMessageService::show(MessageKind kind, const QString &caption,
                                                         const QString &text, QMessageBox::StandardButtons buttons,
                                                         QMessageBox::StandardButton)
{
    // The lock spans recording and answering, so concurrent questions each take a distinct queued
    // answer.
    QMutexLocker lock(&m_mutex);
    m_messages.append({kind, caption, text, buttons});
    // Non-questions are recorded but never consume a queued answer.
    if (kind != MessageKind::Question)
        return QMessageBox::Ok;
    // With Yes queued and default No, the first question gets Yes and every later one No.
    return m_answers.isEmpty() ? m_defaultAnswer : m_answers.takeFirst();
}

} // namespace leaf::ui
