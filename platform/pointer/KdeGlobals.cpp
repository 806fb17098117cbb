/*
 * Sets keys in one group of a KConfig-style text held in memory and returns the new text, or
 * nothing plus a reason. A first pass over the split lines refuses malformed or locked input and
 * notes where the wanted keys and the group's last entry stand. A second pass copies the lines,
 * replaces the entries found and inserts the missing ones. The split lines are views into the
 * caller's text, which must stay unchanged meanwhile.
 */
#include "platform/pointer/KdeGlobals.h"

#include <algorithm>

namespace brevak {
namespace {

std::string_view Trim(std::string_view s)
{
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// Checks that each lead byte is followed by enough continuation bytes. 0xC0, 0xC1 and anything
// above 0xF4 are refused as leads: the first two only start overlong forms, the others lie beyond
// U+10FFFF.
bool IsUtf8(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        if (c < 0x80)
            extra = 0;
        else if ((c & 0xE0) == 0xC0 && c >= 0xC2)
            extra = 1;
        else if ((c & 0xF0) == 0xE0)
            extra = 2;
        else if ((c & 0xF8) == 0xF0 && c <= 0xF4)
            extra = 3;
        else
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += extra + 1;
    }
    return true;
}

struct Line {
    std::string_view text;  // without its line break
    std::string_view end;   // "\n", "\r\n" or "" for a last line without one
};

// Joining text and end of all lines gives the input back byte for byte, which keeps untouched
// lines unchanged. "a\r\nb" gives "a" with "\r\n" and "b" with an empty end; a final line break
// adds no empty line.
std::vector<Line> SplitLines(std::string_view text)
{
    std::vector<Line> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) {
            lines.push_back({text.substr(pos), {}});
            break;
        }
        std::size_t stop = nl;
        // The bound keeps the look-back inside this line; at position 0 there is no byte before.
        if (stop > pos && text[stop - 1] == '\r')
            --stop;
        lines.push_back({text.substr(pos, stop - pos), text.substr(stop, nl + 1 - stop)});
        pos = nl + 1;
    }
    return lines;
}

// The key of an entry line ("Key[$e]=value" gives "Key[$e]"); empty for other lines.
std::string_view EntryKey(std::string_view line)
{
    const std::string_view t = Trim(line);
    if (t.empty() || t[0] == '#' || t[0] == '[')
        return {};
    const auto eq = t.find('=');
    return eq == std::string_view::npos ? std::string_view{} : Trim(t.substr(0, eq));
}

}  // namespace

std::optional<std::string> SetKdeGlobalsKeys(
    std::string_view text, std::string_view group,
    const std::vector<std::pair<std::string, std::string>>& values, std::string& why)
{
    // KConfig skips a byte order mark; with it in the first header, [KDE] would be added twice.
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (text.starts_with(kBom)) {
        std::optional<std::string> edited =
            SetKdeGlobalsKeys(text.substr(kBom.size()), group, values, why);
        if (edited)
            edited->insert(0, kBom);
        return edited;
    }
    if (text.find('\0') != std::string_view::npos || !IsUtf8(text)) {
        why = "not a text file";
        return std::nullopt;
    }
    const std::vector<Line> lines = SplitLines(text);
    const std::string header = "[" + std::string(group) + "]";
    // Where each wanted key stands, and the last entry of our group (to add missing keys after).
    std::vector<std::ptrdiff_t> at(values.size(), -1);
    std::ptrdiff_t groupEnd = -1;
    bool inGroup = false;
    bool seenGroup = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view t = Trim(lines[i].text);
        if (lines[i].text.size() > kKdeGlobalsMaxLine) {
            why = "line " + std::to_string(i + 1) + " is too long";
            return std::nullopt;
        }
        if (!t.empty() && t[0] == '[') {
            if (t.back() != ']') {
                why = "group header on line " + std::to_string(i + 1) + " is not closed";
                return std::nullopt;
            }
            // "[$i]" before every group locks the whole file, "[KDE][$i]" the group.
            if ((!seenGroup && t == "[$i]") || t == header + "[$i]") {
                why = t == "[$i]" ? "the administrator locked the file"
                                  : "the administrator locked the group " + header;
                return std::nullopt;
            }
            seenGroup = true;
            // A group may occur more than once: each matching header opens it again, so the
            // positions noted last win and missing keys go into the last occurrence. The header
            // itself counts as the group's end until an entry follows.
            inGroup = t == header;
            if (inGroup)
                groupEnd = static_cast<std::ptrdiff_t>(i);
            continue;
        }
        if (!inGroup)
            continue;
        const std::string_view key = EntryKey(lines[i].text);
        // Comments and blank lines before the next header belong to what follows.
        if (!key.empty())
            groupEnd = static_cast<std::ptrdiff_t>(i);
        for (std::size_t v = 0; v < values.size(); ++v) {
            // The last of several equal keys is the one rewritten. A locked form such as
            // "Speed[$i]" for a wanted key Speed stops the whole edit.
            if (key == values[v].first) {
                at[v] = static_cast<std::ptrdiff_t>(i);
            } else if (key.starts_with(values[v].first + "[") &&
                       key.find("$i") != std::string_view::npos) {
                why = "the administrator locked " + values[v].first;
                return std::nullopt;
            }
        }
    }

    // Line breaks as the file has them.
    const bool crlf = !lines.empty() && lines.front().end == "\r\n";
    const std::string_view newline = crlf ? "\r\n" : "\n";
    std::string added;
    for (std::size_t v = 0; v < values.size(); ++v) {
        if (at[v] < 0)
            added += values[v].first + "=" + values[v].second + std::string(newline);
    }

    std::string out;
    out.reserve(text.size() + added.size() + header.size() + 4);
    // No header matched, so the group is appended after a blank line: "[A]\nx=1" becomes
    // "[A]\nx=1\n\n[KDE]\nk=v\n". Empty text starts with the header itself.
    if (groupEnd < 0 && !added.empty()) {
        out.append(text);
        if (!out.empty() && out.back() != '\n')
            out.append(newline);
        if (!out.empty())
            out.append(newline);
        out += header;
        out.append(newline);
        out += added;
        return out;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The index in at is also the index in values. A hit is rebuilt without its old spacing,
        // and its line break is copied further down.
        const auto hit = std::find(at.begin(), at.end(), static_cast<std::ptrdiff_t>(i));
        if (hit != at.end()) {
            const auto& [key, value] = values[static_cast<std::size_t>(hit - at.begin())];
            out += key + "=" + value;
        } else {
            out.append(lines[i].text);
        }
        // The added lines each end in a line break, so an unterminated last line first gets one
        // and the final one is cut again: "a=1" plus b=2 ends as "a=1\nb=2".
        if (static_cast<std::ptrdiff_t>(i) == groupEnd && !added.empty()) {
            out.append(lines[i].end.empty() ? newline : lines[i].end);
            out += added;
            // The rest of the file keeps its own line breaks.
            if (lines[i].end.empty())
                out.resize(out.size() - newline.size());
            continue;
        }
        out.append(lines[i].end);
    }
    return out;
}

}  // namespace brevak
