// Pictures made ready off the UI thread for a window about to show. Two workers take the jobs in
// order; the UI thread does a job itself when it needs the picture before any worker began it,
// rather than wait behind the others.
#pragma once

#include <QImage>
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <vector>

namespace brevak {

class PictureJob {
public:
    explicit PictureJob(std::function<QImage()> work);

    // Does the work unless someone already took it.
    void TryRun();
    // The picture: made here when nobody began it, else waited for.
    QImage Take();

private:
    std::function<QImage()> work_;
    std::atomic<bool> taken_{false};
    std::promise<QImage> promise_;
    std::shared_future<QImage> result_;
};

class PictureWorkers {
public:
    PictureWorkers() = default;
    PictureWorkers(const PictureWorkers&) = delete;
    PictureWorkers& operator=(const PictureWorkers&) = delete;
    ~PictureWorkers() { Wait(); }

    // Starts the workers on a batch, after the last batch has ended.
    void Run(std::vector<std::shared_ptr<PictureJob>> jobs);
    // Until the workers are done; what they made and nobody took is gone with them.
    void Wait();

private:
    std::vector<std::future<void>> workers_;
};

}  // namespace brevak
