/*
 * Follows the root window's active-window property and reports the application behind it. Start
 * connects, interns the atoms, subscribes to property changes on the root and starts the thread;
 * Run then drains events, and for a matching change asks Current, which reads the window id and
 * hands it to WindowApplication. The window active at the start is not reported, since only a
 * change event triggers a report. OpenApplications works apart from this, on a short-lived
 * connection.
 */
#include "platform/focus/X11ActiveWindow.h"

#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/Trace.h"

namespace brevak {
namespace {

xcb_atom_t InternAtom(xcb_connection_t* c, const char* name)
{
    // The 0 has the server create the atom if it does not exist yet, so the name need not have
    // been used by a window manager before.
    const auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// A property's bytes; empty when the window or the property is missing.
std::string Property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                     uint32_t maxWords)
{
    // The limit counts 32-bit words, not bytes: 256 words allow up to 1024 bytes.
    const auto cookie = xcb_get_property(c, 0, window, property, type, 0, maxWords);
    // A window that went away in between answers with an error, which the reply drops.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    std::string out;
    // A missing property answers with type None and one of another type with its actual type, both
    // without a value; either way the result is empty.
    if (reply && reply->type == type) {
        const auto* data = static_cast<const char*>(xcb_get_property_value(reply));
        // The length is in bytes already.
        out.assign(data, static_cast<std::size_t>(xcb_get_property_value_length(reply)));
    }
    std::free(reply);
    return out;
}

// The application of `window`: WM_CLASS (the class first) and _NET_WM_PID.
ActiveApplication WindowApplication(xcb_connection_t* c, xcb_window_t window, xcb_atom_t wmPid)
{
    ActiveApplication app;
    // WM_CLASS holds the instance and the class, each ended by a NUL.
    const std::string wmClass = Property(c, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 256);
    std::size_t start = 0;
    // For "Navigator\0firefox\0" the first part is 0 to 9 and the next starts at 10 and ends at
    // 17; start then becomes 18, the size, and the loop ends. The swap below puts "firefox" first.
    while (start < wmClass.size() && app.names.size() < 2) {
        std::size_t end = wmClass.find('\0', start);
        // No closing NUL, as when the value was cut at the limit: the rest counts as the last
        // part.
        if (end == std::string::npos)
            end = wmClass.size();
        // An empty part is skipped, so an empty instance leaves the class as the sole name, with
        // no swap.
        if (end > start)
            app.names.push_back(CleanReportedName(wmClass.substr(start, end - start)));
        start = end + 1;
    }
    // The class first: it is what users know an application by ("Firefox", "Steam").
    if (app.names.size() == 2)
        std::swap(app.names[0], app.names[1]);
    const std::string pid = Property(c, window, wmPid, XCB_ATOM_CARDINAL, 1);
    // Any other size, including the empty result for a window without the property, leaves app.pid
    // as it was initialised.
    if (pid.size() == sizeof(uint32_t)) {
        uint32_t p = 0;
        std::memcpy(&p, pid.data(), sizeof p);
        // The property is set by the client and unsigned; what does not fit a positive int becomes
        // 0.
        app.pid = p <= 0x7fffffffu ? static_cast<int>(p) : 0;
    }
    return app;
}

}  // namespace

// The connection with the atoms and root looked up on it; deleting it disconnects, also on Start's
// early returns.
struct X11ActiveWindow::Connection {
    xcb_connection_t* c = nullptr;
    xcb_window_t root = 0;
    xcb_atom_t activeWindow = XCB_ATOM_NONE;
    xcb_atom_t wmPid = XCB_ATOM_NONE;
    std::string name;

    ~Connection()
    {
        if (c)
            xcb_disconnect(c);
    }
};

std::unique_ptr<X11ActiveWindow> X11ActiveWindow::Start(const std::string& display,
                                                        ActiveAppCallback report, std::string& why)
{
    auto conn = std::make_unique<Connection>();
    conn->c = xcb_connect(display.empty() ? nullptr : display.c_str(), nullptr);
    // xcb_connect reports failure through an object in an error state, which still has to be
    // disconnected; the destructor does that.
    if (!conn->c || xcb_connection_has_error(conn->c)) {
        why = "cannot connect to the X server" + (display.empty() ? "" : " " + display);
        return nullptr;
    }
    conn->name = display.empty() ? (std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "") : display;
    // The root of the first screen the server lists.
    conn->root = xcb_setup_roots_iterator(xcb_get_setup(conn->c)).data->root;
    conn->activeWindow = InternAtom(conn->c, "_NET_ACTIVE_WINDOW");
    conn->wmPid = InternAtom(conn->c, "_NET_WM_PID");
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(conn->c, conn->root, XCB_CW_EVENT_MASK, &mask);
    // Requests are buffered on the client side; without the flush the subscription could sit there
    // while the thread sleeps in poll.
    xcb_flush(conn->c);
    std::unique_ptr<X11ActiveWindow> w(new X11ActiveWindow(std::move(conn), std::move(report)));
    if (!w->watcher_.Valid()) {
        why = std::string("eventfd failed: ") + std::strerror(errno);
        return nullptr;
    }
    w->watcher_.Start([p = w.get()] { p->Run(); });
    return w;
}

X11ActiveWindow::X11ActiveWindow(std::unique_ptr<Connection> connection, ActiveAppCallback report)
    : c_(std::move(connection)), report_(std::move(report))
{
}

// Defined here, where Connection is a complete type that unique_ptr can delete.
X11ActiveWindow::~X11ActiveWindow() = default;

std::string X11ActiveWindow::Detail() const
{
    return c_->name;
}

std::string X11ActiveWindow::State() const
{
    return "following the active window on X display " + c_->name;
}

// Runs on the watching thread and waits for the server's replies. The window may close between the
// two queries; its properties then read as empty and so does the result's name list.
ActiveApplication X11ActiveWindow::Current()
{
    ActiveApplication app;
    const std::string active = Property(c_->c, c_->root, c_->activeWindow, XCB_ATOM_WINDOW, 1);
    xcb_window_t window = 0;
    if (active.size() == sizeof window)
        std::memcpy(&window, active.data(), sizeof window);
    if (window == 0)
        return app;  // the desktop, or no window at all
    return WindowApplication(c_->c, window, c_->wmPid);
}

std::vector<ActiveApplication> X11ActiveWindow::OpenApplications() const
{
    std::vector<ActiveApplication> apps;
    // A connection of its own: waiting for replies on the shared one could pull events off the
    // socket while the watching thread sleeps in poll, which would then not wake for them.
    xcb_connection_t* c = xcb_connect(c_->name.empty() ? nullptr : c_->name.c_str(), nullptr);
    if (!c || xcb_connection_has_error(c)) {
        if (c)
            xcb_disconnect(c);
        return apps;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t wmPid = InternAtom(c, "_NET_WM_PID");
    // A window id is one word, so this caps the list at 256 windows; later ones are left out.
    constexpr uint32_t kMostWindows = 256;
    const std::string list =
        Property(c, root, InternAtom(c, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, kMostWindows);
    for (std::size_t at = 0; at + sizeof(xcb_window_t) <= list.size();
         at += sizeof(xcb_window_t)) {
        xcb_window_t window = 0;
        std::memcpy(&window, list.data() + at, sizeof window);
        // Windows that yield no name are skipped. Two windows of one application give two entries,
        // as nothing is merged here.
        if (ActiveApplication app = WindowApplication(c, window, wmPid); !app.names.empty())
            apps.push_back(std::move(app));
    }
    xcb_disconnect(c);
    return apps;
}

void X11ActiveWindow::Run()
{
    pollfd fds[2] = {{xcb_get_file_descriptor(c_->c), POLLIN, 0}, {watcher_.WakeFd(), POLLIN, 0}};
    for (;;) {
        // Events already read off the socket by a reply wait never wake poll: drain first.
        bool changed = false;
        while (xcb_generic_event_t* e = xcb_poll_for_event(c_->c)) {
            // The top bit marks events sent by another client: 0x9c and 0x1c both mean a property
            // change once it is masked off.
            if ((e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
                const auto* p = reinterpret_cast<xcb_property_notify_event_t*>(e);
                // Other root properties change as well; only the active-window one counts.
                changed |= p->window == c_->root && p->atom == c_->activeWindow;
            }
            std::free(e);
        }
        // Several changes drained in one pass lead to a single report, of the window active by
        // now.
        if (changed)
            report_(Current());
        // Tested after the drain because xcb_poll_for_event returns null both for an empty queue
        // and for a lost connection.
        if (xcb_connection_has_error(c_->c)) {
            Trace("X11 focus: the connection to the X server was lost");
            return;
        }
        if (changed)
            continue;  // Current() may have queued further events
        if (::poll(fds, 2, -1) < 0 && errno != EINTR)
            return;
        // Wakes caused by the X socket fall through to the drain at the top.
        if (fds[1].revents)
            return;
    }
}

}  // namespace brevak
