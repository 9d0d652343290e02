#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

namespace leaf::ui {

// Every modal dialog and file chooser of the programs opens through the
// current dialog service, so that a test can answer it: a scripted handler
// receives the dialog (already built, not yet shown), may fill and press
// its widgets, and returns the result exec() would have returned.
class DialogService {
public:
    virtual ~DialogService() = default;
    // Runs the dialog modally and returns QDialog::Accepted or Rejected.
    virtual int exec(QDialog &dialog) = 0;
    // A file to save to or open; empty when cancelled.
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &directory, const QString &filter) = 0;
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &directory, const QString &filter) = 0;
};

class QtDialogService : public DialogService {
public:
    int exec(QDialog &dialog) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &directory, const QString &filter) override;
    QString openFileName(QWidget *parent, const QString &caption, const QString &directory, const QString &filter) override;
};

DialogService &dialogService();
inline int execDialog(QDialog &dialog) { return dialogService().exec(dialog); }

// Replaces the current dialog service for its lifetime.
class DialogServiceScope {
public:
    explicit DialogServiceScope(DialogService &service);
    ~DialogServiceScope();
    DialogServiceScope(const DialogServiceScope &) = delete;
    DialogServiceScope &operator=(const DialogServiceScope &) = delete;

private:
    DialogService *m_previous;
};

// For tests: each dialog goes to the next handler queued for its class
// name (QObject::metaObject()->className(), or objectName() when set);
// a dialog nobody expects is rejected and recorded.
class ScriptedDialogService : public DialogService {
public:
    using Handler = std::function<int(QDialog &)>;
    void expect(const QString &dialogName, Handler handler);
    void answerFileName(const QString &fileName) { m_fileNames.append(fileName); }
    QStringList unexpected() const { return m_unexpected; }
    QStringList opened() const { return m_opened; }

    int exec(QDialog &dialog) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &directory, const QString &filter) override;
    QString openFileName(QWidget *parent, const QString &caption, const QString &directory, const QString &filter) override;

private:
    QList<QPair<QString, Handler>> m_handlers;
    QStringList m_fileNames;
    QStringList m_unexpected;
    QStringList m_opened;
};

} // namespace leaf::ui
