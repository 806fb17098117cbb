#include "macro/ui/MacroKeyCapture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>
#include <QWindow>

#include "macro/ui/CLBEditorWnd.h"
#include "platform/qt/KeyboardGrab.h"
#include "platform/qt/NativeKeyMap.h"

namespace brevak {
namespace {

bool KeptFromControls(int key)
{
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Space:
        case Qt::Key_F1:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
            return true;
        default:
            return false;
    }
}

}  // namespace

MacroKeyCapture::MacroKeyCapture(QWidget* window) : QObject(window), window_(window)
{
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    clock_ = [timer] { return static_cast<int64_t>(timer->elapsed()); };
    // Key events reach the focused control, not the window; the application's filter sees them
    // first wherever the focus is.
    qApp->installEventFilter(this);
}

MacroKeyCapture::~MacroKeyCapture()
{
    qApp->removeEventFilter(this);
}

void MacroKeyCapture::SetRecording(bool on)
{
    if (on == recording_)
        return;
    recording_ = on;
    if (!on) {
        if (grab_)
            grab_->Release();
        return;
    }
    QWindow* handle = window_ ? window_->windowHandle() : nullptr;
    if (!grab_ && handle)
        grab_ = new KeyboardGrab(handle);
    if (grab_)
        grab_->Grab();
}

bool MacroKeyCapture::Grabbed() const
{
    return grab_ && grab_->IsGrabbed();
}

bool MacroKeyCapture::Ours(QObject* watched) const
{
    if (!window_ || !watched->isWidgetType())
        return false;
    const auto* widget = static_cast<QWidget*>(watched);
    return widget->window() == window_;
}

bool MacroKeyCapture::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    if (!Ours(watched))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (recording_) {
        // A shortcut must not take a key the user is recording.
        if (type == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        if (const std::optional<NativeKey> native = MapKeyEvent(*key); native && sink_)
            sink_(KeyEvent{native->virtualKey, native->extended, native->released, clock_()});
        // Repeats too: a held arrow key must not walk the lists while it is being recorded.
        return true;
    }
    if (type == QEvent::ShortcutOverride || !KeptFromControls(key->key()))
        return false;
    // Names may hold blanks: the in-place editor takes Space as text.
    if (key->key() == Qt::Key_Space && qobject_cast<CLBEditorWnd*>(watched))
        return false;
    return true;
}

}  // namespace brevak
