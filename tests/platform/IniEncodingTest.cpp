// Text files in every encoding people and other tools store them in: read, written back in the
// same encoding, and files that are no text left alone.
#include <gtest/gtest.h>

#include <string>

#include "platform/fs/MemoryFileSystem.h"
#include "platform/ini/PrivateProfile.h"

namespace brevak {
namespace {

constexpr const char* kFile = "/d/str.ini";
constexpr const char* kText = "[Profile]\r\nItemCount=2\r\nItem0=Büro\r\n";

std::string Utf16(const std::string& ascii, bool bigEndian)
{
    std::string out;
    for (char c : ascii) {
        out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    }
    return out;
}

// "Büro" in UTF-16: the one character outside ASCII is U+00FC.
std::string Utf16Text(bool bigEndian)
{
    std::string out = Utf16("[Profile]\r\nItemCount=2\r\nItem0=B", bigEndian);
    out += bigEndian ? std::string{'\0', '\xFC'} : std::string{'\xFC', '\0'};
    return out + Utf16("ro\r\n", bigEndian);
}

struct EncodingCase {
    const char* name;
    std::string bytes;
    std::string prefix;  // what a rewritten file must start with
    bool bigEndian;      // UTF-16 byte order, for the check of the written key
    bool utf16;
};

class IniEncoding : public testing::TestWithParam<EncodingCase> {};

TEST_P(IniEncoding, ReadsAndWritesBackInTheSameEncoding)
{
    const EncodingCase& c = GetParam();
    MemoryFileSystem fs;
    fs.CreateDirectories("/d");
    fs.WriteFileAtomic(kFile, c.bytes);
    PrivateProfile ini(fs);
    EXPECT_TRUE(ini.Check(kFile));
    EXPECT_EQ(ini.GetInt(kFile, "profile", "ItemCount", -1), 2);
    EXPECT_EQ(ini.GetString(kFile, "Profile", "Item0"), "Büro");

    ASSERT_TRUE(ini.WriteString(kFile, "Profile", "IsDefault", "Y"));
    const std::string written = fs.Files().at(kFile);
    EXPECT_EQ(written.substr(0, c.prefix.size()), c.prefix);
    const std::string line = c.utf16 ? Utf16("IsDefault=Y\r\n", c.bigEndian) : "IsDefault=Y\r\n";
    EXPECT_NE(written.find(line), std::string::npos);
    EXPECT_EQ(ini.GetString(kFile, "Profile", "IsDefault"), "Y");
    EXPECT_EQ(ini.GetString(kFile, "Profile", "Item0"), "Büro");
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, IniEncoding,
    testing::Values(
        EncodingCase{"Utf8", kText, "[Profile]", false, false},
        EncodingCase{"Utf8Bom", std::string("\xEF\xBB\xBF") + kText, "\xEF\xBB\xBF[", false, false},
        EncodingCase{"Utf16LeBom", "\xFF\xFE" + Utf16Text(false), "\xFF\xFE[", false, true},
        EncodingCase{"Utf16BeBom", "\xFE\xFF" + Utf16Text(true), std::string("\xFE\xFF\0[", 4),
                     true, true},
        EncodingCase{"Utf16LeNoBom", Utf16Text(false), std::string("[\0", 2), false, true},
        EncodingCase{"Utf16BeNoBom", Utf16Text(true), std::string("\0[", 2), true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A file without BOM that gains text beyond what can be recognised without one gets the BOM of
// its byte order, so that it is still read afterwards.
TEST(IniEncodingBomless, NonLatinTextAddsTheBom)
{
    MemoryFileSystem fs;
    fs.CreateDirectories("/d");
    fs.WriteFileAtomic(kFile, Utf16("[Setting-CHS]\r\nItem1=a\r\n", false));
    PrivateProfile ini(fs);
    ASSERT_TRUE(ini.WriteString(kFile, "Setting-CHS", "Item1", "左键"));
    EXPECT_EQ(fs.Files().at(kFile).substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(ini.GetString(kFile, "Setting-CHS", "Item1"), "左键");
}

TEST(IniEncodingNoText, IsReportedAndNeverWrittenOver)
{
    const std::string cases[] = {
        std::string("\x7F"
                    "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0",
                    16),
        std::string("[Profile]\r\nItemCount=1\0\0\x13\x88", 25),
        // Odd length: no UTF-16, and the NULs make it no UTF-8 either.
        std::string("[\0P\0r\0", 7),
    };
    for (const std::string& bytes : cases) {
        MemoryFileSystem fs;
        fs.CreateDirectories("/d");
        fs.WriteFileAtomic(kFile, bytes);
        PrivateProfile ini(fs);
        const IoResult check = ini.Check(kFile);
        EXPECT_FALSE(check);
        EXPECT_TRUE(check.read);
        EXPECT_EQ(check.path, kFile);
        EXPECT_EQ(ini.GetString(kFile, "Profile", "ItemCount", "<none>"), "<none>");
        EXPECT_FALSE(ini.WriteString(kFile, "Profile", "IsDefault", "Y"));
        EXPECT_FALSE(ini.ReplaceSection(kFile, "Profile", {{"ItemCount", "1"}}));
        EXPECT_FALSE(ini.DeleteSection(kFile, "Profile"));
        EXPECT_EQ(fs.Files().at(kFile), bytes);
    }
}

// A control character in a written value would turn the file into one that reads as no text.
TEST(IniEncodingNoText, ControlCharactersInValuesAreNotStored)
{
    MemoryFileSystem fs;
    fs.CreateDirectories("/d");
    PrivateProfile ini(fs);
    ASSERT_TRUE(ini.WriteString(kFile, "s", "k",
                                "a\x01"
                                "b\x1b"));
    EXPECT_TRUE(ini.Check(kFile));
    EXPECT_EQ(ini.GetString(kFile, "s", "k"), "a b ");
}

}  // namespace
}  // namespace brevak
