// Kills a process with SIGKILL at its n-th file event in a folder (a file created, moved into
// place or removed, as inotify reports them) or after a delay, whichever comes first: kills
// timed on the program's own writes land inside its saves.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QString>
#include <atomic>
#include <thread>

namespace brevak::e2e {

class FileEventKiller {
public:
    explicit FileEventKiller(const QString& folder)
    {
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0 && ::inotify_add_watch(fd_, folder.toLocal8Bit().constData(),
                                            IN_CREATE | IN_MOVED_TO | IN_DELETE) < 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~FileEventKiller()
    {
        Disarm();
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileEventKiller(const FileEventKiller&) = delete;
    FileEventKiller& operator=(const FileEventKiller&) = delete;

    bool Usable() const { return fd_ >= 0; }

    // From now on: kills `pid` at the `events`-th file event (0: none counts) or after
    // `delayMs` (0: no limit).
    void Arm(pid_t pid, int events, int delayMs)
    {
        Disarm();
        Drain();
        stop_ = false;
        fired_ = false;
        seen_ = 0;
        thread_ = std::thread([this, pid, events, delayMs] {
            QElapsedTimer clock;
            clock.start();
            while (!stop_) {
                pollfd p{fd_, POLLIN, 0};
                if (::poll(&p, 1, 2) > 0)
                    seen_ += Drain();
                if ((events > 0 && seen_ >= events) ||
                    (delayMs > 0 && clock.elapsed() >= delayMs)) {
                    ::kill(pid, SIGKILL);
                    fired_ = true;
                    return;
                }
            }
        });
    }
    // Stops watching; true when the kill was sent.
    bool Disarm()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        return fired_;
    }
    int EventsSeen() const { return seen_; }

private:
    // Reads what is queued; the number of events.
    int Drain()
    {
        alignas(inotify_event) char buffer[8192];
        int count = 0;
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                ++count;
                at += sizeof(inotify_event) + event->len;
            }
        }
        return count;
    }

    int fd_ = -1;
    std::thread thread_;
    std::atomic<bool> stop_{true};
    std::atomic<bool> fired_{false};
    std::atomic<int> seen_{0};
};

}  // namespace brevak::e2e
