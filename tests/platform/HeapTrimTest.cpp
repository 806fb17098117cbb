// The heap release gives pages back to the system: resident memory measured from /proc.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/HeapTrim.h"

namespace brevak {
namespace {

#if defined(__GLIBC__)

// The sanitizers' allocator stands in for the C library's and keeps freed blocks in quarantine:
// there is no heap of the C library's to give back.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizerAllocator = true;
#else
constexpr bool kSanitizerAllocator = false;
#endif

double ResidentMb()
{
    long pages = 0;
    long resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f)
        return -1;
    const int read = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    return read == 2 ? static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
                           (1024.0 * 1024.0)
                     : -1;
}

void* Touched(size_t bytes)
{
    void* p = std::malloc(bytes);
    std::memset(p, 0x5a, bytes);
    // Kept opaque, so the allocation is not optimised away.
    asm volatile("" : : "g"(p) : "memory");
    return p;
}

// 20 MB of small blocks freed below a block still in use: the heap cannot shrink past it, so
// only the release hands those pages back.
TEST(HeapTrim, FreedPagesBelowALiveBlockGoBack)
{
    if (kSanitizerAllocator)
        GTEST_SKIP() << "the sanitizer's allocator keeps what is freed";
    constexpr size_t kBlock = 4000;
    constexpr int kBlocks = 5000;
    std::vector<void*> blocks;
    blocks.reserve(kBlocks);
    for (int k = 0; k < kBlocks; ++k) blocks.push_back(Touched(kBlock));
    // The last one made sits above the rest and stays.
    void* pin = blocks.back();
    blocks.pop_back();
    for (void* b : blocks) std::free(b);
    const double freed = ResidentMb();
    ReturnFreeHeapToSystem();
    const double trimmed = ResidentMb();
    std::free(pin);
    EXPECT_GT(freed - trimmed, 15.0)
        << "resident " << freed << " MB before, " << trimmed << " MB after";
}

// After a large block has come and gone, a 2 MB block freed below a live one still goes back at
// once (the C library would otherwise raise its threshold and keep such blocks in the heap).
TEST(HeapTrim, LargeBlocksGoBackWhenFreed)
{
    if (kSanitizerAllocator)
        GTEST_SKIP() << "the sanitizer's allocator keeps what is freed";
    KeepLargeBlocksOffHeap();
    std::free(Touched(8 * 1024 * 1024));
    void* large = Touched(2 * 1024 * 1024);
    void* pin = Touched(4000);
    const double held = ResidentMb();
    std::free(large);
    const double freed = ResidentMb();
    std::free(pin);
    EXPECT_GT(held - freed, 1.5) << "resident " << held << " MB before, " << freed << " MB after";
}

#endif

}  // namespace
}  // namespace brevak
