// The text of an INI file as lines, with the encoding and line end it was stored in.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace brevak {

// The UTF-16 forms without BOM are only recognised for text in the ASCII range, where every
// other byte is 0 and the order cannot be mistaken.
enum class IniEncoding { Utf8, Utf8Bom, Utf16Le, Utf16Be, Utf16LeNoBom, Utf16BeNoBom };

struct IniDocument {
    IniEncoding encoding = IniEncoding::Utf8;
    std::string lineEnd = "\n";
    std::vector<std::string> lines;  // UTF-8, without line ends
};

inline constexpr std::size_t kNoLine = static_cast<std::size_t>(-1);

// Splits raw file bytes into lines: UTF-8 with or without BOM, UTF-16 with BOM in either byte
// order, or ASCII-range UTF-16 without BOM; CRLF, LF and CR all end a line. The first line end
// found is kept for writing back. False for bytes that are no text (NULs or other control
// characters): such a file must be neither read as empty nor written over.
bool ParseIniDocument(std::string_view raw, IniDocument& doc);
// The bytes to store, in the document's own encoding and line end.
std::string SerializeIniDocument(const IniDocument& doc);

// Line classification with the private-profile rules: surrounding blanks trimmed, ';' starts a
// comment, '[' a section header, a key line needs '='.
bool IsSectionHeader(std::string_view line, std::string& name);
// The value loses one matching pair of double or single quotes around it.
bool IsKeyLine(std::string_view line, std::string& key, std::string& value);
bool IsCommentLine(std::string_view line);

// Case-insensitive (ASCII) name comparison.
bool SameName(std::string_view a, std::string_view b);

// Header line of the first section named `section`, or kNoLine.
std::size_t FindSection(const IniDocument& doc, std::string_view section);
// One past the last line of the section whose header is at `header`.
std::size_t SectionEnd(const IniDocument& doc, std::size_t header);

}  // namespace brevak
