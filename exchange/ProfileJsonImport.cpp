/*
 * Brings a document's macros into a folder and builds the record that uses them. PlaceMacros only
 * plans: it matches macros against the file's names and collects the additions in a
 * JsonImportPlan, which WriteImportedMacros writes through ini. PrepareJsonImport then encodes the
 * macro area from the updated file and hands it, with the slots, to BuildProfileRecord.
 * AddImportedMacros shares the planning and writing but ends by updating the caller's macro names.
 */
#include "exchange/ProfileJsonImport.h"

#include <algorithm>
#include <cstring>

#include "macro/MacroEncoder.h"
#include "macro/MacroSlotButtons.h"

namespace brevak {
namespace {

// Loop counts are compared as numbers, not as stored text. Name and recordDelay are left out, so a
// macro differing only in recordDelay counts as the same.
bool SameContent(const MacroSection& section, const MacroEntry& m)
{
    return section.items == m.items && LoopCountOf(section.loopText) == m.loops;
}

// Where each macro goes in the folder: its own slot when the folder holds it with the same
// items, else the first of "Name", "Name (2)", ... that is free, appended to `plan`'s names. A
// macro of that name with other items is never touched.
bool PlaceMacros(MacroFile& file, const std::vector<MacroEntry>& macros, JsonImportPlan& plan,
                 std::vector<MacroPlace>& places,
                 std::vector<std::pair<std::string, std::string>>& renamed,
                 DocumentProblem& problem)
{
    // Searches the plan's list rather than the file, so names given to earlier macros of this
    // import count as taken.
    const auto slotOf = [&plan](const std::string& name) {
        for (std::size_t i = 0; i < plan.macroNames.size(); ++i)
            if (SameMacroName(plan.macroNames[i], name))
                return static_cast<int>(i);
        return -1;
    };
    for (const MacroEntry& m : macros) {
        MacroPlace place{-1, {}};
        // With three names in the list, "Combo" held by other items and "Combo (2)" free, k = 1
        // finds no place and k = 2 takes "Combo (2)" at slot 3.
        for (int k = 1; place.slot < 0; ++k) {
            const std::string candidate = k == 1 ? m.name : m.name + " (" + std::to_string(k) + ")";
            const int slot = slotOf(candidate);
            if (slot < 0) {
                if (!IsStorableMacroName(candidate)) {
                    problem = {false, "macros: no free name for the macro \"" + m.name + "\""};
                    return false;
                }
                place = {static_cast<int>(plan.macroNames.size()), candidate};
                plan.macroNames.push_back(candidate);
                plan.addedMacros.push_back(
                    {candidate, m.recordDelay, std::to_string(m.loops), m.items});
            } else if (slot < static_cast<int>(kMacroSlotCount) &&
                       SameContent(file.ReadMacro(plan.macroNames[slot]), m)) {
                // Only slots 0 to 11 are reused; a match further down the list is passed over and
                // the next numbered name is tried.
                place = {slot, plan.macroNames[slot]};
            }
        }
        // Slots count from 0, so a thirteenth name gets slot 12 and is refused here, before
        // anything is written.
        if (place.slot >= static_cast<int>(kMacroSlotCount)) {
            problem = {false, "macros: the macro file holds " + std::to_string(kMacroSlotCount) +
                                  " macros, as many as the mouse takes, so \"" + m.name +
                                  "\" does not fit; delete a macro first. Nothing was imported."};
            return false;
        }
        // Also records a reused "Combo (2)" with the same items, since captions must follow that
        // name too.
        if (place.name != m.name)
            renamed.emplace_back(m.name, place.name);
        places.push_back(place);
    }
    return true;
}

}  // namespace

bool IsJsonProfileName(std::string_view name)
{
    constexpr std::string_view kExt = ".json";
    if (name.size() < kExt.size())
        return false;
    const std::string_view tail = name.substr(name.size() - kExt.size());
    // Setting bit 0x20 lowers a letter: 'J' (0x4A) becomes 0x6A, 'j'. kExt must therefore stay in
    // lower case.
    return std::equal(tail.begin(), tail.end(), kExt.begin(),
                      [](char a, char b) { return (a | 0x20) == b || a == b; });
}

bool PrepareJsonImport(std::string_view bytes, PrivateProfile& ini,
                       const std::string& macroFilePath, int line, const LanguageTable* language,
                       JsonImportPlan& plan, DocumentProblem& problem)
{
    plan = {};
    ProfileDocument doc;
    if (!ReadProfileDocument(bytes, doc, problem))
        return false;
    plan.name = doc.name;
    plan.notices = doc.notices;

    MacroFile file(ini, macroFilePath);
    const bool fileExists = file.Exists();
    plan.macroNames = fileExists ? file.ReadNames() : std::vector<std::string>{};
    BuildInput input;
    input.language = language;
    input.profileIndex = static_cast<uint8_t>(line);
    std::vector<std::pair<std::string, std::string>> renamed;
    if (!PlaceMacros(file, doc.macros, plan, input.places, renamed, problem))
        return false;
    // Has to come before BuildMacroSlots, which encodes the area from the macro file and would
    // otherwise miss the added macros.
    if (IoResult r = WriteImportedMacros(ini, macroFilePath, plan); !r) {
        problem = {true, macroFilePath + ": " + r.error};
        return false;
    }
    // The area as the next load encodes it from the macro file.
    MacroSlotArea area{};
    // fileExists was taken before the write, so a folder that had no macro file counts as having
    // slots once macros were added.
    const bool haveSlots = fileExists || !plan.addedMacros.empty();
    if (haveSlots) {
        SettingsRecord scratch{};
        BuildMacroSlots(ini, macroFilePath, scratch);
        std::memcpy(area.data(), scratch.macroSlot, area.size());
        input.folderMacroSlots = &area;
    }
    if (!BuildProfileRecord(doc, input, plan.record, plan.labels, problem, plan.notices))
        return false;
    // A renamed macro keeps its buttons: their captions name it, and loads follow the names.
    for (const auto& [from, to] : renamed) {
        RenameMacroInCaptions(plan.labels, from, to);
        plan.notices.push_back("the macro \"" + from + "\" was added as \"" + to +
                               "\": another macro of that name has other items");
    }
    return true;
}

bool AddImportedMacros(PrivateProfile& ini, const std::string& macroFilePath,
                       std::vector<Macro>& macros,
                       std::vector<std::pair<std::string, std::string>>& renamed,
                       std::string& problem)
{
    MacroFile file(ini, macroFilePath);
    JsonImportPlan plan;
    plan.macroNames = file.Exists() ? file.ReadNames() : std::vector<std::string>{};
    std::vector<MacroEntry> entries;
    // The slot is a filler 0: PlaceMacros never reads it and finds places by name and content.
    for (const Macro& m : macros)
        entries.push_back({0, m.name, LoopCountOf(m.loopText), m.items, m.recordDelay});
    std::vector<MacroPlace> places;
    DocumentProblem refused;
    if (!PlaceMacros(file, entries, plan, places, renamed, refused)) {
        problem = refused.message;
        return false;
    }
    if (IoResult r = WriteImportedMacros(ini, macroFilePath, plan); !r) {
        problem = macroFilePath + ": " + r.error;
        return false;
    }
    // places holds one entry per macro in the same order. Names change only after the write
    // succeeded, so a failure leaves macros as they were.
    for (std::size_t i = 0; i < macros.size(); ++i) macros[i].name = places[i].name;
    return true;
}

IoResult WriteImportedMacros(PrivateProfile& ini, const std::string& macroFilePath,
                             const JsonImportPlan& plan)
{
    if (plan.addedMacros.empty())
        return IoResult::Ok();
    MacroFile file(ini, macroFilePath);
    // The whole list is written, old names first and in their old order, so macros already there
    // keep their slots.
    if (IoResult r = file.WriteNames(plan.macroNames); !r)
        return r;
    for (const Macro& m : plan.addedMacros)
        if (IoResult r = file.WriteMacro(m, true); !r)
            return r;
    return IoResult::Ok();
}

}  // namespace brevak
