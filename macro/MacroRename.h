// A macro rename and the labels that name the macro, written as one step.
#pragma once

#include <string>

#include "macro/MacroManager.h"
#include "platform/fs/FileSystem.h"

namespace brevak {

// A manager's rename writes with every label file's captions following the new name, all or
// nothing through the data folder's change journal (a kill part-way is completed at the next
// start). `dataFolder` ends with '/' and holds the macro file.
MacroManager::RenameWrites RenameWithLabels(FileSystem& fs, std::string dataFolder);

}  // namespace brevak
