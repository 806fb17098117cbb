// Takes the whole keyboard for one window while that window is on screen and active, so that
// desktop shortcuts (Alt+Tab, Super, Print) reach a key-capture or recording window as plain key
// events. X11 only; elsewhere the window keeps the keys delivered to it and nothing more.
#pragma once

#include <QObject>
#include <QPointer>

class QWindow;

namespace brevak {

class KeyboardGrab : public QObject {
    Q_OBJECT
public:
    // Borrows `window` (a top-level widget's windowHandle(), once it is shown); nothing is
    // grabbed until Grab().
    explicit KeyboardGrab(QWindow* window);
    ~KeyboardGrab() override;  // releases
    KeyboardGrab(const KeyboardGrab&) = delete;
    KeyboardGrab& operator=(const KeyboardGrab&) = delete;

    // Grabs the keyboard for the window. Refused (false, with a trace line) when the window is
    // not visible and active, when the platform is not X11, or when the server says no (another
    // client holds a grab). Keys then arrive at the window as ordinary key events.
    bool Grab();
    // Gives the keyboard back; also done on the window's deactivation, hide and destruction.
    // The X server drops the grab by itself when the program dies.
    void Release();
    bool IsGrabbed() const { return grabbed_; }

signals:
    // The grab ended without Release() being called (deactivation, hide, destruction).
    void lost();

private:
    void EndOnLoss();
    void ReleaseQuietly();

    QPointer<QWindow> window_;
    bool grabbed_ = false;
};

}  // namespace brevak
