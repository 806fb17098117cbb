// The wire log: every report in both directions, one line each, appended to a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>

#include "platform/Clock.h"

namespace brevak {

// Line format: "t=<ms> dev=<10800|3360|pad> op=<set_feature|get_feature|output|input>
// data=<hex>", hex lower-case without separators, report id first; for get_feature and input
// the bytes received. t counts from the first transfer logged, on the given clock.
// Thread-safe.
class WireLog {
public:
    WireLog(const std::string& path, Clock& clock);  // borrows clock; opens for appending
    bool IsOpen() const;
    void Record(const char* device, const char* op, const uint8_t* data, std::size_t length);

    static std::string FormatLine(int64_t tMs, const char* device, const char* op,
                                  const uint8_t* data, std::size_t length);

private:
    std::mutex mutex_;
    Clock& clock_;
    std::ofstream out_;
    std::optional<int64_t> firstMs_;
};

}  // namespace brevak
