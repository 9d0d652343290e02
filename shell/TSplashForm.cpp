/*
 * Shows a fixed-size, almost opaque frameless splash centered on the screen with the software
 * name, a notice line and a status line. setStatusText() updates the line, paints it at once and
 * waits through pause(), which runs a nested event loop so the window and other events stay live
 * during the wait.
 */
#include "TSplashForm.h"

#include "common/Strconst.h"

#include <QEventLoop>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace leaf::shell {

TSplashForm::TSplashForm(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("SplashForm"));
    // 240 of 255 gives an opacity of about 0.94.
    setWindowOpacity(240.0 / 255.0);
    setFixedSize(480, 280);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0x2e, 0x5e, 0x3a));
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);

    auto *name = new QLabel(common::SSoftName, this);
    QFont big = name->font();
    big.setPointSize(20);
    big.setBold(true);
    name->setFont(big);
    name->setAlignment(Qt::AlignCenter);
    auto *notice = new QLabel(QStringLiteral("Leafhall · ") + common::SUrl, this);
    notice->setAlignment(Qt::AlignCenter);
    m_status = new QLabel(QStringLiteral("正在连接数据库……"), this);
    m_status->setObjectName(QStringLiteral("lblStatus"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->addStretch(2);
    layout->addWidget(name);
    layout->addWidget(notice);
    layout->addStretch(3);
    layout->addWidget(m_status);

    // Centered on the usable area of its screen, excluding panels such as a taskbar.
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void TSplashForm::setStatusText(const QString &text, int waitMs, const QObject *sender)
{
    QString line = text;
    if (sender)
        line = QString::fromLatin1(sender->metaObject()->className()) + QStringLiteral(": ") + text;
    m_status->setText(line);
    // Paints now instead of at the next event-loop pass, so the text is visible before the wait
    // and before any blocking work that follows.
    m_status->repaint();
    pause(waitMs);
}

QString TSplashForm::statusText() const
{
    return m_status->text();
}

void TSplashForm::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double-click hides the splash but keeps it alive; later status texts still update it.
    hide();
    event->accept();
}

void pause(int ms)
{
    // Zero or a negative time returns at once without processing events.
    if (ms <= 0)
        return;
    QEventLoop loop;
    // The timer is bound to the local loop, so it quits exactly this loop.
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace leaf::shell
