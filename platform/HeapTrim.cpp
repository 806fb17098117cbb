#include "platform/HeapTrim.h"

// <cstdlib> first: __GLIBC__ comes from the C library's own headers.
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace brevak {

void KeepLargeBlocksOffHeap()
{
#if defined(__GLIBC__)
    // The library's own starting values; setting them turns their growth off.
    constexpr int kMmapThreshold = 128 * 1024;
    constexpr int kTrimThreshold = 256 * 1024;
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
#endif
}

void ReturnFreeHeapToSystem()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace brevak
