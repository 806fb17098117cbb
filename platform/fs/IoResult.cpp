#include <cstring>

#include "platform/fs/FileSystem.h"

namespace brevak {

IoResult IoResult::FromErrno(int code)
{
    return Fail(std::strerror(code), code);
}

}  // namespace brevak
