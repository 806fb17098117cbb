// The macro manager's keyboard: while a recording runs, every key the window receives becomes a
// key event for the recorder and goes no further; otherwise the keys that would close the window
// or press one of its controls (Enter, Esc, Space, F1, the Windows keys) are kept from it.
#pragma once

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>

#include "macro/MacroRecorder.h"

class QWidget;

namespace brevak {

class KeyboardGrab;

class MacroKeyCapture : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<int64_t()>;
    using Sink = std::function<void(const KeyEvent&)>;

    // Watches the keys of `window` and its children; borrows the window, which outlives it.
    explicit MacroKeyCapture(QWidget* window);
    ~MacroKeyCapture() override;

    // On: keys go to `sink` (set before). Only keys delivered to the window while it is active
    // are seen; nothing is read from input devices. On X11 the keyboard is also grabbed for the
    // window, so the desktop's shortcuts arrive as keys too; without the grab (refused, or
    // another platform) recording still takes what the window receives.
    void SetRecording(bool on);
    bool Grabbed() const;
    bool Recording() const { return recording_; }
    void SetSink(Sink sink) { sink_ = std::move(sink); }
    // Milliseconds of a monotonic clock, stamped on each recorded key (tests set their own).
    void SetClock(Clock clock) { clock_ = std::move(clock); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Ours(QObject* watched) const;

    QPointer<QWidget> window_;
    QPointer<KeyboardGrab> grab_;
    bool recording_ = false;
    Sink sink_;
    Clock clock_;
};

}  // namespace brevak
