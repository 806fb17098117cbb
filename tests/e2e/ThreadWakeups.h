// How often a process woke up: the voluntary context switches of all its threads, read from
// /proc/PID/task/*/status. A count, not a time, so it holds on a loaded machine.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace brevak::e2e {

// Each thread's voluntary switches so far, by thread id; empty when the process is gone.
inline std::map<std::string, long> ThreadSwitches(const std::string& pid)
{
    std::map<std::string, long> counts;
    std::error_code error;
    for (const auto& task :
         std::filesystem::directory_iterator("/proc/" + pid + "/task", error)) {
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                counts[task.path().filename().string()] = std::stol(line.substr(line.find(':') + 1));
    }
    return counts;
}

// The wakeups between two readings: a thread that started counts whole, and one that ended
// counts once (its last switches are gone with it).
inline long WakeupsBetween(const std::map<std::string, long>& before,
                           const std::map<std::string, long>& after)
{
    long total = 0;
    for (const auto& [tid, count] : after) {
        const auto was = before.find(tid);
        total += was == before.end() ? count : count - was->second;
    }
    for (const auto& [tid, count] : before)
        if (!after.count(tid))
            ++total;
    return total;
}

}  // namespace brevak::e2e
