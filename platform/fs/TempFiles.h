// The temporary files of atomic replacements: their names, and removing those that a killed
// writer left behind.
#pragma once

#include <string>

namespace brevak {

// ".<name>.tmp-<pid>-<counter>-<attempt>" beside `path`, for writer `pid`.
std::string TempNameFor(const std::string& path, int pid, unsigned counter, unsigned attempt);
// The writer's pid when `fileName` (no folder) has that form; 0 when it has not.
int TempNameWriter(const std::string& fileName);

// Removes the temporary files in `folder` (not below it; "" for the current folder) whose writer
// no longer runs and whose names begin with `prefix` (all of that form when empty); files of
// another form, of a writer still running, or that are not regular files stay. The number
// removed.
int RemoveStaleTempFiles(const std::string& folder, const std::string& prefix = {});

}  // namespace brevak
