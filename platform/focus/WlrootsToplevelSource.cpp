/*
 * Follows the activated window through a private Wayland connection and reports changes of
 * application. Start connects, binds the manager, lets two roundtrips fill the tracker and then
 * hands the connection to a thread in Run. There the listeners feed the tracker while events are
 * dispatched, and Run takes the resulting change and reports it. The mutex covers the tracker and
 * stopped_, which other threads read through the status methods. Once following has stopped it
 * does not resume: stopped_ keeps the reason.
 */
#include "platform/focus/WlrootsToplevelSource.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>

#include "platform/Trace.h"
#include "platform/focus/protocol/wlr-foreign-toplevel-management-unstable-v1-client.h"

namespace brevak {
namespace {

// Compared with the version the compositor offers in OnGlobal; the lower one is bound.
constexpr uint32_t kManagerVersion = 3;  // the newest this client's listeners cover

// The program behind the socket ("sway"), from its process; empty when it cannot be told.
std::string PeerName(int fd)
{
    // The kernel supplies the process id of the socket's other end, so no Wayland request is
    // needed for the name.
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.pid <= 0)
        return {};
    // If the file cannot be opened, getline leaves the name empty and Start falls back to the
    // socket's name.
    std::ifstream comm("/proc/" + std::to_string(peer.pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return CleanReportedName(name);
}

uint32_t HandleId(zwlr_foreign_toplevel_handle_v1* handle)
{
    // Generated protocol types are opaque wl_proxy objects, which is what makes this cast valid.
    return wl_proxy_get_id(reinterpret_cast<wl_proxy*>(handle));
}

}  // namespace

// Everything the listeners touch. Its address is their user data, so it must stay on the heap at
// one place while ownership moves from Start to the source.
struct WlrootsToplevelSource::Wayland {
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    zwlr_foreign_toplevel_manager_v1* manager = nullptr;
    uint32_t managerName = 0;
    std::map<uint32_t, zwlr_foreign_toplevel_handle_v1*> handles;
    ToplevelTracker tracker;
    std::string compositor;  // its name, or the socket's
    std::string gone;        // set by an event that ends following

    ~Wayland()
    {
        // Proxies belong to the display, so they all go before the disconnect.
        for (const auto& [id, handle] : handles) zwlr_foreign_toplevel_handle_v1_destroy(handle);
        if (manager)
            zwlr_foreign_toplevel_manager_v1_destroy(manager);
        if (registry)
            wl_registry_destroy(registry);
        if (display)
            wl_display_disconnect(display);
    }

    static Wayland* Of(void* data) { return static_cast<Wayland*>(data); }

    static void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
                         uint32_t version)
    {
        Wayland* w = Of(data);
        // Only the first matching global is bound; a second manager would list the same toplevels
        // again.
        if (w->manager || std::strcmp(interface, zwlr_foreign_toplevel_manager_v1_interface.name))
            return;
        w->managerName = name;
        // Asking for more than is offered is a protocol error: an offer of 1 binds 1, an offer of
        // 5 binds 3.
        w->manager = static_cast<zwlr_foreign_toplevel_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_foreign_toplevel_manager_v1_interface,
                             std::min(version, kManagerVersion)));
        zwlr_foreign_toplevel_manager_v1_add_listener(w->manager, &kManagerListener, w);
    }
    static void OnGlobalRemove(void* data, wl_registry*, uint32_t name)
    {
        Wayland* w = Of(data);
        // Only noted here, in the middle of a dispatch; Run sees the text afterwards and ends the
        // loop.
        if (w->manager && name == w->managerName)
            w->gone = "the compositor withdrew the foreign-toplevel protocol";
    }

    static void OnToplevel(void* data, zwlr_foreign_toplevel_manager_v1*,
                           zwlr_foreign_toplevel_handle_v1* handle)
    {
        Wayland* w = Of(data);
        const uint32_t id = HandleId(handle);
        w->handles[id] = handle;
        w->tracker.Added(id);
        // Attached inside the event that announces the handle, before the handle's own events are
        // dispatched; otherwise its first app id and state would be lost.
        zwlr_foreign_toplevel_handle_v1_add_listener(handle, &kHandleListener, w);
    }
    static void OnFinished(void* data, zwlr_foreign_toplevel_manager_v1*)
    {
        Wayland* w = Of(data);
        w->gone = "the compositor ended the foreign-toplevel list";
        // The compositor has destroyed its side; a later stop request would be an error.
        zwlr_foreign_toplevel_manager_v1_destroy(w->manager);
        // Keeps the destructor from destroying the manager a second time.
        w->manager = nullptr;
    }

    static void OnTitle(void*, zwlr_foreign_toplevel_handle_v1*, const char*) {}
    static void OnAppId(void* data, zwlr_foreign_toplevel_handle_v1* handle, const char* appId)
    {
        Of(data)->tracker.AppId(HandleId(handle), appId ? appId : "");
    }
    static void OnOutput(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
    static void OnState(void* data, zwlr_foreign_toplevel_handle_v1* handle, wl_array* states)
    {
        Of(data)->tracker.State(HandleId(handle), states ? states->data : nullptr,
                                states ? states->size : 0);
    }
    static void OnDone(void* data, zwlr_foreign_toplevel_handle_v1* handle)
    {
        Of(data)->tracker.Done(HandleId(handle));
    }
    static void OnClosed(void* data, zwlr_foreign_toplevel_handle_v1* handle)
    {
        Wayland* w = Of(data);
        const uint32_t id = HandleId(handle);
        // The id is read before the proxy is destroyed, and the handle leaves the map so that the
        // destructor does not destroy it again.
        w->tracker.Closed(id);
        w->handles.erase(id);
        zwlr_foreign_toplevel_handle_v1_destroy(handle);
    }
    static void OnParent(void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*)
    {
    }

    static constexpr wl_registry_listener kRegistryListener{&OnGlobal, &OnGlobalRemove};
    static constexpr zwlr_foreign_toplevel_manager_v1_listener kManagerListener{&OnToplevel,
                                                                                &OnFinished};
    // The order must match the protocol's listener struct. OnOutput stands twice, for entering and
    // for leaving an output, as both have the same signature and neither matters here.
    static constexpr zwlr_foreign_toplevel_handle_v1_listener kHandleListener{
        &OnTitle, &OnAppId, &OnOutput, &OnOutput, &OnState, &OnDone, &OnClosed, &OnParent};
};

std::unique_ptr<WlrootsToplevelSource> WlrootsToplevelSource::Start(const std::string& display,
                                                                    ActiveAppCallback report,
                                                                    std::string& why)
{
    const char* env = std::getenv("WAYLAND_DISPLAY");
    const std::string name = display.empty() ? (env ? env : "") : display;
    if (name.empty()) {
        why = "WAYLAND_DISPLAY is not set";
        return nullptr;
    }
    auto w = std::make_unique<Wayland>();
    w->display = wl_display_connect(name.c_str());
    if (!w->display) {
        why = "cannot connect to the Wayland compositor " + name + ": " + std::strerror(errno);
        return nullptr;
    }
    w->registry = wl_display_get_registry(w->display);
    wl_registry_add_listener(w->registry, &Wayland::kRegistryListener, w.get());
    // The globals, then the toplevels the manager lists on binding.
    if (wl_display_roundtrip(w->display) < 0 ||
        (w->manager && wl_display_roundtrip(w->display) < 0)) {
        why = "the Wayland compositor " + name + " closed the connection";
        return nullptr;
    }
    // Known only after the first roundtrip, when the globals have been announced; the second is
    // skipped without a manager.
    if (!w->manager) {
        why = kNoForeignToplevel;
        return nullptr;
    }
    w->compositor = PeerName(wl_display_get_fd(w->display));
    if (w->compositor.empty())
        w->compositor = "the compositor on " + name;
    // What is in front at the start is not a change of focus: the X11 backend reports none
    // either.
    w->tracker.TakeChange();
    // From here the source owns the connection, so the early return below also closes it.
    std::unique_ptr<WlrootsToplevelSource> source(
        new WlrootsToplevelSource(std::move(w), std::move(report)));
    if (!source->watcher_.Valid()) {
        why = std::string("eventfd failed: ") + std::strerror(errno);
        return nullptr;
    }
    // Named, so that a look at the process (top -H, the idle test) tells it from the others.
    source->watcher_.Start([p = source.get()] { p->Run(); }, kWlrootsThreadName);
    return source;
}

WlrootsToplevelSource::WlrootsToplevelSource(std::unique_ptr<Wayland> wayland,
                                             ActiveAppCallback report)
    : w_(std::move(wayland)), report_(std::move(report))
{
}

// Defined here because Wayland is an incomplete type in the header, and unique_ptr needs the full
// type to delete it.
WlrootsToplevelSource::~WlrootsToplevelSource() = default;

bool WlrootsToplevelSource::Following() const
{
    std::lock_guard lock(mutex_);
    return stopped_.empty();
}

std::string WlrootsToplevelSource::Detail() const
{
    std::lock_guard lock(mutex_);
    // The compositor's name is set before the thread starts and not changed afterwards; stopped_
    // is what needs the lock.
    return stopped_.empty() ? w_->compositor : stopped_;
}

std::string WlrootsToplevelSource::State() const
{
    std::lock_guard lock(mutex_);
    if (!stopped_.empty())
        return "stopped following " + w_->compositor + ": " + stopped_;
    return "following " + w_->compositor;
}

std::vector<ActiveApplication> WlrootsToplevelSource::OpenApplications() const
{
    std::lock_guard lock(mutex_);
    // Returns copies, so the caller keeps nothing that the thread may change later.
    return w_->tracker.OpenApplications();
}

void WlrootsToplevelSource::Stopped(const std::string& why)
{
    Trace("wlroots focus: stopped following %s: %s", w_->compositor.c_str(), why.c_str());
    std::lock_guard lock(mutex_);
    // A non-empty text is what turns Following to false, so `why` must not be empty.
    stopped_ = why;
}

// Each pass dispatches queued events, reports, then sleeps until the compositor or the wake event
// has something. After wl_display_prepare_read succeeds, the thread is registered as a reader, and
// every way out has to either read the events or cancel; libwayland would otherwise block other
// readers.
void WlrootsToplevelSource::Run()
{
    wl_display* d = w_->display;
    pollfd fds[2] = {{wl_display_get_fd(d), POLLIN, 0}, {watcher_.WakeFd(), POLLIN, 0}};
    for (;;) {
        std::optional<ActiveApplication> change;
        bool failed = false;
        {
            // Dispatching runs the listeners, which write to the tracker, so the lock spans both
            // the dispatch and TakeChange.
            std::lock_guard lock(mutex_);
            // Events queued by Start's roundtrips or by the last read.
            while (wl_display_prepare_read(d) != 0) {
                // prepare_read refuses while events are still queued; they are dispatched until it
                // succeeds.
                if (wl_display_dispatch_pending(d) < 0) {
                    failed = true;
                    break;
                }
            }
            change = w_->tracker.TakeChange();
        }
        // Called without the lock: a callback that asks this source for State or OpenApplications
        // would otherwise deadlock on the mutex.
        if (change && report_)
            report_(*change);
        // The dispatch failed before a read was prepared, so there is nothing to cancel on this
        // path.
        if (failed)
            return Stopped("the compositor went away");
        // Written by listeners, which run in Start before the thread exists and then on this
        // thread, so no lock is needed. Tested after the report, so a change from the same batch
        // still goes out.
        if (!w_->gone.empty()) {
            wl_display_cancel_read(d);
            return Stopped(w_->gone);
        }
        // EAGAIN only means that the socket's buffer is full; the unsent requests stay queued in
        // the library.
        if (wl_display_flush(d) < 0 && errno != EAGAIN) {
            wl_display_cancel_read(d);
            return Stopped("the compositor went away");
        }
        if (::poll(fds, 2, -1) < 0) {
            wl_display_cancel_read(d);
            if (errno == EINTR)
                continue;
            return Stopped(std::string("poll failed: ") + std::strerror(errno));
        }
        // The source is being destroyed: leave at once, without recording a reason in stopped_.
        if (fds[1].revents) {
            wl_display_cancel_read(d);
            return;
        }
        // A hung-up socket reads as empty, not as an error: without this the loop would spin.
        if (!(fds[0].revents & POLLIN)) {
            wl_display_cancel_read(d);
            return Stopped("the compositor went away");
        }
        // Only moves data from the socket into the queue, and ends the prepared read even on
        // failure. The listeners run at the top of the next pass.
        if (wl_display_read_events(d) < 0)
            return Stopped("the compositor went away");
    }
}

}  // namespace brevak
