/*
 * Asks glibc to release unused heap memory, with no extra padding kept.
 */
#include "platform/HeapTrim.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace brevak {

void ReturnFreeHeapToSystem()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace brevak
