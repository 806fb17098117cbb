// The running program's work list: one job at a time, each bound to its profile line when it is
// accepted, a newer switch overtaking the switches that still wait, a bound on what may wait, and
// the jobs of a caller who left dropped before their turn. Holds no I/O: the program runs the jobs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace brevak {

class JobQueue {
public:
    enum class Kind {
        Switch,  // make a line current (and upload it)
        Apply,   // upload and save the bound line
        Reset,   // factory settings on the bound line
        Reload,  // show the files again
        Change,  // a change to the files (brevakctl's set, import, switch, apps)
    };
    struct Job {
        uint64_t id = 0;
        Kind kind = Kind::Apply;
        int line = 0;        // 0-based: a switch's named line, else the line current when accepted
        std::string caller;  // the caller's unique bus name; empty for the program's own jobs
        bool switches = false;  // makes `line` current: a Switch, or a change that switches
    };
    enum class Admission { Accepted, QueueFull };
    struct Admitted {
        Admission admission = Admission::Accepted;
        Job job;  // with its id and bound line (when accepted)
        // The waiting switches this switch overtook, removed from the list: their callers are
        // told that `job.line` won.
        std::vector<Job> superseded;
    };

    static constexpr std::size_t kMaxWaiting = 8;

    explicit JobQueue(std::size_t maxWaiting = kMaxWaiting) : maxWaiting_(maxWaiting) {}

    // Takes a job. `namedLine` is a switch's (or a change's) own line; any other job is bound to
    // `currentLine`, the line current now (a running switch's line is current already). A
    // Switch, or a Change that `switches` to its named line, overtakes the waiting jobs that
    // switch. QueueFull (nothing changed) when maxWaiting jobs wait and none of them is overtaken
    // by this one.
    Admitted Accept(Kind kind, int currentLine, std::string caller,
                    std::optional<int> namedLine = std::nullopt, bool switches = false);
    // The next job, now running; nullopt while one runs or none waits.
    std::optional<Job> Start();
    // The running job has ended (done or failed).
    void Finish() { running_.reset(); }
    const std::optional<Job>& Running() const { return running_; }
    // The waiting jobs of `caller`, removed (the caller left the bus or withdrew).
    std::vector<Job> Drop(const std::string& caller);
    // Whether `caller` has a job waiting or running.
    bool Holds(const std::string& caller) const;
    std::size_t Waiting() const { return waiting_.size(); }

private:
    std::size_t maxWaiting_;
    uint64_t nextId_ = 1;
    std::deque<Job> waiting_;
    std::optional<Job> running_;
};

}  // namespace brevak
