/*
 * Reads INI bytes in UTF-8 or UTF-16 into UTF-8 lines and writes them back in the encoding found.
 * ParseIniDocument settles the encoding, converts, refuses what is not text and only then cuts
 * lines, so the line functions see no UTF-16 and no line ends. Lines are stored whole, comments
 * and blanks included, and are interpreted anew at each question. FindSection and SectionEnd give
 * indexes into doc.lines, which go stale when lines are inserted or removed before them.
 */
#include "platform/ini/IniDocument.h"

#include <cstdint>
#include <utility>

namespace brevak {
namespace {

// The result is a view into s, valid only as long as the caller's text. A line of nothing but
// blanks becomes empty.
std::string_view Trim(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// The lead byte tells the length and each following byte carries six bits: 0x20AC gives E2 82 AC.
// Surrogates are not checked here; Utf16ToUtf8 replaces them before calling.
void AppendUtf8(std::string& out, uint32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Utf16ToUtf8(std::string_view raw, bool bigEndian)
{
    std::string out;
    out.reserve(raw.size());
    const std::size_t units = raw.size() / 2;  // an odd last byte is not a character
    auto unit = [&](std::size_t i) {
        const auto lo =
            static_cast<uint32_t>(static_cast<uint8_t>(raw[2 * i + (bigEndian ? 1 : 0)]));
        const auto hi =
            static_cast<uint32_t>(static_cast<uint8_t>(raw[2 * i + (bigEndian ? 0 : 1)]));
        return lo | hi << 8;
    };
    for (std::size_t i = 0; i < units; ++i) {
        const uint32_t u = unit(i);
        // A high and a low surrogate join into one character: D83D DE00 gives 0x10000 + (0x3D <<
        // 10) + 0x200 = 0x1F600. The extra ++i skips the low half.
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units) {
            const uint32_t low = unit(i + 1);
            if (low >= 0xDC00 && low < 0xE000) {
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        // A surrogate without its partner becomes U+FFFD. Only that unit is used up, so the one
        // after it is still decoded by itself.
        AppendUtf8(out, (u >= 0xD800 && u < 0xE000) ? 0xFFFD : u);
    }
    return out;
}

// Every other byte 0, starting at `zeroAt`, and none of the others: ASCII-range UTF-16.
bool LooksLikeBomlessUtf16(std::string_view raw, std::size_t zeroAt)
{
    if (raw.size() < 2 || raw.size() % 2 != 0)
        return false;
    // The even size keeps both indexes in range. With zeroAt 1, "A" stored as 41 00 passes as
    // little-endian. Units from U+0001 to U+00FF pass, and a single one outside that range makes
    // the whole text fail.
    for (std::size_t i = 0; i < raw.size(); i += 2) {
        if (raw[i + zeroAt] != '\0' || raw[i + 1 - zeroAt] == '\0')
            return false;
    }
    return true;
}

// Text people write holds no NUL and no control character but tab, line ends, form feed and
// the old end-of-file mark; binary data nearly always does.
bool IsText(std::string_view text)
{
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f' && b != '\v' && b != 0x1A)
            return false;
    }
    return true;
}

// Invalid UTF-8 becomes U+FFFD, so any text can be stored as UTF-16.
std::string Utf8ToUtf16(std::string_view text, bool bigEndian)
{
    std::string out;
    out.reserve(text.size() * 2);
    auto put = [&](uint32_t u) {
        const char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
        out.push_back(bigEndian ? hi : lo);
        out.push_back(bigEndian ? lo : hi);
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const uint8_t b = static_cast<uint8_t>(text[i]);
        // These defaults stand for a bad byte: it alone is replaced and decoding resumes at the
        // next one, so C3 41 gives U+FFFD and then "A".
        uint32_t cp = 0xFFFD;
        std::size_t len = 1;
        if (b < 0x80) {
            cp = b;
        } else {
            std::size_t need = 0;
            // Stray continuation bytes, C0, C1 and F5 upwards match no case and leave need at 0,
            // so they are replaced.
            if (b >= 0xC2 && b < 0xE0)
                need = 2;
            else if (b >= 0xE0 && b < 0xF0)
                need = 3;
            else if (b >= 0xF0 && b < 0xF5)
                need = 4;
            if (need && i + need <= text.size()) {
                // The mask strips the length marker from the lead byte: 0x1F for two bytes, 0x0F
                // for three, 0x07 for four.
                uint32_t v = b & (0x7F >> need);
                bool ok = true;
                for (std::size_t k = 1; k < need && ok; ++k) {
                    const uint8_t c = static_cast<uint8_t>(text[i + k]);
                    ok = (c & 0xC0) == 0x80;
                    v = (v << 6) | (c & 0x3F);
                }
                // Each length has a smallest value it may encode, which rejects overlong forms: E0
                // 80 80 decodes to 0, below 0x800. Surrogates and values above 0x10FFFF are
                // refused as well.
                const uint32_t min = need == 2 ? 0x80 : need == 3 ? 0x800 : 0x10000;
                if (ok && v >= min && v <= 0x10FFFF && !(v >= 0xD800 && v < 0xE000)) {
                    cp = v;
                    len = need;
                }
            }
        }
        if (cp >= 0x10000) {
            // The reverse of the joining in Utf16ToUtf8: 0x1F600 less 0x10000 is 0xF600, which
            // splits into D83D and DE00.
            put(0xD800 + ((cp - 0x10000) >> 10));
            put(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            put(cp);
        }
        i += len;
    }
    return out;
}

}  // namespace

bool ParseIniDocument(std::string_view raw, IniDocument& out)
{
    IniDocument doc;
    std::string decoded;
    // After this call raw is a view into decoded, so decoded must stay alive and unchanged until
    // the lines have been copied out.
    const auto fromUtf16 = [&](IniEncoding encoding, std::string_view units, bool bigEndian) {
        doc.encoding = encoding;
        decoded = Utf16ToUtf8(units, bigEndian);
        raw = decoded;
    };
    // A BOM settles the encoding and is removed, so it never becomes part of the first line. The
    // guess from zero bytes is made only when there is none.
    if (raw.size() >= 2 && raw[0] == '\xFF' && raw[1] == '\xFE') {
        fromUtf16(IniEncoding::Utf16Le, raw.substr(2), false);
    } else if (raw.size() >= 2 && raw[0] == '\xFE' && raw[1] == '\xFF') {
        fromUtf16(IniEncoding::Utf16Be, raw.substr(2), true);
    } else if (raw.size() >= 3 && raw.substr(0, 3) == "\xEF\xBB\xBF") {
        doc.encoding = IniEncoding::Utf8Bom;
        raw.remove_prefix(3);
    } else if (LooksLikeBomlessUtf16(raw, 1)) {
        fromUtf16(IniEncoding::Utf16LeNoBom, raw, false);
    } else if (LooksLikeBomlessUtf16(raw, 0)) {
        fromUtf16(IniEncoding::Utf16BeNoBom, raw, true);
    }
    // This must follow the conversion, because ASCII text in UTF-16 is full of NUL bytes. On
    // failure out is left untouched.
    if (!IsText(raw))
        return false;
    bool endSeen = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c != '\n' && c != '\r')
            continue;
        doc.lines.emplace_back(raw.substr(start, i - start));
        std::size_t endLen = 1;
        if (c == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')
            endLen = 2;
        // The first line end found becomes the one for the whole document, so a file with mixed
        // line ends is saved with a single kind.
        if (!endSeen) {
            doc.lineEnd = std::string(raw.substr(i, endLen));
            endSeen = true;
        }
        // Steps over the second byte of a CR LF pair. In "a\r\nb" the end is found at 1, i moves
        // to 2 and the next line starts at 3; otherwise the LF would add an empty line.
        i += endLen - 1;
        start = i + 1;
    }
    // Keeps a last line that has no line end. Text that does end in one gets no extra empty line:
    // "a\n" is one line.
    if (start < raw.size())
        doc.lines.emplace_back(raw.substr(start));
    out = std::move(doc);
    return true;
}

std::string SerializeIniDocument(const IniDocument& doc)
{
    std::string text;
    // Each line gets a line end, so a file whose last line had none gains one when saved.
    for (const std::string& line : doc.lines) {
        text += line;
        text += doc.lineEnd;
    }
    switch (doc.encoding) {
        case IniEncoding::Utf8:
            return text;
        case IniEncoding::Utf8Bom:
            return "\xEF\xBB\xBF" + text;
        case IniEncoding::Utf16Le:
            return "\xFF\xFE" + Utf8ToUtf16(text, false);
        case IniEncoding::Utf16Be:
            return "\xFE\xFF" + Utf8ToUtf16(text, true);
        case IniEncoding::Utf16LeNoBom:
        case IniEncoding::Utf16BeNoBom: {
            const bool bigEndian = doc.encoding == IniEncoding::Utf16BeNoBom;
            std::string units = Utf8ToUtf16(text, bigEndian);
            // Text beyond the ASCII range could no longer be recognised without its BOM.
            if (!units.empty() && !LooksLikeBomlessUtf16(units, bigEndian ? 0 : 1))
                return (bigEndian ? "\xFE\xFF" : "\xFF\xFE") + units;
            return units;
        }
    }
    return text;
}

bool IsSectionHeader(std::string_view line, std::string& name)
{
    line = Trim(line);
    if (line.empty() || line.front() != '[')
        return false;
    line.remove_prefix(1);
    // Without a ']' the rest of the line is the name, since substr accepts npos: "[Main" gives
    // "Main". Anything after the ']' is ignored.
    const auto close = line.find(']');
    name = std::string(Trim(line.substr(0, close)));
    return true;
}

bool IsKeyLine(std::string_view line, std::string& key, std::string& value)
{
    line = Trim(line);
    if (line.empty() || line.front() == ';' || line.front() == '[')
        return false;
    // The first '=' splits the line, so "a=b=c" has the key "a" and the value "b=c". Key and value
    // are left untouched when the result is false.
    const auto eq = line.find('=');
    if (eq == std::string_view::npos)
        return false;
    key = std::string(Trim(line.substr(0, eq)));
    std::string_view v = Trim(line.substr(eq + 1));
    // Takes off one matching pair of quotes after trimming, so blanks inside the quotes survive.
    // The size test keeps a lone quote from counting as both ends.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    value = std::string(v);
    return true;
}

bool IsCommentLine(std::string_view line)
{
    line = Trim(line);
    return !line.empty() && line.front() == ';';
}

// Folds only A to Z, whatever the locale; other bytes, including those of non-ASCII letters, must
// be equal.
bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

std::size_t FindSection(const IniDocument& doc, std::string_view section)
{
    std::string name;
    for (std::size_t i = 0; i < doc.lines.size(); ++i) {
        // The first of several sections with the same name is returned.
        if (IsSectionHeader(doc.lines[i], name) && SameName(name, section))
            return i;
    }
    return kNoLine;
}

std::size_t SectionEnd(const IniDocument& doc, std::size_t header)
{
    std::string name;
    // The result is one past the section's last line: the next header's index, or lines.size() for
    // the last section. Blank lines and comments before the next header count as part of this
    // section. The header argument must be a real index, not kNoLine.
    std::size_t i = header + 1;
    while (i < doc.lines.size() && !IsSectionHeader(doc.lines[i], name)) ++i;
    return i;
}

}  // namespace brevak
