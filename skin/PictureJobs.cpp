/*
 * Runs each job's picture work once, on two asynchronous workers or on the thread that needs the
 * picture first, and shares the result through a future.
 */
#include "skin/PictureJobs.h"

#include <utility>

namespace brevak {

namespace {
constexpr int kWorkers = 2;
}

PictureJob::PictureJob(std::function<QImage()> work)
    : work_(std::move(work)), result_(promise_.get_future().share())
{
}

void PictureJob::TryRun()
{
    // Whoever swaps the flag first does the work; a second set_value on the promise would throw,
    // so later callers leave at once.
    if (taken_.exchange(true))
        return;
    promise_.set_value(work_());
}

QImage PictureJob::Take()
{
    TryRun();
    return result_.get();
}

void PictureWorkers::Run(std::vector<std::shared_ptr<PictureJob>> jobs)
{
    Wait();
    if (jobs.empty())
        return;
    const auto batch =
        std::make_shared<const std::vector<std::shared_ptr<PictureJob>>>(std::move(jobs));
    for (int i = 0; i < kWorkers; ++i)
        workers_.push_back(std::async(std::launch::async, [batch] {
            for (const auto& job : *batch) job->TryRun();
        }));
}

void PictureWorkers::Wait()
{
    for (std::future<void>& worker : workers_) worker.wait();
    // The finished tasks still hold the batch and its pictures until their futures go.
    workers_.clear();
}

}  // namespace brevak
