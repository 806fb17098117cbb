#include "app/HiddenWindowRelease.h"

#include <QApplication>
#include <QEvent>
#include <QPixmapCache>
#include <QTimer>
#include <QWidget>

#include "platform/HeapTrim.h"
#include "platform/Trace.h"
#include "skin/SkinImages.h"

namespace brevak {

HiddenWindowRelease::HiddenWindowRelease(QWidget& window, SkinImages& skins,
                                         std::function<void()> dropNativeWindow)
    : QObject(&window),
      window_(window),
      skins_(skins),
      dropNativeWindow_(std::move(dropNativeWindow))
{
    window_.installEventFilter(this);
}

bool HiddenWindowRelease::OutOfSight() const
{
    return !window_.isVisible() || window_.isMinimized();
}

void HiddenWindowRelease::Release()
{
    releaseQueued_ = false;
    if (!OutOfSight())
        return;
    // Dialogs closed with the window are deleted later: they go first, so their pictures can.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    skins_.ReleaseDecoded();
    QPixmapCache::clear();
    // A hidden window still holds a window-sized buffer with the X server; a minimised one
    // keeps it, as its taskbar entry belongs to that native window.
    if (!window_.isVisible() && window_.testAttribute(Qt::WA_WState_Created) && dropNativeWindow_)
        dropNativeWindow_();
    ReturnFreeHeapToSystem();
    ++releases_;
    Trace("Hidden window released; %lld widgets remain",
          static_cast<long long>(QApplication::allWidgets().size()));
    emit released();
}

void HiddenWindowRelease::ScheduleRelease()
{
    if (releaseQueued_)
        return;
    releaseQueued_ = true;
    // After the hide has run to its end (the profile list closes on it, for one).
    QTimer::singleShot(0, this, &HiddenWindowRelease::Release);
}

void HiddenWindowRelease::RestoreRequested(const QStringList& pictures)
{
    if (window_.isVisible() && !window_.isMinimized())
        return;
    restoreClock_.start();
    skins_.BeginFirstFrame(pictures);
}

bool HiddenWindowRelease::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &window_)
        return false;
    switch (event->type()) {
        case QEvent::Hide:
            restoreClock_.invalidate();
            awaitingFrame_ = false;
            ScheduleRelease();
            break;
        case QEvent::WindowStateChange:
            if (window_.isMinimized())
                ScheduleRelease();
            break;
        case QEvent::Show:
            awaitingFrame_ = restoreClock_.isValid();
            break;
        case QEvent::Paint:
            if (awaitingFrame_) {
                awaitingFrame_ = false;
                // The children paint and the frame is flushed before the queue runs again.
                QTimer::singleShot(0, this, [this] {
                    skins_.EndFirstFrame();
                    if (!restoreClock_.isValid())
                        return;
                    lastRestoreMs_ = restoreClock_.elapsed();
                    restoreClock_.invalidate();
                    Trace("Restore: first frame painted after %lld ms",
                          static_cast<long long>(*lastRestoreMs_));
                });
            }
            break;
        default:
            break;
    }
    return false;
}

}  // namespace brevak
