/*
 * Runs a small Wayland server on a thread of its own, with pretend windows announced through the
 * wlr foreign-toplevel protocol. The public methods hand their work to that thread through
 * Impl::Call, which queues a task, wakes the event loop with an eventfd and waits for the queue to
 * empty. The window and manager lists are therefore changed on the server's thread, the same one
 * that runs libwayland's callbacks. Each window has a handle for each manager that was told of it,
 * and every change is sent to all of them.
 */
#include "FakeCompositor.h"

#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <wayland-server.h>

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

// libwayland encodes posted events by these tables, so the opcodes below must match their order.
extern "C" const wl_interface zwlr_foreign_toplevel_manager_v1_interface;
extern "C" const wl_interface zwlr_foreign_toplevel_handle_v1_interface;

namespace brevak::test {
namespace {

// Opcodes of the protocol, as the client's tables number them.
constexpr uint32_t kManagerToplevel = 0, kManagerFinished = 1, kManagerStop = 0;
constexpr uint32_t kHandleAppId = 1, kHandleState = 4, kHandleDone = 5, kHandleClosed = 6;
constexpr uint32_t kHandleDestroy = 7;
// An entry in the state array, not a bit mask.
constexpr uint32_t kActivated = 2;

}  // namespace

struct FakeCompositor::Impl {
    // Closed windows stay in the list with `open` false, because Open gives out indexes that must
    // not shift.
    struct Toplevel {
        std::string appId;
        bool open = true;
        std::vector<wl_resource*> handles;  // one per bound manager
    };

    std::string dir, socket;
    wl_display* display = nullptr;
    wl_global* global = nullptr;
    std::vector<wl_resource*> managers;
    std::vector<Toplevel> toplevels;
    // Index into `toplevels`, or -1 when no window is active.
    int active = -1;
    int wakeFd = -1;
    std::mutex mutex;
    std::condition_variable done;
    std::deque<std::function<void()>> tasks;
    bool stop = false;
    std::thread thread;

    static int OnHandleRequest(const void*, void* target, uint32_t opcode, const wl_message*,
                               wl_argument*)
    {
        auto* resource = static_cast<wl_resource*>(target);
        if (opcode == kHandleDestroy)
            wl_resource_destroy(resource);
        return 0;
    }
    static int OnManagerRequest(const void*, void* target, uint32_t opcode, const wl_message*,
                                wl_argument*)
    {
        auto* resource = static_cast<wl_resource*>(target);
        if (opcode == kManagerStop) {
            // The event has to go out before the resource is destroyed on the next line, which in
            // turn calls OnManagerGone.
            wl_resource_post_event(resource, kManagerFinished);
            wl_resource_destroy(resource);
        }
        return 0;
    }
    // libwayland calls this on a destroy and also when the client disconnects. Without it Open
    // would later post to a freed resource.
    static void OnManagerGone(wl_resource* resource)
    {
        auto* me = static_cast<Impl*>(wl_resource_get_user_data(resource));
        std::erase(me->managers, resource);
    }
    static void OnHandleGone(wl_resource* resource)
    {
        auto* me = static_cast<Impl*>(wl_resource_get_user_data(resource));
        // The resource doesn't tell which window it belongs to, so all of them are searched.
        for (Toplevel& t : me->toplevels) std::erase(t.handles, resource);
    }

    void SendState(wl_resource* handle, bool activated)
    {
        // Holds one uint32 for an active window and nothing for any other; an empty array is how a
        // client learns that a window lost activation.
        wl_array states;
        wl_array_init(&states);
        if (activated)
            *static_cast<uint32_t*>(wl_array_add(&states, sizeof(uint32_t))) = kActivated;
        wl_resource_post_event(handle, kHandleState, &states);
        wl_array_release(&states);
    }
    void Announce(wl_resource* manager, Toplevel& t, bool activated)
    {
        // Id 0 lets the server pick the id, since this object is created by the server and not by
        // a client's request.
        wl_resource* handle = wl_resource_create(wl_resource_get_client(manager),
                                                 &zwlr_foreign_toplevel_handle_v1_interface,
                                                 wl_resource_get_version(manager), 0);
        wl_resource_set_dispatcher(handle, &OnHandleRequest, nullptr, this, &OnHandleGone);
        t.handles.push_back(handle);
        // Introduces the new handle to the client, so it must come before any event on the handle.
        // The final done tells the client that the batch is complete.
        wl_resource_post_event(manager, kManagerToplevel, handle);
        wl_resource_post_event(handle, kHandleAppId, t.appId.c_str());
        SendState(handle, activated);
        wl_resource_post_event(handle, kHandleDone);
    }
    static void OnBind(wl_client* client, void* data, uint32_t version, uint32_t id)
    {
        auto* me = static_cast<Impl*>(data);
        wl_resource* manager = wl_resource_create(
            client, &zwlr_foreign_toplevel_manager_v1_interface, static_cast<int>(version), id);
        wl_resource_set_dispatcher(manager, &OnManagerRequest, nullptr, me, &OnManagerGone);
        me->managers.push_back(manager);
        // A client that binds late is told of the windows already open; closed ones are left out.
        for (std::size_t i = 0; i < me->toplevels.size(); ++i)
            if (me->toplevels[i].open)
                me->Announce(manager, me->toplevels[i], static_cast<int>(i) == me->active);
    }
    static int OnWake(int fd, uint32_t, void* data)
    {
        auto* me = static_cast<Impl*>(data);
        uint64_t count = 0;
        // Reading resets the eventfd's counter; otherwise it would stay readable and wake the loop
        // again and again.
        if (::read(fd, &count, sizeof count) < 0) {
        }
        std::unique_lock lock(me->mutex);
        while (!me->tasks.empty()) {
            auto task = std::move(me->tasks.front());
            me->tasks.pop_front();
            // Released while the task runs, because the destructor's task takes the same mutex.
            lock.unlock();
            task();
            if (me->display)
                wl_display_flush_clients(me->display);
            lock.lock();
        }
        me->done.notify_all();
        return 0;
    }

    // Runs `task` on the server's thread and waits for it.
    void Call(std::function<void()> task)
    {
        std::unique_lock lock(mutex);
        if (stop)
            return;
        // Must not be called from a task: the server's thread would then wait for itself.
        tasks.push_back(std::move(task));
        const uint64_t one = 1;
        // After a failed setup wakeFd is still -1, so the write fails and Call returns without
        // running the task.
        if (::write(wakeFd, &one, sizeof one) < 0)
            return;
        done.wait(lock, [this] { return tasks.empty(); });
    }
};

FakeCompositor::FakeCompositor(bool offerToplevelManager) : impl_(std::make_unique<Impl>())
{
    Impl& m = *impl_;
    char dir[] = "/tmp/brevak-fake-wayland-XXXXXX";
    if (!::mkdtemp(dir))
        return;
    m.dir = dir;
    m.socket = m.dir + "/wayland-test";
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, m.socket.c_str(), sizeof addr.sun_path - 1);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(fd, 8) != 0) {
        // An empty name is how Socket() shows that the setup failed; no thread is running then.
        m.socket.clear();
        return;
    }
    m.display = wl_display_create();
    // The socket is already listening, so a client can connect as soon as the constructor returns.
    wl_display_add_socket_fd(m.display, fd);
    // Without the global the server looks like a compositor that lacks the protocol.
    if (offerToplevelManager)
        m.global = wl_global_create(m.display, &zwlr_foreign_toplevel_manager_v1_interface, 3, &m,
                                    &Impl::OnBind);
    m.wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    wl_event_loop* loop = wl_display_get_event_loop(m.display);
    wl_event_loop_add_fd(loop, m.wakeFd, WL_EVENT_READABLE, &Impl::OnWake, &m);
    m.thread = std::thread([&m, loop] {
        for (;;) {
            {
                std::lock_guard lock(m.mutex);
                if (m.stop)
                    return;
            }
            wl_display_flush_clients(m.display);
            // No timeout: the thread sleeps until a client or wakeFd has something for it.
            wl_event_loop_dispatch(loop, -1);
        }
    });
}

FakeCompositor::~FakeCompositor()
{
    Impl& m = *impl_;
    if (m.thread.joinable()) {
        // Set through Call because the thread may be asleep in dispatch and has to be woken to see
        // the flag.
        m.Call([&m] {
            std::lock_guard lock(m.mutex);
            m.stop = true;
        });
        // The display may be destroyed from this thread only after the server's thread has ended.
        m.thread.join();
    }
    if (m.display)
        wl_display_destroy(m.display);
    if (m.wakeFd >= 0)
        ::close(m.wakeFd);
    // The socket file goes first, as rmdir removes only an empty folder.
    if (!m.socket.empty())
        ::unlink(m.socket.c_str());
    if (!m.dir.empty())
        ::rmdir(m.dir.c_str());
}

std::string FakeCompositor::Socket() const
{
    return impl_->socket;
}

int FakeCompositor::Open(const std::string& appId)
{
    Impl& m = *impl_;
    int index = -1;
    // `index` can be captured by reference because Call waits. It stays -1 if the task never ran;
    // otherwise it is the number that Activate and Close take.
    m.Call([&] {
        m.toplevels.push_back({appId, true, {}});
        index = static_cast<int>(m.toplevels.size()) - 1;
        for (wl_resource* manager : m.managers) m.Announce(manager, m.toplevels.back(), false);
    });
    return index;
}

void FakeCompositor::Activate(int toplevel)
{
    Impl& m = *impl_;
    m.Call([&] {
        // The old window is switched off first, so a client never sees two active ones. With 0
        // active, Activate(1) sends 0 an empty state and done, then 1 its activated state and
        // done.
        if (m.active >= 0)
            for (wl_resource* h : m.toplevels[m.active].handles) {
                m.SendState(h, false);
                wl_resource_post_event(h, kHandleDone);
            }
        m.active = toplevel;
        for (wl_resource* h : m.toplevels[toplevel].handles) {
            m.SendState(h, true);
            wl_resource_post_event(h, kHandleDone);
        }
    });
}

void FakeCompositor::Close(int toplevel)
{
    Impl& m = *impl_;
    m.Call([&] {
        Impl::Toplevel& t = m.toplevels[toplevel];
        t.open = false;
        // The handles stay until the client destroys them or disconnects.
        for (wl_resource* h : t.handles) wl_resource_post_event(h, kHandleClosed);
        if (m.active == toplevel)
            m.active = -1;
    });
}

void FakeCompositor::WithdrawGlobal()
{
    Impl& m = *impl_;
    m.Call([&] {
        if (m.global)
            wl_global_remove(m.global);
    });
}

void FakeCompositor::GoAway()
{
    Impl& m = *impl_;
    // Disconnects all clients. Their resources are destroyed with them, which empties the manager
    // and handle lists, while the socket goes on listening.
    m.Call([&] { wl_display_destroy_clients(m.display); });
}

}  // namespace brevak::test
