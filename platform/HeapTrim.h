// Hands the heap's free pages back to the system, so a program that spends its life idle in
// the tray does not keep the peak of its last busy moment.
#pragma once

namespace brevak {

// Returns free memory at the top and in the middle of the heap to the system (glibc's
// malloc_trim); a no-op where the C library has no such call.
void ReturnFreeHeapToSystem();

}  // namespace brevak
