/*
 * Formats a printf-style message and passes it to the calling thread's sink, or to standard error
 * when there is no sink and tracing is on. With neither, it returns before formatting.
 */
#include "platform/Trace.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace brevak {
namespace {

bool TraceEnabled()
{
    // Read once, on first use; later changes to the variable have no effect.
    static const bool enabled = [] {
        const char* v = std::getenv("BREVAK_TRACE");
        return v && std::strcmp(v, "1") == 0;
    }();
    return enabled;
}

TraceSink& ThreadSink()
{
    thread_local TraceSink sink;
    return sink;
}

}  // namespace

void SetThreadTraceSink(TraceSink sink)
{
    ThreadSink() = std::move(sink);
}

void Trace(const char* format, ...)
{
    TraceSink& sink = ThreadSink();
    if (!sink && !TraceEnabled())
        return;
    va_list args;
    va_start(args, format);
    // Formatting uses up a va_list, so the measuring pass gets a copy and args stays for the real
    // one.
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0)
        std::vsnprintf(line.data(), line.size() + 1, format, args);
    va_end(args);
    if (sink) {
        sink(line);
        return;
    }
    if (line.empty() || line.back() != '\n')
        line.push_back('\n');
    std::fputs(line.c_str(), stderr);
}

}  // namespace brevak
