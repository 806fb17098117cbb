// A HID handle that records every transfer and plays scripted answers and input reports.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/Hid.h"

namespace brevak::test {

class FakeHidDevice : public HidDevice {
public:
    struct Op {
        std::string kind;  // "set", "get", "out"
        std::vector<uint8_t> data;
    };

    bool SetFeatureReport(const uint8_t* data, std::size_t length) override
    {
        // Recorded before failAll is looked at, so failed transfers appear in the log too.
        ops.push_back({"set", {data, data + length}});
        // Reports the device sends in answer to a command arrive after it.
        for (auto& r : inputAfterSet) input.push_back(std::move(r));
        // Cleared so that the reports follow one command only and are not queued again by the
        // next.
        inputAfterSet.clear();
        return !failAll;
    }
    int GetFeatureReport(uint8_t* data, std::size_t length) override
    {
        // Keeps the buffer as the caller passed it, before an answer overwrites it.
        ops.push_back({"get", {data, data + length}});
        // A forced failure leaves the scripted answer in the queue for a later call.
        if (failAll || answers.empty())
            return -1;
        std::vector<uint8_t> a = answers.front();
        answers.pop_front();
        // A short answer leaves the rest of the caller's buffer untouched; a long one is cut to
        // length.
        std::copy_n(a.begin(), std::min(a.size(), length), data);
        return static_cast<int>(std::min(a.size(), length));
    }
    bool WriteOutputReport(const uint8_t* data, std::size_t length) override
    {
        ops.push_back({"out", {data, data + length}});
        return !failAll;
    }
    HidReadResult ReadInputReport(uint8_t* data, std::size_t length, int timeoutMs) override
    {
        lastTimeoutMs = timeoutMs;
        // An empty queue is an error at once, not a timeout, so a read never waits.
        if (input.empty())
            return {HidReadStatus::Error, 0};
        std::vector<uint8_t> r = input.front();
        input.pop_front();
        const std::size_t n = std::min(r.size(), length);
        std::copy_n(r.begin(), n, data);
        return {HidReadStatus::Ok, n};
    }
    void DropPendingInput() override
    {
        // Adds up over all calls, counting reports that were queued but never read.
        dropped += input.size();
        input.clear();
    }
    void CancelRead() override {}

    std::vector<Op> ops;
    std::deque<std::vector<uint8_t>> answers;
    std::deque<std::vector<uint8_t>> input;
    std::deque<std::vector<uint8_t>> inputAfterSet;
    std::size_t dropped = 0;
    int lastTimeoutMs = 0;
    bool failAll = false;
};

}  // namespace brevak::test
