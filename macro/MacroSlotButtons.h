// Keeps the buttons that run macros pointing at their macros by name: the slot a button stores
// is re-resolved from the macro name its caption carries, so deleting a macro (which moves every
// later macro one slot down) can never make a button play another one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/FileSystem.h"
#include "platform/ini/PrivateProfile.h"
#include "profile/PanelHost.h"
#include "profile/SettingsRecord.h"

namespace brevak {

inline constexpr uint8_t kButtonTypeMacro = 11;

// The macro a button caption names: the text after its last ':' (the whole caption without one).
std::string_view CaptionMacroName(std::string_view caption);

// Whether a caption names the macro `name` (as section names match: without regard to case).
bool CaptionsNameMacro(const std::vector<std::string>& captions, std::string_view name);

// Points each macro button (0..6) at the slot of the macro its caption names: its position in
// `names`, among the first twelve. A button whose caption names no such macro keeps its slot.
// Returns how many buttons changed.
int ResolveMacroButtons(SettingsRecord& record, const ButtonCaptions& captions,
                        const std::vector<std::string>& names);

// BuildMacroSlots, then ResolveMacroButtons with the macro file's names (nothing without a
// macro file). What every profile load and every Apply runs.
void RebuildMacros(PrivateProfile& ini, const std::string& macroFilePath,
                   const ButtonCaptions& captions, SettingsRecord& record);

// "Item1".."Item7" of `section` in a label file (empty texts when missing).
ButtonCaptions ReadStoredCaptions(PrivateProfile& ini, const std::string& file,
                                  const std::string& section);

// Every button caption stored in the data folder: "str.ini" and "str0.ini".."str5.ini", in the
// label section of each of the four languages, so a macro used by any profile is found whatever
// language wrote its labels. Files that do not exist add nothing.
std::vector<std::string> StoredButtonCaptions(PrivateProfile& ini, const std::string& dataFolder);

// The label files StoredButtonCaptions reads, and the label section of each language.
std::vector<std::string> LabelFiles(const std::string& dataFolder);
std::vector<std::string> LabelSections();

// After the macro `from` was renamed to `to`: each caption that runs a macro (the word "Macro"
// of one of the four languages, ':', the name) and names `from` names `to` instead; other
// captions, a key's "Key:A" among them, stay. Returns how many changed.
int RenameMacroInCaptions(ButtonCaptions& captions, std::string_view from, std::string_view to);
// The same in every label file and section of the data folder; the first failure is returned.
IoResult RenameMacroInStoredCaptions(PrivateProfile& ini, const std::string& dataFolder,
                                     std::string_view from, std::string_view to);

}  // namespace brevak
