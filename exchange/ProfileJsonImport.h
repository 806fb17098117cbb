// Reading a profile document into a data folder: the macros it brings are matched against the
// folder's macro file, added under a free name when another macro holds theirs, and the record
// is built with the slots they take there.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "exchange/ProfileDocument.h"
#include "macro/MacroFile.h"
#include "platform/ini/PrivateProfile.h"

namespace brevak {

struct JsonImportPlan {
    SettingsRecord record{};
    ButtonCaptions labels;
    std::string name;                     // the document's profile name
    std::vector<Macro> addedMacros;       // appended to the macro file, in this order
    std::vector<std::string> macroNames;  // the macro file's name list with them
    std::vector<std::string> notices;     // unknown keys ignored, macros renamed
};

// Reads `bytes` for line `line` (0..5) of the folder whose macro file is `macroFilePath`, and
// writes the macros the folder lacks through `ini`: pass one over a staged file system, and
// commit it with the record (or drop it). False with `problem` for a document that is refused
// or whose macros do not fit in the twelve slots; `ini` is then not written.
bool PrepareJsonImport(std::string_view bytes, PrivateProfile& ini,
                       const std::string& macroFilePath, int line, const LanguageTable* language,
                       JsonImportPlan& plan, DocumentProblem& problem);

// Appends the plan's added macros to the macro file through `ini` (the name list, then each
// section). Nothing to do when it added none.
IoResult WriteImportedMacros(PrivateProfile& ini, const std::string& macroFilePath,
                             const JsonImportPlan& plan);

// Adds `macros` (an import's, held until the profile is saved) to the macro file through `ini`
// as PrepareJsonImport places them: one the file holds with the same items is left alone, one
// whose name another macro holds takes a free name (listed in `renamed`, and `macros` follow
// it). False with `problem` when they do not fit in the twelve slots; `ini` is then not written.
bool AddImportedMacros(PrivateProfile& ini, const std::string& macroFilePath,
                       std::vector<Macro>& macros,
                       std::vector<std::pair<std::string, std::string>>& renamed,
                       std::string& problem);

// True when a file name asks for the JSON document: it ends in ".json" (any case).
bool IsJsonProfileName(std::string_view fileName);

}  // namespace brevak
