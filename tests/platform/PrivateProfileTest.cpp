/*
 * Checks reading and writing of ini files against an in-memory file system, so that the tests can
 * state the exact bytes before and after. Two tables drive the parameterized tests: a read row
 * holds a file text and one lookup, a write row holds the old text, a callable that makes the edit
 * and the bytes expected afterwards. Separate tests cover what does not fit a row, such as the
 * length limit, number parsing, huge lines, UTF-16 and failing reads or writes. Every test builds
 * its own file system and reader, so nothing carries over from one case to the next.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/fs/MemoryFileSystem.h"
#include "platform/ini/PrivateProfile.h"

namespace brevak {
namespace {

// The path lies inside a directory, so the tests that use it must create "/d" before they write.
constexpr const char* kFile = "/d/str.ini";

struct ReadCase {
    const char* name;
    // A std::string, because UTF-16 text contains zero bytes: "[" is stored as 5B 00, and a plain
    // C string would end there.
    std::string text;
    const char* section;
    const char* key;
    const char* expected;  // nullptr: missing, so the fallback "<none>" comes back
};

class PrivateProfileRead : public testing::TestWithParam<ReadCase> {};

TEST_P(PrivateProfileRead, FindsTheValue)
{
    const ReadCase& c = GetParam();
    MemoryFileSystem fs;
    fs.CreateDirectories("/d");
    fs.WriteFileAtomic(kFile, c.text);
    PrivateProfile ini(fs);
    EXPECT_EQ(ini.GetString(kFile, c.section, c.key, "<none>"), c.expected ? c.expected : "<none>");
}

// Writes the byte order mark and then each code unit with its low byte first: u"A" becomes FF FE
// 41 00, and 0x8A2D becomes 2D 8A. Surrogate pairs need no extra care, since their units are
// copied one by one.
std::string Utf16Le(const std::u16string& text)
{
    std::string out = "\xFF\xFE";
    for (char16_t u : text) {
        out.push_back(static_cast<char>(u & 0xFF));
        out.push_back(static_cast<char>(u >> 8));
    }
    return out;
}

// The rows fix the reading rules. Section and key names match without regard to case and with
// outer blanks removed, and one matching pair of quotes is taken off a value. The first of several
// equal sections hides the later ones completely: B in the second [s] is not found even though the
// first [S] has no B. The name of a row becomes part of the test name, so it must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrivateProfileRead,
    testing::Values(
        ReadCase{"NamesIgnoreCase", "[PROFILE]\nitemcount=3\n", "Profile", "ItemCount", "3"},
        ReadCase{"MissingSection", "[Skins]\nLan=EN\n", "Profile", "Lan", nullptr},
        ReadCase{"MissingKey", "[Skins]\nLan=EN\n", "Skins", "Other", nullptr},
        ReadCase{"BlanksTrimmed", "  [ Skins ]  \n\t Lan \t=  EN \t\n", "Skins", "Lan", "EN"},
        ReadCase{"QuotesRemoved", "[S]\nName=\"  Hi  \"\n", "S", "Name", "  Hi  "},
        ReadCase{"LoneQuoteKept", "[S]\nName=\"\n", "S", "Name", "\""},
        ReadCase{"SingleQuotesRemoved", "[S]\nName=' Hi '\n", "S", "Name", " Hi "},
        ReadCase{"MixedQuotesKept", "[S]\nName='Hi\"\n", "S", "Name", "'Hi\""},
        ReadCase{"LoneSingleQuoteKept", "[S]\nName='\n", "S", "Name", "'"},
        ReadCase{"EmptyValue", "[S]\nName=\n", "S", "Name", ""},
        ReadCase{"CommentSkipped", "[S]\n;Lan=DE\nLan=EN\n", "S", "Lan", "EN"},
        ReadCase{"CommentOnly", "[S]\n  ; Lan=DE\n", "S", "Lan", nullptr},
        ReadCase{"LineWithoutEqualsIsNoKey", "[S]\nLan\n", "S", "Lan", nullptr},
        ReadCase{"FirstDuplicateKeyWins", "[S]\nLan=DE\nlan=EN\n", "S", "Lan", "DE"},
        ReadCase{"FirstDuplicateSectionWins", "[S]\nA=1\n[s]\nA=2\nB=3\n", "S", "A", "1"},
        ReadCase{"LaterDuplicateSectionUnseen", "[S]\nA=1\n[s]\nB=3\n", "S", "B", nullptr},
        ReadCase{"KeyBeforeAnySection", "A=1\n[S]\nB=2\n", "S", "A", nullptr},
        ReadCase{"ValueKeepsLaterEquals", "[S]\nA=b=c\n", "S", "A", "b=c"},
        ReadCase{"CrLf", "[S]\r\nA=1\r\nB=2\r\n", "S", "B", "2"},
        ReadCase{"CrOnly", "[S]\rA=1\rB=2", "S", "B", "2"},
        ReadCase{"NoFinalLineEnd", "[S]\nA=1", "S", "A", "1"},
        ReadCase{"Utf8Bom", "\xEF\xBB\xBF[S]\nA=1\n", "S", "A", "1"},
        ReadCase{"Utf16LeBom", Utf16Le(u"[S]\r\nA=\u8A2D\u5B9A\u6A94 1\r\n"), "S", "A",
                 "\xE8\xA8\xAD\xE5\xAE\x9A\xE6\xAA\x94 1"},
        ReadCase{"EmptySectionName", "[]\nItem1=Click\n", "", "Item1", "Click"},
        ReadCase{"EmptyNameIsNotAnyName", "[Setting-EN]\nItem1=Click\n", "", "Item1", nullptr}),
    [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

TEST(PrivateProfile, MissingFileReadsAsFallback)
{
    MemoryFileSystem fs;
    PrivateProfile ini(fs);
    // Called without a fallback, GetString answers with an empty string; GetInt hands back the 7
    // it was given.
    EXPECT_EQ(ini.GetString("/nowhere/str.ini", "Profile", "ItemCount"), "");
    EXPECT_EQ(ini.GetInt("/nowhere/str.ini", "Profile", "ItemCount", 7), 7);
    EXPECT_FALSE(ini.HasSection("/nowhere/str.ini", "Profile"));
    EXPECT_TRUE(ini.GetKeys("/nowhere/str.ini", "Profile").empty());
}

// The limit counts characters, not bytes. B comes back as 1023 letters in 2046 bytes; a limit of
// 1023 bytes would end in the middle of the 512th letter.
TEST(PrivateProfile, ReadsStopAt1023Characters)
{
    MemoryFileSystem fs;
    std::string accented;
    for (int i = 0; i < 1500; ++i)
        accented += "\xC3\xA9";  // two bytes each: a cut must not split one
    fs.WriteFileAtomic("a.ini", "[S]\nA=" + std::string(5000, 'x') + "\nB=" + accented + "\n");
    PrivateProfile ini(fs);
    EXPECT_EQ(ini.GetString("a.ini", "S", "A"), std::string(1023, 'x'));
    EXPECT_EQ(ini.GetString("a.ini", "S", "B"), accented.substr(0, 2 * 1023));
}

// Blanks before the number are skipped, a sign is accepted, and reading stops at the first other
// character. Text without digits gives 0. Numbers out of range are held at the limits, so
// 4294967295 becomes INT_MAX and does not wrap to -1.
TEST(PrivateProfile, IntegersUseTheLeadingDigits)
{
    const struct {
        const char* text;
        int expected;
    } cases[] = {{"3", 3},
                 {" 42abc", 42},
                 {"abc", 0},
                 {"", 0},
                 {"-7", -7},
                 {"+5", 5},
                 {"4294967295", INT_MAX},
                 {"-99999999999", INT_MIN}};
    MemoryFileSystem fs;
    PrivateProfile ini(fs);
    for (const auto& c : cases) {
        // The file changes under the same reader on each pass, so a reader that held on to the
        // previous text would fail from the second case on.
        fs.WriteFileAtomic("n.ini", std::string("[S]\nN=") + c.text + "\n");
        // No case expects 99, so a result of 0 for "abc" or for an empty value shows that the key
        // was found and the fallback left alone.
        EXPECT_EQ(ini.GetInt("n.ini", "S", "N", 99), c.expected) << c.text;
        // The free function gets the text as it stands, with the blank in " 42abc", which a value
        // read from the file has already lost.
        EXPECT_EQ(ParseLeadingInt(c.text), c.expected) << c.text;
    }
    EXPECT_EQ(ini.GetInt("n.ini", "S", "Missing", 99), 99);
}

TEST(PrivateProfile, MegabyteLineOfGarbageIsJustALine)
{
    MemoryFileSystem fs;
    std::string garbage(1 << 20, '\0');
    // Repeats six bytes: two that form no valid UTF-8, then the characters with a meaning in ini
    // files. As the line begins with 0x80, it is neither a section header nor a comment, despite
    // the "[" and ";" in it.
    for (std::size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<char>("\x80\xFF=[;x"[i % 6]);
    const std::string text = "[S]\n" + garbage + "\nA=1\n";
    fs.WriteFileAtomic("g.ini", text);
    PrivateProfile ini(fs);
    EXPECT_EQ(ini.GetString("g.ini", "S", "A"), "1");
    ASSERT_TRUE(ini.WriteString("g.ini", "S", "A", "2"));
    std::string after;
    fs.ReadFile("g.ini", after);
    // Only the line of A may differ. The stray bytes must come back one for one, so the text
    // cannot be passed through a conversion that replaces invalid sequences.
    EXPECT_EQ(after, "[S]\n" + garbage + "\nA=2\n");
    // With control characters in it, the file is no text: read as empty, never written over.
    garbage[7] = '\x01';
    // One 0x01 in a megabyte is enough to change the outcome: A=1 is still in the file, but it is
    // no longer found.
    fs.WriteFileAtomic("g.ini", "[S]\n" + garbage + "\nA=1\n");
    EXPECT_EQ(ini.GetString("g.ini", "S", "A"), "");
    EXPECT_FALSE(ini.WriteString("g.ini", "S", "A", "2"));
}

TEST(PrivateProfile, KeysInFileOrderFirstOccurrenceOnly)
{
    MemoryFileSystem fs;
    fs.WriteFileAtomic("k.ini", "[S]\nB=1\n;C=0\nA=2\nb=3\nnokey\n[T]\nD=4\n");
    PrivateProfile ini(fs);
    // "b" repeats "B" in another case and is left out, and the first spelling is the one reported.
    // The comment line and the line without an equals sign add no key, and D belongs to the next
    // section.
    EXPECT_EQ(ini.GetKeys("k.ini", "s"), (std::vector<std::string>{"B", "A"}));
    EXPECT_TRUE(ini.HasSection("k.ini", "t"));
}

struct WriteCase {
    const char* name;
    const char* before;  // nullptr: no file
    // A callable and not a set of arguments, so that one table can cover single writes, lists of
    // keys, deletions and whole-section replacements.
    std::function<IoResult(PrivateProfile&)> write;
    // Compared byte for byte, so line ends and a byte order mark count as well.
    std::string after;
};

class PrivateProfileWrite : public testing::TestWithParam<WriteCase> {};

TEST_P(PrivateProfileWrite, RewritesOnlyWhatItMust)
{
    const WriteCase& c = GetParam();
    MemoryFileSystem fs;
    // Needed even when the row starts without a file, because a write into a missing directory
    // fails.
    fs.CreateDirectories("/d");
    // A null text leaves the file absent, which is not the same start as an empty file.
    if (c.before)
        fs.WriteFileAtomic(kFile, c.before);
    PrivateProfile ini(fs);
    // Stops the test if the edit reports failure, before old bytes are compared with the new text.
    ASSERT_TRUE(c.write(ini));
    std::string bytes;
    ASSERT_TRUE(fs.ReadFile(kFile, bytes));
    EXPECT_EQ(bytes, c.after);
}

IoResult Write(PrivateProfile& ini, const char* s, const char* k, const char* v)
{
    return ini.WriteString(kFile, s, k, v);
}

// An existing key is replaced on its own line and takes the caller's spelling, so "A=1" turns into
// "a=9". A new key goes after the last filled line of its section, which leaves the blank line
// before the next header in place, and it takes over the file's line ends. A new section is set
// off by a blank line. Line breaks inside a value turn into blanks one by one, so "\r\n" leaves
// two.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrivateProfileWrite,
    testing::Values(
        WriteCase{"CreatesFileAndSection", nullptr,
                  [](PrivateProfile& i) { return Write(i, "S", "A", "1"); }, "[S]\nA=1\n"},
        WriteCase{"ReplacesKeyInPlaceKeepingComments", "; top\n[S]\nA=1\n; keep\nB=2\n",
                  [](PrivateProfile& i) { return Write(i, "s", "a", "9"); },
                  "; top\n[S]\na=9\n; keep\nB=2\n"},
        WriteCase{"NewKeyAtEndOfItsSection", "[S]\nA=1\n\n[T]\nX=1\n",
                  [](PrivateProfile& i) { return Write(i, "S", "B", "2"); },
                  "[S]\nA=1\nB=2\n\n[T]\nX=1\n"},
        WriteCase{"NewSectionAppended", "[S]\nA=1\n",
                  [](PrivateProfile& i) { return Write(i, "T", "X", "1"); },
                  "[S]\nA=1\n\n[T]\nX=1\n"},
        WriteCase{"FirstDuplicateReplaced", "[S]\nA=1\nA=5\n[s]\nA=2\n",
                  [](PrivateProfile& i) { return Write(i, "S", "A", "3"); },
                  "[S]\nA=3\nA=5\n[s]\nA=2\n"},
        WriteCase{"CrLfKept", "[S]\r\nA=1\r\n",
                  [](PrivateProfile& i) { return Write(i, "S", "B", "2"); },
                  "[S]\r\nA=1\r\nB=2\r\n"},
        WriteCase{"BomKept", "\xEF\xBB\xBF[S]\nA=1\n",
                  [](PrivateProfile& i) { return Write(i, "S", "A", "2"); },
                  "\xEF\xBB\xBF[S]\nA=2\n"},
        WriteCase{"LineBreaksCannotAddKeys", "[S]\nA=1\n",
                  [](PrivateProfile& i) { return Write(i, "S", "A", "x\n[Evil]\r\nB=1"); },
                  "[S]\nA=x [Evil]  B=1\n"},
        WriteCase{
            "ValuesThatWouldChangeAreQuoted", "[S]\n",
            [](PrivateProfile& i) {
                // Reading would strip the last blank of "Scroll " and the quotes of "\"x\"", so
                // both are wrapped in an extra pair. "a b" reads back unchanged and stays bare.
                return i.WriteStrings(kFile, "S", {{"A", "Scroll "}, {"B", "\"x\""}, {"C", "a b"}});
            },
            "[S]\nA=\"Scroll \"\nB=\"\"x\"\"\nC=a b\n"},
        WriteCase{"SeveralKeysAtOnce", "[S]\nItem8=keep\nItem2=old\n",
                  [](PrivateProfile& i) {
                      // Item2 is replaced where it stands. Item1 is new and goes to the end,
                      // although it comes first in the list, and the unlisted Item8 is kept.
                      return i.WriteStrings(kFile, "S", {{"Item1", "a"}, {"Item2", "b"}});
                  },
                  "[S]\nItem8=keep\nItem2=b\nItem1=a\n"},
        WriteCase{"DeleteSectionAndDuplicates", "[S]\nA=1\n[T]\nB=2\n[s]\nC=3\n",
                  [](PrivateProfile& i) { return i.DeleteSection(kFile, "S"); }, "[T]\nB=2\n"},
        WriteCase{"DeleteMissingSectionChangesNothing", "[T]\r\nB=2",
                  [](PrivateProfile& i) { return i.DeleteSection(kFile, "S"); }, "[T]\r\nB=2"},
        WriteCase{"ReplaceSectionWhereItStood",
                  "; top\n[Profile]\nItem0=x\nItem1=y\n[Skins]\nLan=EN\n",
                  [](PrivateProfile& i) {
                      // Unlike WriteStrings, this drops the keys that are not in the list: Item1
                      // disappears. The header takes the caller's spelling, and the section keeps
                      // its place between its neighbours.
                      return i.ReplaceSection(
                          kFile, "PROFILE",
                          {{"CurProfileName", "a"}, {"ItemCount", "1"}, {"Item0", "a"}});
                  },
                  "; top\n[PROFILE]\nCurProfileName=a\nItemCount=1\nItem0=a\n[Skins]\nLan=EN\n"},
        WriteCase{"ReplaceKeepsTheGapToTheNextSection", "[Profile]\nItem0=x\n\n[Skins]\nLan=EN\n",
                  [](PrivateProfile& i) {
                      // The blank line after the last key counts as the gap to the next section,
                      // so it outlives the keys.
                      return i.ReplaceSection(kFile, "Profile", {{"A", "1"}});
                  },
                  "[Profile]\nA=1\n\n[Skins]\nLan=EN\n"},
        WriteCase{
            "ReplaceKeepsCommentsWhereTheKeysStand",
            "; top\n[Tab]\n; how often\nMacroLoopTimes=1\nItem0=a\n\n; the release\n"
            "Item1=b\n; end\n\n[T]\nX=1\n",
            [](PrivateProfile& i) {
                // Item2 had no line before, so it follows Item1 directly and lands ahead of the
                // closing comment and the gap.
                return i.ReplaceSection(
                    kFile, "Tab",
                    {{"MacroLoopTimes", "2"}, {"Item0", "x"}, {"Item1", "y"}, {"Item2", "z"}});
            },
            "; top\n[Tab]\n; how often\nMacroLoopTimes=2\nItem0=x\n\n; the release\n"
            "Item1=y\nItem2=z\n; end\n\n[T]\nX=1\n"},
        WriteCase{"ReplaceWithFewerKeysLosesNoComment", "[S]\nA=1\n; b\nB=2\n; c\nC=3\n",
                  [](PrivateProfile& i) {
                      // The lines of B and C go, but the comments above them stay, even with no
                      // key left below.
                      return i.ReplaceSection(kFile, "S", {{"A", "9"}});
                  },
                  "[S]\nA=9\n; b\n; c\n"},
        WriteCase{"ReplaceCommentOnlySectionAddsKeysAfterThem",
                  "[S]\n; filled in later\n\n[T]\nX=1\n",
                  [](PrivateProfile& i) {
                      // There is no key line to go by here, so the new key is placed after the
                      // last comment and before the gap.
                      return i.ReplaceSection(kFile, "S", {{"A", "1"}});
                  },
                  "[S]\n; filled in later\nA=1\n\n[T]\nX=1\n"},
        WriteCase{"ReplaceKeepsCommentsOfADuplicate", "[S]\n; one\nA=1\n\n[s]\n ; two\nA=2\n",
                  [](PrivateProfile& i) {
                      // Both sections become one. The second header, its key and the blank line
                      // between them are gone, while its comment moves up behind the new key with
                      // its indentation intact.
                      return i.ReplaceSection(kFile, "S", {{"A", "3"}});
                  },
                  "[S]\n; one\nA=3\n ; two\n"},
        WriteCase{"SingleQuotedValuesAreQuoted", "[S]\n",
                  [](PrivateProfile& i) {
                      // A full pair of single quotes would be removed on reading, so it is wrapped
                      // in double quotes. A single quote without a partner is left alone by the
                      // reader and needs no wrapping.
                      return i.WriteStrings(kFile, "S", {{"A", "'x'"}, {"B", "'x"}});
                  },
                  "[S]\nA=\"'x'\"\nB='x\n"},
        WriteCase{"ReplaceMissingSectionAppends", "[Skins]\nLan=EN\n",
                  [](PrivateProfile& i) { return i.ReplaceSection(kFile, "Profile", {}); },
                  "[Skins]\nLan=EN\n\n[Profile]\n"}),
    [](const testing::TestParamInfo<WriteCase>& info) { return info.param.name; });

// Each value holds something the reader could take for syntax: outer blanks, paired or lone
// quotes, or an equals, comment or section mark. Writer and reader must agree on quoting; a change
// to one side alone breaks the round trip.
TEST(PrivateProfile, WrittenValuesReadBackExactly)
{
    MemoryFileSystem fs;
    PrivateProfile ini(fs);
    for (const std::string v :
         {"Scroll ", " x", "\"q\"", "\"", "", "a=b", ";c", "[d]", "'q'", "'", "'q\"", "\"'q'\""}) {
        ASSERT_TRUE(ini.WriteString("v.ini", "S", "K", v));
        EXPECT_EQ(ini.GetString("v.ini", "S", "K", "<none>"), v);
    }
}

TEST(PrivateProfile, Utf16FilesStayUtf16)
{
    MemoryFileSystem fs;
    fs.WriteFileAtomic("u.ini", Utf16Le(u"[S]\r\nA=1\r\n"));
    PrivateProfile ini(fs);
    // The value is passed in as UTF-8, three bytes here, and is stored as the single unit 0x6A94,
    // that is 94 6A. Reading turns it back into the same three bytes.
    ASSERT_TRUE(ini.WriteString("u.ini", "S", "B", "\xE6\xAA\x94"));
    std::string bytes;
    fs.ReadFile("u.ini", bytes);
    EXPECT_EQ(bytes, Utf16Le(u"[S]\r\nA=1\r\nB=\u6A94\r\n"));
    EXPECT_EQ(ini.GetString("u.ini", "S", "B"), "\xE6\xAA\x94");
}

TEST(PrivateProfile, NeverWritesOverAFileItCouldNotRead)
{
    MemoryFileSystem fs;
    fs.WriteFileAtomic("a.ini", "[S]\nA=1\n");
    // The file exists but cannot be read. If that were handled like a missing file, a write would
    // start from empty text and wipe out the content.
    fs.FailReads("a.ini");
    PrivateProfile ini(fs);
    EXPECT_FALSE(ini.WriteString("a.ini", "S", "A", "2"));
    EXPECT_FALSE(ini.DeleteSection("a.ini", "S"));
    EXPECT_FALSE(ini.ReplaceSection("a.ini", "S", {}));
    // Looks at the stored bytes directly, because a normal read of this file is set to fail.
    EXPECT_EQ(fs.Files().at("a.ini"), "[S]\nA=1\n");
}

TEST(PrivateProfile, FailedWriteReportsTheSystemText)
{
    MemoryFileSystem fs;
    PrivateProfile ini(fs);
    // The directory was not created, so the write itself fails, and its message must reach the
    // caller unchanged.
    IoResult r = ini.WriteString("/missing/a.ini", "S", "A", "1");
    EXPECT_FALSE(r);
    EXPECT_EQ(r.error, "No such file or directory");
    fs.FailWrites("No space left on device");
    r = ini.WriteString("a.ini", "S", "A", "1");
    EXPECT_EQ(r.error, "No space left on device");
    // The failed write must not leave an empty or partial file behind.
    EXPECT_FALSE(fs.Exists("a.ini"));
}

}  // namespace
}  // namespace brevak
