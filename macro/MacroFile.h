// The macro file "record.ini": the name list and one section per macro, each section always
// rewritten whole.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/FileSystem.h"
#include "platform/ini/PrivateProfile.h"

namespace brevak {

inline constexpr char kMacroFileName[] = "record.ini";
inline constexpr char kMacroNameSection[] = "MacroName";
inline constexpr std::size_t kMaxMacros = 12;
inline constexpr int kMaxLoopCount = 65535;
// Reading stops here whatever the counts say: far beyond what a slot (32 events) or the
// manager's buffer (127 events) can use, and small enough for any file to be shown.
inline constexpr std::size_t kMaxNamesRead = 256;
inline constexpr std::size_t kMaxItemsRead = 4096;

// A macro as the manager holds it.
struct Macro {
    std::string name;
    bool recordDelay = false;  // "DelayTimeSelStatus"
    std::string loopText;      // "MacroLoopTimes", as the loop-count field shows it
    std::vector<std::string> items;
};

// A macro's section as read, without interpretation.
struct MacroSection {
    bool exists = false;
    std::string delayFlagText;  // "DelayTimeSelStatus", empty when missing
    std::string loopText;       // "MacroLoopTimes", empty when missing
    std::vector<std::string> items;
};

// Whether a name can be a macro's section name and a value of the name list and read back as
// itself: not empty, at most 1023 bytes, no ']' or control character, no blank at either end
// (section names are trimmed), and not the name list's own section "MacroName".
bool IsStorableMacroName(std::string_view name);
// Names that would share one section: section names match without regard to (ASCII) case.
bool SameMacroName(std::string_view a, std::string_view b);

// Loop count of a "MacroLoopTimes" text: its leading number when it is 1..65535, else 1.
int LoopCountOf(const std::string& loopText);

// Reads and writes one macro file. Counts in the file are trusted only as far as keys exist:
// a "MacroCount" or "ItemCount" larger than the keys present reads as many entries as the
// highest present index allows, and never more than kMaxNamesRead or kMaxItemsRead, so hostile
// counts cost nothing. Missing keys in between read as empty text.
class MacroFile {
public:
    MacroFile(PrivateProfile& ini, std::string path);  // borrows ini

    const std::string& Path() const { return path_; }
    // A file without a name list counts as no macro file.
    bool Exists();

    bool HasMacroSection(const std::string& name);

    // The names of "MacroName" in slot order, at most `limit` of them.
    std::vector<std::string> ReadNames(std::size_t limit = kMaxNamesRead);
    // The section of the macro named `name` (sections match without regard to case).
    MacroSection ReadMacro(const std::string& name);

    // Replaces "MacroName" with "MacroCount" and the index keys; an empty list is written as
    // "MacroCount" = "0" and "0" = "".
    IoResult WriteNames(const std::vector<std::string>& names);
    // Replaces the macro's section with "DelayTimeSelStatus", "MacroLoopTimes", "ItemCount" and
    // the items. A macro without items only has its section deleted, unless keepWhenEmpty.
    IoResult WriteMacro(const Macro& macro, bool keepWhenEmpty = false);
    // Sets "MacroLoopTimes" alone, creating file and section when missing.
    IoResult WriteLoopCount(const std::string& name, int loopCount);
    IoResult DeleteMacro(const std::string& name);

private:
    PrivateProfile& ini_;
    std::string path_;
};

// Writes the name list and then the selected macro (when there is one), but only into an
// existing macro file. The first failure is returned and stops the rest.
IoResult OnWriteMacroToIni(MacroFile& file, const std::vector<std::string>& names,
                           const Macro* selected);

}  // namespace brevak
