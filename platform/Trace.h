// Diagnostic one-liners: written to standard error when BREVAK_TRACE=1, dropped otherwise.
#pragma once

#include <functional>
#include <string>

namespace brevak {

// printf-style; a trailing line break is added when the text has none.
void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Tests capture trace lines by installing a sink for the calling thread (nullptr restores stderr).
using TraceSink = std::function<void(const std::string& line)>;
void SetThreadTraceSink(TraceSink sink);

}  // namespace brevak
