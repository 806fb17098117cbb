/*
 * Reads and writes the macro file through PrivateProfile. A read loads a whole section into a
 * SectionView and then looks the keys up in memory, with BoundedCount deciding how many entries to
 * fetch. A write of the name list or of a macro builds the complete key list and hands it to
 * ReplaceSection, so keys of a longer earlier list do not linger; WriteLoopCount sets a single key
 * instead.
 */
#include "macro/MacroFile.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace brevak {
namespace {

std::string Folded(std::string_view name)
{
    std::string out(name);
    for (char& c : out) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return out;
}

// One section read in one pass, looked up like the private-profile functions do.
class SectionView {
public:
    SectionView(PrivateProfile& ini, const std::string& file, const std::string& section)
    {
        for (auto& [key, value] : ini.GetSection(file, section)) {
            exists_ = true;
            // emplace leaves an existing entry alone, so when a key occurs twice, even in
            // different case, the first one counts.
            values_.emplace(Folded(key), std::move(value));
        }
        // GetSection returns nothing for an empty section; it is still there.
        if (!exists_)
            exists_ = ini.HasSection(file, section);
    }

    bool Exists() const { return exists_; }
    const std::string& Get(const std::string& key) const
    {
        // Static, because a reference is returned: a missing key yields this lasting empty string,
        // a present one a reference valid while the view lives.
        static const std::string kEmpty;
        const auto it = values_.find(Folded(key));
        return it == values_.end() ? kEmpty : it->second;
    }
    // One past the highest n for which prefix + n (n in canonical decimal) is a key.
    std::size_t IndexBound(std::string_view prefix) const
    {
        // The stored keys are folded, so the prefix has to come in lower case: "item" finds a
        // file's "Item12" and gives a bound of 13. An empty prefix matches keys made of digits
        // alone. Without a match the bound is 0.
        std::size_t bound = 0;
        for (const auto& entry : values_) {
            const std::string& key = entry.first;
            if (key.size() <= prefix.size() || key.compare(0, prefix.size(), prefix) != 0)
                continue;
            const std::string_view digits = std::string_view(key).substr(prefix.size());
            // Lookups build the index with to_string, so "item07" is never asked for and must not
            // raise the bound. Nine digits at most keep the value within a 32-bit unsigned long,
            // beyond which stoul would throw.
            if (digits.size() > 9 || (digits.size() > 1 && digits[0] == '0') ||
                !std::all_of(digits.begin(), digits.end(),
                             [](char c) { return c >= '0' && c <= '9'; }))
                continue;
            bound = std::max(bound, static_cast<std::size_t>(std::stoul(std::string(digits))) + 1);
        }
        return bound;
    }

private:
    bool exists_ = false;
    std::unordered_map<std::string, std::string> values_;
};

// A count from the file, trusted only as far as the keys it counts exist.
std::size_t BoundedCount(const SectionView& section, const std::string& countKey,
                         std::string_view indexPrefix, std::size_t limit)
{
    const int count = ParseLeadingInt(section.Get(countKey));
    if (count <= 0)
        return 0;
    // The smallest of the three wins: an "ItemCount" of 5000 with Item0 to Item2 present reads 3
    // items, while a count of 2 reads only the first two.
    return std::min({static_cast<std::size_t>(count), section.IndexBound(indexPrefix), limit});
}

}  // namespace

bool SameMacroName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && Folded(a) == Folded(b);
}

bool IsStorableMacroName(std::string_view name)
{
    if (name.empty() || name.size() > 1023 || SameMacroName(name, kMacroNameSection))
        return false;
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    if (blank(name.front()) || blank(name.back()))
        return false;
    // Bytes from 0x80 up are negative where char is signed; without the cast they would count as
    // control characters and names in UTF-8 would be refused.
    return std::none_of(name.begin(), name.end(), [](char c) {
        return c == ']' || (static_cast<unsigned char>(c) < 0x20) || c == 0x7F;
    });
}

int LoopCountOf(const std::string& loopText)
{
    const int loop = ParseLeadingInt(loopText);
    return loop < 1 || loop > kMaxLoopCount ? 1 : loop;
}

MacroFile::MacroFile(PrivateProfile& ini, std::string path) : ini_(ini), path_(std::move(path)) {}

bool MacroFile::Exists()
{
    return ini_.HasSection(path_, kMacroNameSection);
}

bool MacroFile::HasMacroSection(const std::string& name)
{
    return ini_.HasSection(path_, name);
}

std::vector<std::string> MacroFile::ReadNames(std::size_t limit)
{
    const SectionView section(ini_, path_, kMacroNameSection);
    const std::size_t count =
        BoundedCount(section, "MacroCount", "", std::min(limit, kMaxNamesRead));
    std::vector<std::string> names;
    names.reserve(count);
    // A gap in the indexes gives an empty name instead of being skipped, so a name's position
    // stays its index key.
    for (std::size_t i = 0; i < count; ++i) names.push_back(section.Get(std::to_string(i)));
    return names;
}

MacroSection MacroFile::ReadMacro(const std::string& name)
{
    const SectionView section(ini_, path_, name);
    MacroSection macro;
    macro.exists = section.Exists();
    macro.delayFlagText = section.Get("DelayTimeSelStatus");
    macro.loopText = section.Get("MacroLoopTimes");
    const std::size_t count = BoundedCount(section, "ItemCount", "item", kMaxItemsRead);
    macro.items.reserve(count);
    for (std::size_t j = 0; j < count; ++j)
        macro.items.push_back(section.Get("Item" + std::to_string(j)));
    return macro;
}

IoResult MacroFile::WriteNames(const std::vector<std::string>& names)
{
    std::vector<std::pair<std::string, std::string>> keys;
    keys.emplace_back("MacroCount", std::to_string(names.size()));
    for (std::size_t i = 0; i < names.size(); ++i) keys.emplace_back(std::to_string(i), names[i]);
    if (names.empty())
        keys.emplace_back("0", "");
    return ini_.ReplaceSection(path_, kMacroNameSection, keys);
}

IoResult MacroFile::WriteMacro(const Macro& macro, bool keepWhenEmpty)
{
    if (macro.items.empty() && !keepWhenEmpty)
        return ini_.DeleteSection(path_, macro.name);
    std::vector<std::pair<std::string, std::string>> keys;
    keys.reserve(macro.items.size() + 3);
    keys.emplace_back("DelayTimeSelStatus", macro.recordDelay ? "1" : "0");
    keys.emplace_back("MacroLoopTimes", macro.loopText);
    keys.emplace_back("ItemCount", std::to_string(macro.items.size()));
    for (std::size_t j = 0; j < macro.items.size(); ++j)
        keys.emplace_back("Item" + std::to_string(j), macro.items[j]);
    return ini_.ReplaceSection(path_, macro.name, keys);
}

IoResult MacroFile::WriteLoopCount(const std::string& name, int loopCount)
{
    return ini_.WriteString(path_, name, "MacroLoopTimes", std::to_string(loopCount));
}

IoResult MacroFile::DeleteMacro(const std::string& name)
{
    return ini_.DeleteSection(path_, name);
}

IoResult OnWriteMacroToIni(MacroFile& file, const std::vector<std::string>& names,
                           const Macro* selected)
{
    // A missing file is reported as success, so Ok does not mean that something was written.
    if (!file.Exists())
        return IoResult::Ok();
    if (IoResult r = file.WriteNames(names); !r)
        return r;
    // keepWhenEmpty stays false here: a selected macro without items loses its section while its
    // name stays in the list.
    return selected ? file.WriteMacro(*selected) : IoResult::Ok();
}

}  // namespace brevak
