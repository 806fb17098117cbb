// Hands the heap's free pages back to the system, so a program that spends its life idle in
// the tray does not keep the peak of its last busy moment.
#pragma once

namespace brevak {

// Keeps large blocks (decoded pictures, window buffers) out of the heap for the whole run, so
// they go back to the system as they are freed, whenever that is. Without it the C library
// raises its thresholds after the first large free, and what is freed after the next
// ReturnFreeHeapToSystem stays with the process. Call once, before the first large allocation.
void KeepLargeBlocksOffHeap();

// Returns free memory at the top and in the middle of the heap to the system (glibc's
// malloc_trim); a no-op where the C library has no such call.
void ReturnFreeHeapToSystem();

}  // namespace brevak
