// An independent reading of a wire log: the mouse's and the pad's commands written down here as
// data from the protocol's documentation (codes, lengths, checksum, echoed answers, waits, order),
// with no code of device/. Logs made by the uploader are checked against it, so a fault shared by
// the uploader and its golden logs still shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brevak::test::wire {

struct Entry {
    int64_t t = 0;
    std::string dev;            // "10800", "3360", "pad"
    std::string op;             // set_feature, get_feature, output, input
    std::vector<uint8_t> data;  // report id first
};

// Parses "t=N dev=D op=OP data=HEX" lines; a malformed line is an error in `errors`.
std::vector<Entry> Parse(const std::string& text, std::vector<std::string>& errors);

// What the upload was meant to carry: the settings record's bytes (1884), read at the documented
// offsets, and which scale the stages use.
struct Expectation {
    const uint8_t* record = nullptr;
    bool standardScale = true;  // the 10800 variant was connected
};

// Checks a whole log: every mouse upload in the documented order with its framing, checksums,
// echoed answers and contents, every pad report, and every wait between consecutive entries.
// Returns one line per fault; empty when the log is sound.
std::vector<std::string> Check(const std::vector<Entry>& log, const Expectation& expected);

}  // namespace brevak::test::wire
