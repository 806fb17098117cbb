/*
 * Ends a polling thread through an eventfd: the destructor makes it readable, then joins.
 */
#include "platform/focus/WatcherThread.h"

#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/Trace.h"

namespace brevak {

WatcherThread::WatcherThread() : wakeFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

WatcherThread::~WatcherThread()
{
    // Not joinable when Start was never called; there is then nothing to wake.
    if (thread_.joinable()) {
        // An eventfd takes writes of eight bytes, hence the 64-bit type.
        const uint64_t one = 1;
        if (::write(wakeFd_, &one, sizeof one) != sizeof one)
            Trace("Focus backend: cannot wake the watcher: %s", std::strerror(errno));
        thread_.join();
    }
    if (wakeFd_ >= 0)
        ::close(wakeFd_);
}

void WatcherThread::Start(std::function<void()> run, const char* name)
{
    thread_ = std::thread(std::move(run));
    // A longer name is refused by the call and the thread keeps its old one.
    if (name)
        pthread_setname_np(thread_.native_handle(), name);
}

}  // namespace brevak
