#pragma once

#include <QWidget>

class QLabel;

namespace leaf::shell {

// The start-up picture with the maker's name and a status line that says
// what the start is doing.
class TSplashForm : public QWidget {
    Q_OBJECT
public:
    explicit TSplashForm(QWidget *parent = nullptr);

    // Replaces the status line (prefixed by the sender's class name and
    // ": " when given), repaints at once and then waits `waitMs`
    // milliseconds while events go on.
    void setStatusText(const QString &text, int waitMs = 0, const QObject *sender = nullptr);
    QString statusText() const;

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QLabel *m_status;
};

// Waits while events go on.
void pause(int ms);

} // namespace leaf::shell
