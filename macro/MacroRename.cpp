/*
 * Returns the function that carries out a macro rename: the caller's writes and the caption
 * changes go through one staged file system and reach the disk in a single commit.
 */
#include "macro/MacroRename.h"

#include "macro/MacroSlotButtons.h"
#include "platform/Trace.h"
#include "profile/ProfileFileMoves.h"

namespace brevak {

MacroManager::RenameWrites RenameWithLabels(FileSystem& fs, std::string dataFolder)
{
    // fs is held by reference and must outlive the returned function.
    return
        [&fs, folder = std::move(dataFolder)](const std::string& from, const std::string& to,
                                              const std::function<void(PrivateProfile&)>& writes) {
            StagedFileSystem staged(fs, folder);
            PrivateProfile ini(staged);
            writes(ini);
            // A failure here is only traced; the commit below still runs.
            if (IoResult r = RenameMacroInStoredCaptions(ini, folder, from, to); !r)
                Trace("Labels naming macro %s: %s", from.c_str(), r.error.c_str());
            return staged.Commit();
        };
}

}  // namespace brevak
