// How long an upload took on the wire, from the wire log's own timestamps.
#pragma once

#include <sstream>
#include <string>

namespace brevak::bench {

// From the first to the last transfer in `log`, in the log's milliseconds.
inline double WireSpanMs(const std::string& log)
{
    std::istringstream in(log);
    std::string line;
    long first = -1;
    long last = -1;
    while (std::getline(in, line)) {
        if (line.rfind("t=", 0) != 0)
            continue;
        const long t = std::stol(line.substr(2));
        if (first < 0)
            first = t;
        last = t;
    }
    return first < 0 ? 0 : static_cast<double>(last - first);
}

}  // namespace brevak::bench
