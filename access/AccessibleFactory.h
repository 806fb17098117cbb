// The one place where the skinned controls get their accessible interfaces: installed once at
// start, before the first window is made.
#pragma once

namespace brevak {

void InstallAccessibleFactory();

}  // namespace brevak
