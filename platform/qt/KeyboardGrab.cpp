/*
 * Holds an X11 keyboard grab for one window and gives it back as soon as the window stops being
 * active or visible. Grab() checks the window, asks the X server and waits for its answer;
 * grabbed_ records success and makes repeated calls harmless. Release() and the destructor end the
 * grab silently, while the window's own changes go through EndOnLoss(), which also emits lost().
 */
#include "platform/qt/KeyboardGrab.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>

#include "platform/Trace.h"

namespace brevak {

namespace {

xcb_connection_t* X11Connection()
{
    // Null without an application object or on another platform such as Wayland, which callers
    // take as having no grab to make or undo.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

}  // namespace

KeyboardGrab::KeyboardGrab(QWindow* window) : QObject(window), window_(window)
{
    if (!window_)
        return;
    connect(window_, &QWindow::activeChanged, this, [this] {
        if (!window_->isActive())
            EndOnLoss();
    });
    connect(window_, &QWindow::visibleChanged, this, [this](bool visible) {
        if (!visible)
            EndOnLoss();
    });
}

KeyboardGrab::~KeyboardGrab()
{
    ReleaseQuietly();
}

bool KeyboardGrab::Grab()
{
    if (grabbed_)
        return true;
    // window_ is a QPointer, so it reads as null once the window is destroyed.
    if (!window_ || !window_->isVisible() || !window_->isActive()) {
        Trace("Keyboard grab refused: the window is not on screen and active");
        return false;
    }
    xcb_connection_t* connection = X11Connection();
    if (!connection) {
        Trace("Keyboard grab unavailable on platform %s",
              qPrintable(QGuiApplication::platformName()));
        return false;
    }
    const auto window = static_cast<xcb_window_t>(window_->winId());
    // owner_events: keys for our own other windows go to them as usual; the rest come to `window`.
    xcb_grab_keyboard_cookie_t cookie = xcb_grab_keyboard(connection, 1, window, XCB_CURRENT_TIME,
                                                          XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    xcb_generic_error_t* error = nullptr;
    xcb_grab_keyboard_reply_t* reply = xcb_grab_keyboard_reply(connection, cookie, &error);
    // A request that failed outright has no reply; -1 differs from each status the server can send
    // and so counts as a refusal.
    const int status = reply ? reply->status : -1;
    // xcb hands over reply and error as malloc'd memory; free() accepts whichever is null.
    std::free(reply);
    std::free(error);
    if (status != XCB_GRAB_STATUS_SUCCESS) {
        Trace("Keyboard grab refused by the X server (status %d)", status);
        return false;
    }
    grabbed_ = true;
    return true;
}

void KeyboardGrab::Release()
{
    ReleaseQuietly();
}

void KeyboardGrab::ReleaseQuietly()
{
    if (!grabbed_)
        return;
    grabbed_ = false;
    if (xcb_connection_t* connection = X11Connection()) {
        xcb_ungrab_keyboard(connection, XCB_CURRENT_TIME);
        // xcb only queues the request; without the flush the keyboard could stay grabbed until
        // something else is sent.
        xcb_flush(connection);
    }
}

void KeyboardGrab::EndOnLoss()
{
    if (!grabbed_)
        return;
    // Released before the signal, so a slot sees IsGrabbed() false and may call Grab() again.
    ReleaseQuietly();
    emit lost();
}

}  // namespace brevak
