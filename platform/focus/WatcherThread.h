// A focus backend's watching thread and the event that ends it: the thread polls WakeFd() beside
// its own connection and returns once that is readable.
#pragma once

#include <functional>
#include <thread>

namespace brevak {

class WatcherThread {
public:
    WatcherThread();   // creates the wake event; Valid() says whether it could
    ~WatcherThread();  // wakes the thread, joins it, closes the event
    WatcherThread(const WatcherThread&) = delete;
    WatcherThread& operator=(const WatcherThread&) = delete;

    bool Valid() const { return wakeFd_ >= 0; }
    int WakeFd() const { return wakeFd_; }
    // Runs `run` on the thread, named `name` (up to 15 characters) where /proc shows threads.
    void Start(std::function<void()> run, const char* name = nullptr);

private:
    int wakeFd_;
    std::thread thread_;
};

}  // namespace brevak
