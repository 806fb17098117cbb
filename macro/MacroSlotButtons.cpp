/*
 * Ties buttons to macros through the text after the last ':' of a caption. On a rebuild the slots
 * are built first, then each macro button's stored index is matched against the names in the macro
 * file. For the label files, reading and renaming walk the same grid of language sections and
 * files, so a rename reaches the same captions that a read finds. Macro names are compared with
 * SameMacroName, and nothing is kept between calls.
 */
#include "macro/MacroSlotButtons.h"

#include <algorithm>
#include <iterator>

#include "macro/MacroEncoder.h"
#include "macro/MacroFile.h"
#include "platform/Trace.h"
#include "profile/LanguageTable.h"

namespace brevak {
namespace {

constexpr const char* kLanguageCodes[] = {"EN", "DE", "CHS", "CHT"};

}  // namespace

std::string_view CaptionMacroName(std::string_view caption)
{
    // "Macro:Copy" gives "Copy", and "Copy:" gives an empty name. The result is a view into the
    // caption's text, so that text must outlive it.
    const auto colon = caption.rfind(':');
    return colon == std::string_view::npos ? caption : caption.substr(colon + 1);
}

bool CaptionsNameMacro(const std::vector<std::string>& captions, std::string_view name)
{
    for (const std::string& caption : captions) {
        if (SameMacroName(CaptionMacroName(caption), name))
            return true;
    }
    return false;
}

int ResolveMacroButtons(SettingsRecord& record, const ButtonCaptions& captions,
                        const std::vector<std::string>& names)
{
    const std::size_t listed = std::min(names.size(), kMacroSlotCount);
    int changed = 0;
    // The last button column is left out, and a shorter set of captions ends the loop early.
    for (std::size_t b = 0; b < captions.size() && b < kButtonColumns - 1; ++b) {
        if (record.buttonType[b] != kButtonTypeMacro)
            continue;
        const std::string_view name = CaptionMacroName(captions[b]);
        for (std::size_t slot = 0; slot < listed; ++slot) {
            if (!SameMacroName(names[slot], name))
                continue;
            // Only a real move is counted. With the names A, B, C and B deleted, a button
            // captioned "Macro:C" that stored slot 2 now finds C at 1, so it is rewritten and
            // counted; one already at the right slot is not.
            if (record.buttonMacroIndex[b] != slot) {
                Trace("Button %zu runs macro %s: slot %d becomes %zu", b + 1, names[slot].c_str(),
                      record.buttonMacroIndex[b], slot);
                record.buttonMacroIndex[b] = static_cast<uint8_t>(slot);
                ++changed;
            }
            // The first match ends the search, so of two equal names the lower slot wins.
            break;
        }
    }
    return changed;
}

void RebuildMacros(PrivateProfile& ini, const std::string& macroFilePath,
                   const ButtonCaptions& captions, SettingsRecord& record)
{
    BuildMacroSlots(ini, macroFilePath, record);
    MacroFile file(ini, macroFilePath);
    if (file.Exists())
        ResolveMacroButtons(record, captions, file.ReadNames(kMacroSlotCount));
}

ButtonCaptions ReadStoredCaptions(PrivateProfile& ini, const std::string& file,
                                  const std::string& section)
{
    ButtonCaptions captions;
    if (section.empty())
        return captions;
    // One read of the file for all seven.
    for (const auto& [key, value] : ini.GetSection(file, section)) {
        // "Item3" fills captions[2]; keys that match none of the names are ignored.
        for (int k = 1; k <= kButtonCount; ++k) {
            // Key names match without regard to case, as section names do.
            if (SameMacroName(key, "Item" + std::to_string(k)))
                captions[static_cast<std::size_t>(k - 1)] = value;
        }
    }
    return captions;
}

std::vector<std::string> LabelFiles(const std::string& dataFolder)
{
    // No separator is added between folder and name, so dataFolder must already end with one.
    std::vector<std::string> files{dataFolder + "str.ini"};
    for (int i = 0; i < 6; ++i) files.push_back(dataFolder + "str" + std::to_string(i) + ".ini");
    return files;
}

std::vector<std::string> LabelSections()
{
    std::vector<std::string> sections;
    for (const char* code : kLanguageCodes)
        sections.push_back(LanguageTable(code).Text(TextId::TextIniSection));
    return sections;
}

std::vector<std::string> StoredButtonCaptions(PrivateProfile& ini, const std::string& dataFolder)
{
    // A caption stored in several files or sections appears here once for each.
    std::vector<std::string> captions;
    for (const std::string& section : LabelSections()) {
        for (const std::string& file : LabelFiles(dataFolder)) {
            for (std::string& caption : ReadStoredCaptions(ini, file, section)) {
                if (!caption.empty())
                    captions.push_back(std::move(caption));
            }
        }
    }
    return captions;
}

int RenameMacroInCaptions(ButtonCaptions& captions, std::string_view from, std::string_view to)
{
    int changed = 0;
    for (std::string& caption : captions) {
        const auto colon = caption.rfind(':');
        // A caption without a colon stays as it is, although CaptionMacroName would take the whole
        // of it as a name.
        if (colon == std::string::npos || !SameMacroName(caption.substr(colon + 1), from))
            continue;
        const std::string word = caption.substr(0, colon);
        // The word is compared exactly, case included, unlike the macro name. The language a label
        // was written in is not known here, so each one is tried.
        const bool macroCaption = std::any_of(
            std::begin(kLanguageCodes), std::end(kLanguageCodes),
            [&](const char* code) { return LanguageTable(code).Text(TextId::TextMacro) == word; });
        if (!macroCaption)
            continue;
        // The word stays in its own language and only the name is replaced: from "Copy" to
        // "Paste", "Macro:copy" becomes "Macro:Paste".
        caption = word + ":" + std::string(to);
        ++changed;
    }
    return changed;
}

IoResult RenameMacroInStoredCaptions(PrivateProfile& ini, const std::string& dataFolder,
                                     std::string_view from, std::string_view to)
{
    IoResult first;
    for (const std::string& section : LabelSections()) {
        for (const std::string& file : LabelFiles(dataFolder)) {
            ButtonCaptions captions = ReadStoredCaptions(ini, file, section);
            // The old texts show which keys to write, so untouched keys are neither rewritten nor
            // created. A caption that already reads exactly like the new name counts as changed
            // above, but is not written.
            const ButtonCaptions before = captions;
            if (RenameMacroInCaptions(captions, from, to) == 0)
                continue;
            for (std::size_t k = 0; k < captions.size(); ++k) {
                if (captions[k] == before[k])
                    continue;
                const IoResult r =
                    ini.WriteString(file, section, "Item" + std::to_string(k + 1), captions[k]);
                // A failure does not stop the loop: the remaining captions are still tried, and
                // later failures do not replace the first.
                if (!r && first)
                    first = r;
            }
        }
    }
    return first;
}

}  // namespace brevak
