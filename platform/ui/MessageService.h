#pragma once

#include <QList>
#include <QMessageBox>
#include <QMutex>
#include <QString>
#include <QStringList>

namespace leaf::ui {

enum class MessageKind { Information, Error, Warning, Question };

QString messageKindName(MessageKind kind);

// Every message box and question of the programs goes through the current
// message service, so that tests can replace the screen with a script.
class MessageService {
public:
    virtual ~MessageService() = default;

    void info(const QString &caption, const QString &text);
    void error(const QString &caption, const QString &text);
    void warning(const QString &caption, const QString &text);
    // Returns the button pressed.
    QMessageBox::StandardButton question(const QString &caption, const QString &text,
                                         QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
                                         QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

protected:
    // Shows one message; for the other kinds than Question `buttons` is Ok
    // and the result is ignored.
    virtual QMessageBox::StandardButton show(MessageKind kind, const QString &caption, const QString &text,
                                             QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton) = 0;
};

// The button that declines a question nobody can answer: No, else Cancel,
// else the default button.
QMessageBox::StandardButton decliningButton(QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton);

// Writes each message to the log; questions are declined.
class LogMessageService : public MessageService {
protected:
    QMessageBox::StandardButton show(MessageKind kind, const QString &caption, const QString &text,
                                     QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton defaultButton) override;
};

// Modal message boxes over the active window. Without a QApplication (a
// headless program) it logs instead. Called from another thread it hands
// the box to the GUI thread: messages are queued and the call returns at
// once; questions wait for the answer.
class QtMessageService : public MessageService {
protected:
    QMessageBox::StandardButton show(MessageKind kind, const QString &caption, const QString &text,
                                     QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton defaultButton) override;
};

// The current service of the process; the Qt one unless a scope replaced it.
MessageService &messageService();

// Makes `service` current for its lifetime and restores the previous one.
class MessageServiceScope {
public:
    explicit MessageServiceScope(MessageService &service);
    ~MessageServiceScope();
    MessageServiceScope(const MessageServiceScope &) = delete;
    MessageServiceScope &operator=(const MessageServiceScope &) = delete;

private:
    MessageService *m_previous;
};

// For tests: records every message and answers questions from a queue,
// then with the default answer.
class ScriptedMessageService : public MessageService {
public:
    struct Message {
        MessageKind kind;
        QString caption;
        QString text;
        QMessageBox::StandardButtons buttons;
    };

    explicit ScriptedMessageService(QMessageBox::StandardButton defaultAnswer = QMessageBox::No);

    void queueAnswer(QMessageBox::StandardButton answer);
    void setDefaultAnswer(QMessageBox::StandardButton answer);
    int pendingAnswers() const;

    QList<Message> messages() const;
    QStringList texts() const;
    void clear();

protected:
    QMessageBox::StandardButton show(MessageKind kind, const QString &caption, const QString &text,
                                     QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton defaultButton) override;

private:
    mutable QMutex m_mutex;
    QList<Message> m_messages;
    QList<QMessageBox::StandardButton> m_answers;
    QMessageBox::StandardButton m_defaultAnswer;
};

} // namespace leaf::ui
