#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QObject;

namespace leaf::till {

// The start-up picture with a line of progress text (lblLoadHint).
// Borderless, centred, slightly transparent; a double-click hides it.
class TSplashForm : public QWidget {
    Q_OBJECT
public:
    explicit TSplashForm(QWidget *parent = nullptr);
    void setHint(const QString &text);
    QString hint() const;

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QLabel *m_hint;
};

// The splash of this process: created and shown, destroyed.
void showSplash();
void destroySplash();
TSplashForm *splash();

// Replaces the splash text (with an object: its class name, ": " and the
// hint), repaints at once and sleeps `pauseMs` when above 0. Nothing
// happens when there is no splash.
void splashHint(const QString &hint, int pauseMs = 0, const QObject *object = nullptr);

} // namespace leaf::till
