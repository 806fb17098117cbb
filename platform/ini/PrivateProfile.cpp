#include "platform/ini/PrivateProfile.h"

#include <climits>
#include <optional>
#include <unordered_set>

#include "platform/ini/IniDocument.h"

namespace brevak {
namespace {

constexpr std::size_t kMaxReadChars = 1023;

// Reads return at most 1023 characters; a UTF-8 sequence is never cut in half.
std::string Truncated(std::string text)
{
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            continue;
        if (chars++ == kMaxReadChars) {
            text.resize(i);
            break;
        }
    }
    return text;
}

// A line break or NUL inside a written name or value would end the line early and let the text
// add keys or sections of its own; other control characters would make the file read as no text.
std::string OneLine(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\0')
            continue;
        const bool control = static_cast<unsigned char>(c) < 0x20 && c != '\t';
        out.push_back(control ? ' ' : c);
    }
    return out;
}

// A value the reader would change (surrounding blanks trimmed, one pair of quotes removed) is
// written in double quotes, so that it reads back exactly as written.
std::string StoredValue(const std::string& value)
{
    std::string v = OneLine(value);
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    const bool quoted =
        v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front();
    if (!v.empty() && (blank(v.front()) || blank(v.back()) || quoted))
        return '"' + v + '"';
    return v;
}

bool IsBlank(const std::string& line)
{
    return line.find_first_not_of(" \t") == std::string::npos;
}

// A new section at the end of a file is set off by a blank line, as people write them.
void SeparateFromPrevious(IniDocument& doc)
{
    if (!doc.lines.empty() && !IsBlank(doc.lines.back()))
        doc.lines.emplace_back();
}

constexpr int kNotText = 84;  // EILSEQ

IoResult NotText(const std::string& file)
{
    return IoResult::Fail("it is not a text file in UTF-8 or UTF-16", kNotText).About(file, true);
}

// Loads a file for reading; a missing, unreadable or unparseable file reads as empty (Check
// tells them apart).
IniDocument LoadForRead(FileSystem& fs, const std::string& file)
{
    std::string raw;
    IniDocument doc;
    if (!fs.ReadFile(file, raw) || !ParseIniDocument(raw, doc))
        return {};
    return doc;
}

// Loads a file for rewriting. A file that exists but cannot be read is an error: writing over
// it would lose what it holds.
IoResult LoadForWrite(FileSystem& fs, const std::string& file, IniDocument& doc, bool& exists)
{
    exists = fs.Exists(file);
    if (!exists)
        return IoResult::Ok();
    std::string raw;
    IoResult r = fs.ReadFile(file, raw);
    if (!r)
        return r.About(file, true);
    if (!ParseIniDocument(raw, doc))
        return NotText(file);
    return IoResult::Ok();
}

// Removes every section named `section`; returns the line where the first one stood, or kNoLine.
std::size_t RemoveSections(IniDocument& doc, const std::string& section)
{
    std::size_t first = kNoLine;
    for (;;) {
        const std::size_t header = FindSection(doc, section);
        if (header == kNoLine)
            return first;
        if (first == kNoLine)
            first = header;
        const std::size_t end = SectionEnd(doc, header);
        doc.lines.erase(doc.lines.begin() + static_cast<std::ptrdiff_t>(header),
                        doc.lines.begin() + static_cast<std::ptrdiff_t>(end));
    }
}

// What a rewritten section keeps of the old one, in order: its blank and comment lines where
// they stood, and an empty optional for each key line, the place of a new key. People comment
// what they edit by hand; the comment lines of later sections of the same name, which go with
// them, come after the first section's lines.
std::vector<std::optional<std::string>> KeptLines(const IniDocument& doc,
                                                  const std::string& section)
{
    std::vector<std::optional<std::string>> kept;
    std::size_t tail = 0;  // where the first section's trailing blank lines begin
    std::string name, key, value;
    bool first = true;
    for (std::size_t i = 0; i < doc.lines.size(); ++i) {
        if (!IsSectionHeader(doc.lines[i], name) || !SameName(name, section))
            continue;
        const std::size_t end = SectionEnd(doc, i);
        for (std::size_t k = i + 1; k < end; ++k) {
            const std::string& line = doc.lines[k];
            if (first && IsKeyLine(line, key, value))
                kept.emplace_back();
            else if (first && IsBlank(line))
                kept.emplace_back(line);
            else if (IsCommentLine(line))
                kept.insert(
                    kept.begin() + static_cast<std::ptrdiff_t>(first ? kept.size() : tail++), line);
            if (first && !IsBlank(line))
                tail = kept.size();
        }
        first = false;
        i = end - 1;
    }
    return kept;
}

bool FindKey(const IniDocument& doc, const std::string& section, const std::string& key,
             std::string& value)
{
    const std::size_t header = FindSection(doc, section);
    if (header == kNoLine)
        return false;
    const std::size_t end = SectionEnd(doc, header);
    std::string name;
    for (std::size_t i = header + 1; i < end; ++i) {
        if (IsKeyLine(doc.lines[i], name, value) && SameName(name, key))
            return true;
    }
    return false;
}

}  // namespace

int ParseLeadingInt(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' ||
                               text[i] == '\r' || text[i] == '\v' || text[i] == '\f'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) {
            value = static_cast<long long>(INT_MAX) + 1;
        }
    }
    if (negative)
        return static_cast<int>(-value < INT_MIN ? INT_MIN : -value);
    return static_cast<int>(value > INT_MAX ? INT_MAX : value);
}

PrivateProfile::PrivateProfile(FileSystem& fs) : fs_(fs) {}

IoResult PrivateProfile::Check(const std::string& file)
{
    if (!fs_.Exists(file))
        return IoResult::Ok();
    std::string raw;
    if (IoResult r = fs_.ReadFile(file, raw); !r)
        return r.About(file, true);
    IniDocument doc;
    return ParseIniDocument(raw, doc) ? IoResult::Ok() : NotText(file);
}

std::string PrivateProfile::GetString(const std::string& file, const std::string& section,
                                      const std::string& key, const std::string& fallback)
{
    std::string value;
    if (!FindKey(LoadForRead(fs_, file), section, key, value))
        return Truncated(fallback);
    return Truncated(std::move(value));
}

int PrivateProfile::GetInt(const std::string& file, const std::string& section,
                           const std::string& key, int fallback)
{
    std::string value;
    if (!FindKey(LoadForRead(fs_, file), section, key, value))
        return fallback;
    return ParseLeadingInt(value);
}

std::vector<std::string> PrivateProfile::GetKeys(const std::string& file,
                                                 const std::string& section)
{
    const IniDocument doc = LoadForRead(fs_, file);
    std::vector<std::string> keys;
    const std::size_t header = FindSection(doc, section);
    if (header == kNoLine)
        return keys;
    const std::size_t end = SectionEnd(doc, header);
    std::string name, value;
    for (std::size_t i = header + 1; i < end; ++i) {
        if (!IsKeyLine(doc.lines[i], name, value))
            continue;
        bool seen = false;
        for (const std::string& k : keys) seen = seen || SameName(k, name);
        if (!seen)
            keys.push_back(name);
    }
    return keys;
}

std::vector<std::pair<std::string, std::string>> PrivateProfile::GetSection(
    const std::string& file, const std::string& section)
{
    const IniDocument doc = LoadForRead(fs_, file);
    std::vector<std::pair<std::string, std::string>> entries;
    const std::size_t header = FindSection(doc, section);
    if (header == kNoLine)
        return entries;
    const std::size_t end = SectionEnd(doc, header);
    std::unordered_set<std::string> seen;  // lower-cased names: sections can be long
    std::string name, value;
    for (std::size_t i = header + 1; i < end; ++i) {
        if (!IsKeyLine(doc.lines[i], name, value))
            continue;
        std::string folded = name;
        for (char& c : folded) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (seen.insert(std::move(folded)).second)
            entries.emplace_back(name, Truncated(std::move(value)));
    }
    return entries;
}

bool PrivateProfile::HasSection(const std::string& file, const std::string& section)
{
    return FindSection(LoadForRead(fs_, file), section) != kNoLine;
}

IoResult PrivateProfile::WriteString(const std::string& file, const std::string& section,
                                     const std::string& key, const std::string& value)
{
    return WriteStrings(file, section, {{key, value}});
}

IoResult PrivateProfile::WriteStrings(const std::string& file, const std::string& section,
                                      const std::vector<std::pair<std::string, std::string>>& keys)
{
    IniDocument doc;
    bool exists = false;
    if (IoResult r = LoadForWrite(fs_, file, doc, exists); !r)
        return r;
    const std::string sectionName = OneLine(section);
    std::size_t header = FindSection(doc, sectionName);
    if (header == kNoLine) {
        SeparateFromPrevious(doc);
        header = doc.lines.size();
        doc.lines.push_back("[" + sectionName + "]");
    }
    for (const auto& [rawKey, value] : keys) {
        const std::string key = OneLine(rawKey);
        const std::string line = key + "=" + StoredValue(value);
        const std::size_t end = SectionEnd(doc, header);
        std::string name, old;
        bool replaced = false;
        for (std::size_t i = header + 1; i < end && !replaced; ++i) {
            if (IsKeyLine(doc.lines[i], name, old) && SameName(name, key)) {
                doc.lines[i] = line;
                replaced = true;
            }
        }
        if (replaced)
            continue;
        // A new key goes after the section's last non-blank line, before the gap to the next.
        std::size_t at = end;
        while (at > header + 1 && IsBlank(doc.lines[at - 1])) --at;
        doc.lines.insert(doc.lines.begin() + static_cast<std::ptrdiff_t>(at), line);
    }
    return fs_.WriteFileAtomic(file, SerializeIniDocument(doc)).About(file, false);
}

IoResult PrivateProfile::DeleteSection(const std::string& file, const std::string& section)
{
    IniDocument doc;
    bool exists = false;
    if (IoResult r = LoadForWrite(fs_, file, doc, exists); !r)
        return r;
    if (!exists || RemoveSections(doc, section) == kNoLine)
        return IoResult::Ok();
    return fs_.WriteFileAtomic(file, SerializeIniDocument(doc)).About(file, false);
}

IoResult PrivateProfile::ReplaceSection(
    const std::string& file, const std::string& section,
    const std::vector<std::pair<std::string, std::string>>& keys)
{
    IniDocument doc;
    bool exists = false;
    if (IoResult r = LoadForWrite(fs_, file, doc, exists); !r)
        return r;
    const std::vector<std::optional<std::string>> kept = KeptLines(doc, section);
    std::size_t at = RemoveSections(doc, section);
    if (at == kNoLine) {
        SeparateFromPrevious(doc);
        at = doc.lines.size();
    }
    // Appended rather than "[" + name: GCC 12 at -O3 takes the prepend for an overlapping copy.
    std::vector<std::string> block{std::string("[").append(OneLine(section)).append("]")};
    const auto keyLine = [](const std::pair<std::string, std::string>& kv) {
        return OneLine(kv.first) + "=" + StoredValue(kv.second);
    };
    // The new keys take the old key lines' places in order; the rest follow the last of them, or
    // the section's last comment when it had no keys.
    std::size_t next = 0;
    std::size_t more = kNoLine;
    for (const std::optional<std::string>& line : kept) {
        if (line) {
            block.push_back(*line);
        } else if (next < keys.size()) {
            block.push_back(keyLine(keys[next++]));
            more = block.size();
        }
    }
    if (more == kNoLine) {
        more = block.size();
        while (more > 1 && IsBlank(block[more - 1])) --more;
    }
    // A gap kept for a section that no longer follows would dangle at the end of the file.
    if (at == doc.lines.size())
        while (block.size() > more && IsBlank(block.back())) block.pop_back();
    std::vector<std::string> rest;
    for (; next < keys.size(); ++next) rest.push_back(keyLine(keys[next]));
    block.insert(block.begin() + static_cast<std::ptrdiff_t>(more), rest.begin(), rest.end());
    doc.lines.insert(doc.lines.begin() + static_cast<std::ptrdiff_t>(at), block.begin(),
                     block.end());
    return fs_.WriteFileAtomic(file, SerializeIniDocument(doc)).About(file, false);
}

}  // namespace brevak
