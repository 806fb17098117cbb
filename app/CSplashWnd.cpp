/*
 * Shows a frameless picture on top of other windows as a modal dialog that closes itself when its
 * time is up. exec() centres the window, clears timeUp_ and starts the timer; timerEvent() sets
 * timeUp_ and calls reject(), which ends the modal loop. Until then that one flag makes reject(),
 * accept() and closeEvent() drop each request to close.
 */
#include "app/CSplashWnd.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace brevak {

CDlgSplash::CDlgSplash(SkinBitmap picture, int durationMs, QWidget* parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      picture_(std::move(picture)),
      durationMs_(durationMs)
{
    // With these two attributes Qt clears no background first, so paintEvent has to cover the
    // whole window itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFixedSize(kWidth, kHeight);
}

int CDlgSplash::exec()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    timeUp_ = false;
    // A coarse timer may fire 5% early; the picture stays its full time.
    timer_.start(durationMs_, Qt::PreciseTimer, this);
    return QDialog::exec();
}

// Only the timer ends the splash: Escape, Alt+F4 and clicks must not.
void CDlgSplash::reject()
{
    if (timeUp_)
        QDialog::reject();
}

void CDlgSplash::accept()
{
    if (timeUp_)
        QDialog::accept();
}

void CDlgSplash::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != timer_.timerId())
        return QDialog::timerEvent(event);
    timer_.stop();
    // The flag must be set before reject(), which otherwise does nothing; with the timer already
    // stopped, the splash would then stay open.
    timeUp_ = true;
    reject();
}

void CDlgSplash::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    if (picture_.isNull()) {
        p.fillRect(rect(), Qt::black);
        return;
    }
    DrawBitmapPart(p, QRect(0, 0, kWidth, kHeight), picture_, QRect(0, 0, kWidth, kHeight));
}

void CDlgSplash::keyPressEvent(QKeyEvent* event)
{
    // Accepted without calling QDialog, whose own handler would act on Escape and Enter.
    event->accept();
}

void CDlgSplash::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void CDlgSplash::closeEvent(QCloseEvent* event)
{
    if (timeUp_) {
        event->accept();
    } else {
        event->ignore();
    }
}

}  // namespace brevak
