#include <cstring>

#include "ProfileFixture.h"
#include "profile/FactoryDefaults.h"
#include "profile/LanguageTable.h"
#include "profile/ProvisioningTexts.h"

namespace brevak {
namespace {

// Given to StartUp as its callback: start-up works out a language code and gets back the name of
// the section that holds the labels.
std::string SectionFor(const std::string& code)
{
    return LanguageTable(code).Text(TextId::TextIniSection);
}

// Compares the raw bytes, so bytes that belong to no named setting count as well.
bool SameRecord(const SettingsRecord& a, const SettingsRecord& b)
{
    return std::memcmp(a.Bytes(), b.Bytes(), kRecordSize) == 0;
}

// Starts from a value-initialised record, because the factory step leaves some bytes as they were;
// without that they would be indeterminate and the comparisons would mean nothing.
SettingsRecord Defaults()
{
    SettingsRecord r{};
    ApplyFactoryDefaults(r);
    return r;
}

class ProfileStoreTest : public ProfileFixture {
protected:
    // Brings the store to a running state with profile 0 in use. The host's calls from start-up
    // are dropped so that a test can compare the complete list of calls its own action makes. /out
    // has to exist before an export can write there.
    void Start()
    {
        Provision();
        ASSERT_TRUE(store.StartUp(SectionFor));
        ASSERT_TRUE(fs.CreateDirectories("/out"));
        host.calls.clear();
    }
};

TEST_F(ProfileStoreTest, FirstStartProvisionsAndStampsDefaults)
{
    Provision();
    EXPECT_EQ(File("config.bin"), EncodeRecordFile(Defaults()));
    EXPECT_EQ(ini.GetString(Path("str.ini"), "Profile", "CurProfileName"), "Profile 1");
    EXPECT_EQ(ini.GetString(Path("str.ini"), "Profile", "Item0"), "Profile 1");
    EXPECT_EQ(ini.GetString(Path("str.ini"), "Profile", "ItemCount"), "1");
    const auto base = BaseButtonLabels("EN");
    // Keys count from 1 and the table from 0: Item1 holds base[0] and Item7 holds base[6].
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(ini.GetString(Path("str.ini"), "Setting-EN", "Item" + std::to_string(k + 1)),
                  base[k]);
    }
    // The space at the end belongs to the label and has to survive being written and read.
    EXPECT_EQ(ini.GetString(Path("str.ini"), "Setting-EN", "Item3"), "Scroll ");
    for (int i = 0; i < 6; ++i) {
        const std::string text = Path("str" + std::to_string(i) + ".ini");
        EXPECT_EQ(ini.GetString(text, "Skins", "Lan"), "EN");
        EXPECT_EQ(ini.GetString(text, "Setting-EN", "Item7"), base[6]);
    }

    ASSERT_TRUE(store.StartUp(SectionFor));
    EXPECT_EQ(store.LabelSection(), "Setting-EN");
    EXPECT_EQ(settings.CurrentProfile(), 0);
    EXPECT_EQ(settings.LastSwitchedProfile(), 0);
    EXPECT_TRUE(SameRecord(settings.Working(), Defaults()));
    // Start-up must also have saved the record, not just filled the working copy.
    EXPECT_EQ(RecordIn("config0.bin").sensitivityX, 5);
    EXPECT_EQ(ini.GetString(Path("str0.ini"), "Profile", "IsDefault"), "Y");
    EXPECT_EQ(store.Labels()[1], base[1]);
    settings.DiscardEdits();  // cancel right after the first start
    EXPECT_TRUE(SameRecord(settings.Working(), Defaults()));
    EXPECT_TRUE(Traced("Config file is not exist.\n"));
}

TEST_F(ProfileStoreTest, SecondStartTouchesNothing)
{
    Provision();
    ASSERT_TRUE(store.StartUp(SectionFor));
    SettingsRecord mine = RecordIn("config0.bin");
    // 9 differs from the factory value 5, so a second stamping of the defaults would be noticed.
    mine.sensitivityX = 9;
    PutRecord("config0.bin", mine);
    const auto before = fs.Files();
    const int writes = fs.WriteCount();

    Provision();
    // New settings and a new store over the same files stand for a restarted program: whatever
    // they know must come from disk.
    SettingsStore again;
    ProfileStore second(kFolder, fs, again);
    ASSERT_TRUE(second.StartUp(SectionFor));
    EXPECT_EQ(fs.Files(), before);
    // Equal files are not enough, since rewriting a file with the same bytes would pass that
    // check; the count shows that no write took place.
    EXPECT_EQ(fs.WriteCount(), writes);
    EXPECT_EQ(again.Working().sensitivityX, 9);
    EXPECT_EQ(again.Applied().sensitivityX, 9);
}

TEST_F(ProfileStoreTest, GermanLocaleProvisionsGermanTexts)
{
    Provision("de_DE.UTF-8");
    EXPECT_EQ(ini.GetString(Path("str.ini"), "Profile", "CurProfileName"), "Profil 1");
    EXPECT_EQ(ini.GetString(Path("str3.ini"), "Skins", "Lan"), "DE");
    EXPECT_TRUE(ini.HasSection(Path("str.ini"), "Setting-DE"));
    EXPECT_FALSE(ini.HasSection(Path("str.ini"), "Setting-EN"));
}

// One list and the line it must lead to. startIndex is the current profile before the load, and
// for an unusable list expectedIndex repeats it, as the load must leave it alone.
struct ResolveCase {
    const char* name;
    const char* list;
    int startIndex;
    int expectedIndex;
    bool usable;
};

class ProfileResolution : public ProfileFixture, public testing::WithParamInterface<ResolveCase> {};

// Loads with the given list and checks index, record, text path and hook together, since a load
// must either change all that belongs to the chosen line or nothing.
TEST_P(ProfileResolution, PicksTheFileToLoad)
{
    const ResolveCase& c = GetParam();
    ASSERT_TRUE(fs.CreateDirectories(kFolder));
    ASSERT_TRUE(fs.WriteFileAtomic(Path("str.ini"), std::string("[Profile]\n") + c.list));
    // Each record names its own file: config1.bin is filled with 11, config5.bin with 15, so the
    // working copy tells which one was read.
    for (int i = 0; i < 6; ++i)
        PutRecord("config" + std::to_string(i) + ".bin", Filled(static_cast<uint8_t>(10 + i)));
    int hookCalls = 0;
    // The hook changes one byte of the loaded record. The expected record gets the same change,
    // which proves that the hook works on what ends up in the working copy.
    store.SetMacroHook([&](SettingsRecord& r) {
        ++hookCalls;
        r.macroSlot[0][0] = 0x42;
    });
    settings.SetCurrentProfile(static_cast<uint8_t>(c.startIndex));
    // 0xEE is outside the 10 to 15 used by the files, so an untouched working copy can be told
    // from a loaded one.
    settings.Working() = Filled(0xEE);

    EXPECT_EQ(store.LoadCurrentProfile(), c.usable);
    EXPECT_EQ(settings.CurrentProfile(), c.expectedIndex);
    if (c.usable) {
        SettingsRecord expected = Filled(static_cast<uint8_t>(10 + c.expectedIndex));
        expected.macroSlot[0][0] = 0x42;
        EXPECT_TRUE(SameRecord(settings.Working(), expected));
        EXPECT_EQ(store.TextPath(), Path("str" + std::to_string(c.expectedIndex) + ".ini"));
        EXPECT_EQ(hookCalls, 1);
    } else {
        EXPECT_TRUE(SameRecord(settings.Working(), Filled(0xEE)));
        EXPECT_EQ(store.TextPath(), Path("str.ini"));
        EXPECT_EQ(hookCalls, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileResolution,
    testing::Values(
        ResolveCase{"FirstDuplicateWins",
                    "CurProfileName=PROFILE 1\nItemCount=4\nItem0=A\nItem1=PROFILE 1\nItem2=B\n"
                    "Item3=PROFILE 1\n",
                    0, 1, true},
        ResolveCase{"NamesCompareWithoutCase",
                    "CurProfileName=profile 2\nItemCount=2\nItem0=PROFILE 1\nItem1=PROFILE 2\n", 0,
                    1, true},
        ResolveCase{"EqualNameBeforePrefix",
                    "CurProfileName=Gaming 1\nItemCount=2\nItem0=Gaming 10\nItem1=gaming 1\n", 0,
                    1, true},
        ResolveCase{"PrefixWhenNoneEquals",
                    "CurProfileName=gam\nItemCount=3\nItem0=Work\nItem1=Gaming\nItem2=Game\n", 0,
                    1, true},
        ResolveCase{"NoMatchKeepsIndex", "CurProfileName=X\nItemCount=3\nItem0=A\nItem1=B\n", 2, 2,
                    true},
        ResolveCase{"SevenIsTooMany", "CurProfileName=A\nItemCount=7\nItem6=A\n", 0, 0, false},
        ResolveCase{"Letters", "CurProfileName=A\nItemCount=abc\nItem0=A\n", 1, 1, false},
        ResolveCase{"Zero", "CurProfileName=A\nItemCount=0\nItem0=A\n", 0, 0, false},
        ResolveCase{"Negative", "CurProfileName=A\nItemCount=-2\nItem0=A\n", 0, 0, false},
        ResolveCase{"Huge", "CurProfileName=A\nItemCount=4294967295\nItem0=A\n", 0, 0, false},
        ResolveCase{"Missing", "CurProfileName=A\n", 0, 0, false}),
    [](const testing::TestParamInfo<ResolveCase>& info) { return info.param.name; });

// The host sees just the two closing calls here; a switch to another profile puts Refresh and
// SetCaptions in front of them.
TEST_F(ProfileStoreTest, SwitchToTheActiveProfileOnlyClosesTheList)
{
    Start();
    const int writes = fs.WriteCount();
    EXPECT_TRUE(store.SwitchToProfile(0));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"CloseList", "ShowMain"}));
    EXPECT_EQ(fs.WriteCount(), writes);
}

TEST_F(ProfileStoreTest, FirstSwitchToANewProfileStampsDefaultsOverThePreviousRecord)
{
    Start();
    // There is no loaded record for profile 2 to start from, so what the working copy holds now
    // shines through wherever the defaults set nothing.
    settings.Working() = Filled(0x5A);
    ASSERT_TRUE(store.SwitchToProfile(2));

    SettingsRecord expected = Filled(0x5A);
    // Set before the defaults are applied, in the order that the expected result needs: index
    // first, then the factory settings on top.
    expected.profileIndex = 2;
    ApplyFactoryDefaults(expected);
    EXPECT_TRUE(SameRecord(settings.Working(), expected));  // macros and gaps kept
    EXPECT_TRUE(SameRecord(RecordIn("config2.bin"), expected));
    EXPECT_EQ(ini.GetString(Path("str2.ini"), "Profile", "IsDefault"), "Y");
    EXPECT_TRUE(Traced("Config file is not exist."));
    EXPECT_EQ(settings.CurrentProfile(), 2);
    EXPECT_EQ(settings.LastSwitchedProfile(), 2);
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"Refresh", "SetCaptions", "CloseList", "ShowMain"}));
}

TEST_F(ProfileStoreTest, SwitchLoadsTheProfileAndItsLabels)
{
    Start();
    PutRecord("config3.bin", Filled(0x33));
    // With N in place of Y the first-use check would stamp the defaults over the 0x33 record.
    ASSERT_TRUE(ini.WriteStrings(Path("str3.ini"), "Profile", {{"IsDefault", "Y"}}));
    // The section is written in lower case and must be found as Setting-EN. Item8 goes to
    // Labels()[7], one more than the seven captions the window shows.
    ASSERT_TRUE(
        ini.WriteStrings(Path("str3.ini"), "setting-en", {{"Item1", "Fire"}, {"Item8", "x"}}));
    ASSERT_TRUE(store.SwitchToProfile(3));
    EXPECT_TRUE(SameRecord(settings.Working(), Filled(0x33)));
    EXPECT_EQ(store.Labels()[0], "Fire");
    EXPECT_EQ(store.Labels()[7], "x");
    EXPECT_EQ(host.captions[0], "Fire");
    EXPECT_EQ(ini.GetString(Path("str3.ini"), "Setting-EN", "Item1"), "Fire");
    EXPECT_TRUE(SameRecord(RecordIn("config3.bin"), Filled(0x33)));
}

// An import into a new line, kept through the list's close and applied, is that line's record
// for good: no later start sets the line up again over it.
TEST_F(ProfileStoreTest, AnAppliedImportIsNeverReplacedByFactorySettings)
{
    Start();
    SettingsRecord imported = Filled(0x21);
    imported.profileIndex = 0;
    settings.Working() = imported;
    host.captions = {"a", "b", "c", "d", "e", "f", "g"};
    ASSERT_TRUE(store.Export("/out/p.bin"));
    ASSERT_EQ(store.Import("/out/p.bin").status, ImportStatus::Imported);
    // The window makes the chosen line the one in use; the list's close then keeps it.
    settings.SetCurrentProfile(1);
    settings.SetLastSwitchedProfile(1);
    const int writes = fs.WriteCount();
    EXPECT_TRUE(store.SwitchToProfile(1));
    EXPECT_EQ(fs.WriteCount(), writes);
    EXPECT_TRUE(SameRecord(settings.Working(), imported));

    ASSERT_TRUE(store.SaveProfileWithLabels());
    EXPECT_EQ(File("config1.bin"), fs.Files().at("/out/p.bin"));
    EXPECT_EQ(ini.GetString(Path("str1.ini"), "Profile", "IsDefault"), "Y");
    EXPECT_EQ(ini.GetString(Path("str1.ini"), "Setting-EN", "Item7"), "g");

    // A record whose line lacks the mark (applied before the mark was written) is kept too.
    ASSERT_TRUE(ini.DeleteSection(Path("str1.ini"), "Profile"));
    ASSERT_TRUE(ini.WriteString(Path("str.ini"), "Profile", "CurProfileName", "Profile 2"));
    ASSERT_TRUE(ini.WriteString(Path("str.ini"), "Profile", "Item1", "Profile 2"));
    ASSERT_TRUE(ini.WriteString(Path("str.ini"), "Profile", "ItemCount", "2"));
    SettingsStore again;
    ProfileStore restarted(kFolder, fs, again);
    ASSERT_TRUE(restarted.StartUp(SectionFor));
    EXPECT_EQ(again.CurrentProfile(), 1);
    EXPECT_EQ(File("config1.bin"), fs.Files().at("/out/p.bin"));
    EXPECT_TRUE(SameRecord(again.Working(), imported));
    EXPECT_EQ(ini.GetString(Path("str1.ini"), "Profile", "IsDefault"), "Y");
}

TEST_F(ProfileStoreTest, ExportWithoutExtensionKeepsTheEdits)
{
    Start();
    settings.Working().sensitivityX = 9;  // not applied
    host.captions = {"a", "b", "c", "d", "e", "f", "g"};
    ASSERT_TRUE(store.Export("/out/mine"));

    const std::string bytes = fs.Files().at("/out/mine.bin");
    // The file is one leading byte followed by the record, which is why the field is looked up at
    // its offset plus one.
    ASSERT_EQ(bytes.size(), 1885u);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(static_cast<uint8_t>(bytes[1 + offsetof(SettingsRecord, sensitivityX)]), 9);
    EXPECT_EQ(ini.GetString("/out/mine.ini", "Setting-EN", "Item7"), "g");
    EXPECT_EQ(ini.GetKeys("/out/mine.ini", "Setting-EN").size(), 7u);
    EXPECT_EQ(settings.Working().sensitivityX, 9);  // still the window's, not applied
    EXPECT_EQ(RecordIn("config0.bin").sensitivityX, 5);
}

TEST_F(ProfileStoreTest, ExportThenImportRestoresEveryByte)
{
    Start();
    SettingsRecord pattern;
    for (std::size_t i = 0; i < kRecordSize; ++i)
        pattern.Bytes()[i] = static_cast<uint8_t>(i * 7 + 3);
    settings.Working() = pattern;
    host.captions = {"1", "2", "3", "4", "5", "6", "7"};
    ASSERT_TRUE(store.Export("/out/all.bin"));
    // Working copy and captions are emptied after the export, so that their old contents cannot
    // pass for an import.
    settings.Working() = Filled(0);
    host.captions = {};
    const SettingsRecord applied = settings.Applied();

    ASSERT_EQ(store.Import("/out/all.bin").status, ImportStatus::Imported);
    EXPECT_TRUE(SameRecord(settings.Working(), pattern));
    EXPECT_EQ(host.captions, (ButtonCaptions{"1", "2", "3", "4", "5", "6", "7"}));
    // The export has seven captions to write, so the eighth label must read as empty.
    EXPECT_EQ(store.Labels()[7], "");
    EXPECT_TRUE(SameRecord(settings.Applied(), applied));  // nothing applied or saved
}

TEST_F(ProfileStoreTest, ALabelFileOfAnotherLanguageCountsAsMissing)
{
    Start();
    // Stands in for the captions worked out from the record, which the import must use when it
    // finds no labels for the current language.
    store.SetCaptionHook([](const SettingsRecord&) {
        return ButtonCaptions{"f1", "f2", "f3", "f4", "f5", "f6", "f7"};
    });
    ASSERT_TRUE(fs.WriteFileAtomic("/out/p.bin", EncodeRecordFile(Filled(0x31))));
    // The file exists but holds a German section alone, while the store reads Setting-EN. The
    // import still succeeds and reports the label file as missing.
    ASSERT_TRUE(ini.WriteString("/out/p.ini", "Setting-DE", "Item1", "Feuer"));
    const ImportResult r = store.Import("/out/p.bin");
    ASSERT_EQ(r.status, ImportStatus::Imported);
    EXPECT_TRUE(r.labelsMissing);
    EXPECT_EQ(r.labelsPath, "/out/p.ini");
    EXPECT_EQ(store.Labels()[0], "f1");
    EXPECT_EQ(host.captions[6], "f7");
}

TEST_F(ProfileStoreTest, ImportOfAFileThatIsNotAProfileReadsNothing)
{
    Start();
    // A usable label file lies beside the bad record, so the test would notice labels being taken
    // over before the record has been accepted.
    ASSERT_TRUE(ini.WriteString("/out/p.ini", "Setting-EN", "Item1", "L"));
    const std::string label = store.Labels()[0];
    // An import accepts exactly 1885 bytes; 1884 and 1886 test both sides of that limit.
    for (std::size_t size : {0u, 1u, 1884u, 1886u, 100000u}) {
        SCOPED_TRACE(size);
        ASSERT_TRUE(fs.WriteFileAtomic("/out/p.bin", std::string(size, '\x01')));
        settings.Working() = Filled(0x11);
        host.calls.clear();
        EXPECT_EQ(store.Import("/out/p.bin").status, ImportStatus::WrongSize);
        EXPECT_TRUE(SameRecord(settings.Working(), Filled(0x11)));
        EXPECT_EQ(store.Labels()[0], label);
        EXPECT_TRUE(host.calls.empty());
    }
    // No p.dat exists either, yet the answer is about the name: the extension is judged before the
    // file is looked for.
    EXPECT_EQ(store.Import("/out/p.dat").status, ImportStatus::NotAProfileName);
    EXPECT_EQ(store.Import("/out/none.bin").status, ImportStatus::Missing);
    EXPECT_TRUE(SameRecord(settings.Working(), Filled(0x11)));
}

// The last ".bin" of the file name is exchanged, wherever it stands: x.bin.bin becomes x.bin.ini,
// and a.bin.old becomes a.ini.old. A folder named a.bin stays as it is, or the labels would go to
// another folder.
TEST(ProfileStorePaths, LabelFileOfAProfileFile)
{
    const struct {
        const char* profile;
        const char* labels;
    } cases[] = {{"/out/p.bin", "/out/p.ini"},
                 {"/a.bin/x.bin", "/a.bin/x.ini"},
                 {"/a.bin/x.bin.bin", "/a.bin/x.bin.ini"},
                 {"/d/a.bin.old", "/d/a.ini.old"},
                 {"rel.bin", "rel.ini"}};
    for (const auto& c : cases)
        EXPECT_EQ(ProfileStore::LabelPathFor(c.profile), c.labels) << c.profile;
}

TEST_F(ProfileStoreTest, ExportIntoAFolderNamedBinKeepsTheFolder)
{
    Start();
    ASSERT_TRUE(fs.CreateDirectories("/x.bin"));
    // The path contains ".bin" but its file name does not, so the extension must still be added,
    // and the label path must not turn the folder into /x.ini.
    ASSERT_TRUE(store.Export("/x.bin/p"));
    EXPECT_TRUE(fs.Exists("/x.bin/p.bin"));
    EXPECT_TRUE(fs.Exists("/x.bin/p.ini"));
}

TEST_F(ProfileStoreTest, LabelSectionsFollowTheLanguage)
{
    Start();
    ASSERT_TRUE(
        fs.WriteFileAtomic(Path("str0.ini"), "[setting-de]\nItem1=Klick\n[Skins]\nLan=EN\n"));
    // Setting the section reads nothing by itself; the labels change with the ReadProfileTexts
    // that follows, so the order of the two calls matters.
    store.SetLabelSection("Setting-DE");
    store.ReadProfileTexts();
    EXPECT_EQ(store.Labels()[0], "Klick");  // lower-case header found
    store.SetLabelSection("Setting-EN");
    store.ReadProfileTexts();
    EXPECT_EQ(store.Labels()[0], "");  // the German labels are not seen

    // A section without a name is never written: nothing would read it back.
    store.SetLabelSection("");
    host.captions = {"x", "y", "z", "", "", "", "w"};
    const std::string before = File("str0.ini");
    // Must fail before anything is written, as the unchanged file below shows, even though there
    // are captions to save.
    EXPECT_FALSE(store.WriteButtonLabels());
    EXPECT_EQ(File("str0.ini"), before);
}

TEST_F(ProfileStoreTest, UnknownLanguageFallsBackAndReadsNamelessLabels)
{
    struct Case {
        const char* name;
        std::string text;
        std::string fallback;
        std::string asked;  // the code start-up builds the interface from
        std::string label;  // Item1 as read
        bool fellBack;
    };
    // XX is unknown, so the fallback EN is asked for and the labels may come from the section
    // without a name. If Setting-EN exists as well, its "new" wins over the nameless "old". CHS is
    // a known code: it is kept, and the nameless section is not read, which leaves the label
    // empty.
    const Case cases[] = {
        {"unknown code", "[Skins]\nLan=XX\n[]\nItem1=old\n", "EN", "EN", "old", true},
        {"locale's language", "[Skins]\nLan=fr\n[]\nItem1=alt\n", "DE", "DE", "alt", true},
        {"named section first", "[Skins]\nLan=XX\n[]\nItem1=old\n[Setting-EN]\nItem1=new\n", "EN",
         "EN", "new", true},
        {"known code keeps its own", "[Skins]\nLan=CHS\n[]\nItem1=old\n", "EN", "CHS", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        // The mark keeps the first-use step out of the way, so that the language handling is
        // tested alone.
        ASSERT_TRUE(fs.WriteFileAtomic(Path("str0.ini"), c.text + "[Profile]\nIsDefault=Y\n"));
        // Has to be set before StartUp, which settles the language and calls back with the code it
        // chose.
        store.SetFallbackLanguage(c.fallback);
        std::string asked;
        store.StartUp([&](const std::string& code) {
            asked = code;
            return "Setting-" + code;
        });
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(!store.FellBackFrom().file.empty(), c.fellBack);
        EXPECT_EQ(store.Labels()[0], c.label);
    }
}

// One value of the mark, the argument given to FirstUseCheck, and whether the defaults must be
// stamped.
struct FirstUseCase {
    const char* isDefault;
    bool onlyWhenN;
    bool stamps;
};

TEST_F(ProfileStoreTest, FirstUseCheckComparesExactly)
{
    // A capital N stamps with either argument; "n", "yes" and an empty value do not. The
    // comparison is therefore exact, unlike the one for section names.
    const FirstUseCase cases[] = {{"", false, false},  {"N", false, true},    {"n", false, false},
                                  {"Y", false, false}, {"yes", false, false}, {"", true, false},
                                  {"N", true, true}};
    Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.isDefault) + (c.onlyWhenN ? " after export" : ""));
        ASSERT_TRUE(fs.WriteFileAtomic(Path("str1.ini"),
                                       std::string("[Profile]\nIsDefault=") + c.isDefault + "\n"));
        PutRecord("config1.bin", Filled(0x77));
        ASSERT_TRUE(store.LoadProfileRecord(1));
        settings.SetCurrentProfile(1);
        ASSERT_TRUE(store.FirstUseCheck(c.onlyWhenN));
        // The defaults set reportInterval to 2, which a record filled with 0x77 cannot show, so
        // this one field tells whether stamping took place.
        EXPECT_EQ(settings.Working().reportInterval == 2, c.stamps);
        EXPECT_EQ(RecordIn("config1.bin").reportInterval == 2, c.stamps);
        // The mark ends as Y in each row, including those that leave the record alone.
        EXPECT_EQ(ini.GetString(Path("str1.ini"), "Profile", "IsDefault"), "Y");
    }
}

TEST_F(ProfileStoreTest, InitialiseStartsFromTheBaseFiles)
{
    Start();
    // The base record and the working copy get different fills: wherever the defaults set nothing,
    // 0x66 must appear and 0x01 must not.
    PutRecord("config.bin", Filled(0x66));
    settings.Working() = Filled(0x01);
    ASSERT_TRUE(store.InitialiseProfile(4));

    SettingsRecord expected = Filled(0x66);
    ApplyFactoryDefaults(expected);
    EXPECT_TRUE(SameRecord(settings.Working(), expected));
    EXPECT_TRUE(SameRecord(RecordIn("config4.bin"), expected));
    const auto base = BaseButtonLabels("EN");
    EXPECT_EQ(host.captions[2], base[2]);
    EXPECT_EQ(ini.GetString(Path("str4.ini"), "Setting-EN", "Item3"), base[2]);
    EXPECT_EQ(ini.GetString(Path("str4.ini"), "Profile", "IsDefault"), "Y");
    EXPECT_EQ(store.TextPath(), Path("str4.ini"));
    EXPECT_EQ(settings.LastSwitchedProfile(), 4);
    // The switch to the base files has to be undone after the reset, or later loads would keep
    // reading them in place of the profile's own.
    EXPECT_FALSE(settings.UseBaseFiles());
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"Refresh", "SetCaptions", "CloseList", "ShowMain"}));
}

TEST_F(ProfileStoreTest, ShortRecordIsNeitherLoadedNorOverwritten)
{
    Start();
    // Marked as set up, so no first-use stamping takes place and the failure comes from the short
    // record itself.
    ASSERT_TRUE(ini.WriteString(Path("str2.ini"), "Profile", "IsDefault", "Y"));
    ASSERT_TRUE(fs.WriteFileAtomic(Path("config2.bin"), std::string(100, 'x')));
    settings.Working() = Filled(0x22);

    const IoResult r = store.SwitchToProfile(2);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("config2.bin"), std::string::npos);
    EXPECT_EQ(File("config2.bin"), std::string(100, 'x'));
    SettingsRecord expected = Filled(0x22);
    // The failed switch has still moved to profile 2: the working copy keeps its old settings but
    // carries the new index.
    expected.profileIndex = 2;
    EXPECT_TRUE(SameRecord(settings.Working(), expected));
    EXPECT_TRUE(Traced("not loaded"));
    // Nor exported: the working copy is not that record.
    const IoResult exported = store.Export("/out/damaged.bin");
    EXPECT_FALSE(exported);
    EXPECT_NE(exported.error.find("damaged"), std::string::npos);
    EXPECT_EQ(fs.Files().count("/out/damaged.bin"), 0u);
    EXPECT_EQ(fs.Files().count("/out/damaged.ini"), 0u);

    ASSERT_TRUE(store.SaveCurrentProfile());  // Apply replaces it
    EXPECT_TRUE(SameRecord(RecordIn("config2.bin"), expected));
}

// Loading a profile's own record is more lenient than an import, which refuses a file even one
// byte too long.
TEST_F(ProfileStoreTest, LongerRecordFileLoadsItsFirstBytes)
{
    Start();
    ASSERT_TRUE(
        fs.WriteFileAtomic(Path("config0.bin"), EncodeRecordFile(Filled(0x44)) + "trailing bytes"));
    EXPECT_TRUE(store.LoadCurrentProfile());
    EXPECT_TRUE(SameRecord(settings.Working(), Filled(0x44)));
}

TEST_F(ProfileStoreTest, SaveIntoAMissingFolderFails)
{
    // Nothing has been provisioned, so the profile folder does not exist. The expected code 2 is
    // ENOENT, and the save must not create the folder by itself.
    settings.Working() = Filled(0x31);
    const IoResult r = store.SaveCurrentProfile();
    EXPECT_FALSE(r);
    EXPECT_EQ(r.error, "No such file or directory");
    EXPECT_TRUE(Traced("Error Code is: 2 \n"));
    EXPECT_TRUE(fs.Files().empty());
    EXPECT_TRUE(SameRecord(settings.Working(), Filled(0x31)));
}

TEST_F(ProfileStoreTest, FullDiskIsReportedAndKeepsTheEdits)
{
    Start();
    const std::string old = File("config0.bin");
    settings.Working().sensitivityY = 10;
    // Set after Start, which needs to write files itself.
    fs.FailWrites("No space left on device");

    IoResult r = store.SaveCurrentProfile();
    EXPECT_EQ(r.error, "No space left on device");
    r = store.Export("/out/x.bin");
    EXPECT_EQ(r.error, "No space left on device");
    EXPECT_EQ(settings.Working().sensitivityY, 10);  // no reload after a failed export
    // The first switch to profile 1 has to save a new record, so it cannot succeed while writes
    // fail.
    EXPECT_FALSE(store.SwitchToProfile(1));
    EXPECT_EQ(File("config0.bin"), old);
}

// Profiles run from 0 to 5; 6 and -1 lie just outside. The number must be checked before a path is
// built from it, or a config6.bin would appear.
TEST_F(ProfileStoreTest, RejectsProfileNumbersOutOfRange)
{
    Start();
    EXPECT_FALSE(store.SwitchToProfile(6));
    EXPECT_FALSE(store.InitialiseProfile(-1));
    EXPECT_FALSE(fs.Exists(Path("config6.bin")));
}

}  // namespace
}  // namespace brevak
