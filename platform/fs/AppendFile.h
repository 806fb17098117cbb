// Files a program appends to for the user (the wire log), checked before anything is done.
#pragma once

#include <string>

#include "platform/fs/FileSystem.h"

namespace brevak {

// Ok when `path` is a regular file (or a new one) this process can open for appending; never
// waits: a FIFO, a device, a socket or a folder is refused, named in the reason.
IoResult CheckAppendTarget(const std::string& path);

}  // namespace brevak
