#include "skin/WindowDrag.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace brevak {

WindowDrag::WindowDrag(QWidget* window) : QObject(window), window_(window)
{
    window_->installEventFilter(this);
}

void WindowDrag::Press(const QMouseEvent& event)
{
    Cancel();
    // The press may have run a modal box: its release went there, and the button is up now.
    if (event.button() != Qt::LeftButton || !window_->isVisible() ||
        !(QGuiApplication::mouseButtons() & Qt::LeftButton))
        return;
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window_)
        return;
    armed_ = true;
    pressGlobal_ = event.globalPosition().toPoint();
    startTopLeft_ = window_->frameGeometry().topLeft();
}

void WindowDrag::Cancel()
{
    armed_ = false;
    moving_ = false;
}

bool WindowDrag::OnMove(const QMouseEvent& event)
{
    if (!armed_)
        return false;
    if (!(event.buttons() & Qt::LeftButton)) {
        // The release went elsewhere: nothing may follow the pointer now.
        Cancel();
        return false;
    }
    const QPoint delta = event.globalPosition().toPoint() - pressGlobal_;
    if (!moving_) {
        if (delta.manhattanLength() < QApplication::startDragDistance())
            return true;
        moving_ = true;
        // Only the compositor may move a window on Wayland; it ends the move on release itself.
        if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
            Cancel();
            if (QWindow* handle = window_->windowHandle())
                handle->startSystemMove();
            return true;
        }
    }
    window_->move(startTopLeft_ + delta);
    return true;
}

bool WindowDrag::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != window_)
        return false;
    switch (event->type()) {
        case QEvent::MouseMove:
            return OnMove(*static_cast<QMouseEvent*>(event));
        case QEvent::MouseButtonRelease:
        case QEvent::WindowDeactivate:
        case QEvent::Hide:
        case QEvent::UngrabMouse:
        case QEvent::WindowBlocked:
            Cancel();
            break;
        default:
            break;
    }
    return false;
}

}  // namespace brevak
