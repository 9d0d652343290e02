/*
 * Keeps one splash window per process behind a guarded pointer. showSplash creates it on the first
 * call and shows it, and splashHint rewrites its hint label and repaints it at once. destroySplash
 * deletes it, after which the pointer reads null, so splash() and splashHint find no splash. The
 * picture is painted in code when the form is built.
 */
#include "Splash.h"

#include "common/Strconst.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>

namespace leaf::till {

namespace {

// QPointer turns null by itself once the form is deleted, so every function below tests it instead
// of keeping a separate flag.
QPointer<TSplashForm> current;

// A plain drawn picture: no picture files ship with the till.
QPixmap splashPicture()
{
    QPixmap picture(420, 220);
    QPainter p(&picture);
    QLinearGradient g(0, 0, 0, picture.height());
    g.setColorAt(0, QColor(60, 110, 60));
    g.setColorAt(1, QColor(20, 55, 25));
    p.fillRect(picture.rect(), g);
    p.setPen(QColor(240, 235, 200));
    QFont f = p.font();
    f.setPointSize(18);
    f.setBold(true);
    p.setFont(f);
    p.drawText(picture.rect().adjusted(0, 40, 0, -90), Qt::AlignCenter, common::SSoftName);
    f.setPointSize(12);
    f.setBold(false);
    p.setFont(f);
    p.drawText(picture.rect().adjusted(0, 100, 0, -50), Qt::AlignCenter, QStringLiteral("前台收银"));
    return picture;
}

} // namespace

TSplashForm::TSplashForm(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("TSplashForm"));
    // 240 of 255: nearly opaque.
    setWindowOpacity(240.0 / 255.0);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *picture = new QLabel(this);
    picture->setPixmap(splashPicture());
    layout->addWidget(picture);
    m_hint = new QLabel(QStringLiteral("正在连接数据库……"), this);
    m_hint->setObjectName(QStringLiteral("lblLoadHint"));
    m_hint->setContentsMargins(8, 4, 8, 6);
    layout->addWidget(m_hint);
    adjustSize();
    // Centres the form using the size adjustSize has just set; without a primary screen the
    // position is left unchanged.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TSplashForm::setHint(const QString &text)
{
    m_hint->setText(text);
    // repaint rather than update, so the new hint is drawn at once even while the caller keeps the
    // event loop busy or sleeps right after, as splashHint may.
    repaint();
}

QString TSplashForm::hint() const
{
    return m_hint->text();
}

void TSplashForm::mouseDoubleClickEvent(QMouseEvent *)
{
    // Only hides it: current still points at the form, so a later showSplash shows the same form
    // again.
    hide();
}

void showSplash()
{
    if (!current)
        current = new TSplashForm;
    current->show();
    current->repaint();
}

void destroySplash()
{
    // Deleting a null pointer does nothing, so calling this twice, or before showSplash, has no
    // effect.
    delete current.data();
}

TSplashForm *splash()
{
    return current.data();
}

void splashHint(const QString &hint, int pauseMs, const QObject *object)
{
    if (!current)
        return;
    // Example: hint "loading" with an object of class TdmCon shows "TdmCon: loading".
    current->setHint(object ? QString::fromLatin1(object->metaObject()->className()) + QStringLiteral(": ") + hint : hint);
    // The sleep blocks the calling thread; setHint has already drawn the text, so it stays visible
    // during the pause.
    if (pauseMs > 0)
        QThread::msleep(pauseMs);
}

} // namespace leaf::till
