/*
 * Keeps the waiting jobs in arrival order and hands them out one at a time. Accept appends a job,
 * Start moves the front one into the running slot, and Finish must empty that slot before Start
 * yields another. Drop and overtaking touch waiting jobs only, so a running job stays until it is
 * finished.
 */
#include "services/JobQueue.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace brevak {

JobQueue::Admitted JobQueue::Accept(Kind kind, int currentLine, std::string caller,
                                    std::optional<int> namedLine, bool switches)
{
    Admitted out;
    out.job.kind = kind;
    out.job.line = namedLine.value_or(currentLine);
    out.job.caller = std::move(caller);
    out.job.switches = kind == Kind::Switch || (switches && namedLine);
    const bool overtakes = out.job.switches;
    const auto overtaken = [overtakes](const Job& j) { return overtakes && j.switches; };
    const auto count =
        static_cast<std::size_t>(std::count_if(waiting_.begin(), waiting_.end(), overtaken));
    // Overtaken jobs give up their places first: with a limit of 8 and 8 waiting, two of them
    // switches, a new switch counts 6 and gets in, while an Apply counts 8 and is refused before
    // the list or nextId_ changes.
    if (waiting_.size() - count >= maxWaiting_) {
        out.admission = Admission::QueueFull;
        return out;
    }
    // Only the newest switch is worth its upload; the others never happen.
    const auto kept = std::stable_partition(waiting_.begin(), waiting_.end(),
                                            [&](const Job& j) { return !overtaken(j); });
    // Moved out before the erase destroys them, still in arrival order.
    std::move(kept, waiting_.end(), std::back_inserter(out.superseded));
    waiting_.erase(kept, waiting_.end());
    out.job.id = nextId_++;
    waiting_.push_back(out.job);
    return out;
}

std::optional<JobQueue::Job> JobQueue::Start()
{
    if (running_ || waiting_.empty())
        return std::nullopt;
    running_ = std::move(waiting_.front());
    waiting_.pop_front();
    return running_;
}

std::vector<JobQueue::Job> JobQueue::Drop(const std::string& caller)
{
    std::vector<Job> dropped;
    const auto kept = std::stable_partition(waiting_.begin(), waiting_.end(),
                                            [&](const Job& j) { return j.caller != caller; });
    std::move(kept, waiting_.end(), std::back_inserter(dropped));
    waiting_.erase(kept, waiting_.end());
    return dropped;
}

bool JobQueue::Holds(const std::string& caller) const
{
    return (running_ && running_->caller == caller) ||
           std::any_of(waiting_.begin(), waiting_.end(),
                       [&](const Job& j) { return j.caller == caller; });
}

}  // namespace brevak
