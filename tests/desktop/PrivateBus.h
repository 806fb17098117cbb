// A private session bus for a test suite: dbus-run-session keeps its daemon alive until the
// shell it runs reads end-of-file on standard input.
#pragma once

#include <sys/types.h>

#include <string>

namespace brevak {

class PrivateBus {
public:
    PrivateBus();   // Address() is empty when no bus could be started
    ~PrivateBus();  // ends the bus
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    const std::string& Address() const { return address_; }

private:
    pid_t pid_ = -1;
    int stdin_ = -1;
    std::string address_;
};

}  // namespace brevak
