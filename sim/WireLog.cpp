/*
 * Writes each report as one text line, with times counted from the first report recorded.
 */
#include "sim/WireLog.h"

#include "platform/fs/AppendFile.h"

namespace brevak {

// If the check refuses the path or the open fails, out_ stays closed and Record does nothing.
WireLog::WireLog(const std::string& path, Clock& clock) : clock_(clock)
{
    // An ofstream would wait forever in the open of a FIFO nobody reads.
    if (CheckAppendTarget(path))
        out_.open(path, std::ios::out | std::ios::app | std::ios::binary);
}

bool WireLog::IsOpen() const
{
    return out_.is_open();
}

std::string WireLog::FormatLine(int64_t tMs, const char* device, const char* op,
                                const uint8_t* data, std::size_t length)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string line = "t=" + std::to_string(tMs) + " dev=" + device + " op=" + op + " data=";
    line.reserve(line.size() + 2 * length + 1);
    for (std::size_t i = 0; i < length; ++i) {
        // High nibble first: the byte 0x4F becomes "4f".
        line += kHex[data[i] >> 4];
        line += kHex[data[i] & 0x0F];
    }
    line += '\n';
    return line;
}

void WireLog::Record(const char* device, const char* op, const uint8_t* data, std::size_t length)
{
    std::lock_guard lock(mutex_);
    if (!out_.is_open())
        return;
    const int64_t now = clock_.NowMs();
    // A first call at 5000 ms gives t=0, a second at 5030 gives t=30.
    if (!firstMs_)
        firstMs_ = now;
    out_ << FormatLine(now - *firstMs_, device, op, data, length);
    out_.flush();
}

}  // namespace brevak
