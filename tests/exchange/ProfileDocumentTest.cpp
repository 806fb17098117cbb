// Exported profile documents against an in-memory data folder: exact round trips over a table
// of records, hand edits, macros that travel along, and the refused documents.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <cstring>
#include <functional>
#include <random>

#include "exchange/ProfileJsonImport.h"
#include "macro/MacroEncoder.h"
#include "platform/fs/MemoryFileSystem.h"
#include "profile/ButtonFunctions.h"
#include "profile/FactoryDefaults.h"
#include "profile/LightingRules.h"

namespace brevak {
namespace {

// The tests fill an in-memory Folder with macros, turn a settings record into a document with
// Content and WriteProfileDocument, and import it with PrepareJsonImport into the same Folder or a
// second one that stands for other data. The outcome is judged by the planned record's bytes, the
// labels, the notices and the macro file. Macros have to be added before Content is called,
// because it rebuilds the macro area from the macro file as it is then. A refused import must
// leave that file unchanged. Macros held back until later are tested through AddImportedMacros
// directly.
const std::string kFolder = "/data/";
const std::string kMacros = kFolder + "record.ini";

class Folder {
public:
    Folder() { fs.CreateDirectories(kFolder); }
    // Macros are appended, so the order of the calls gives the slots: the first is 0, the next 1,
    // and tests name them by these numbers. It returns void because the ASSERT macros need that; a
    // failed one leaves only this helper, not the calling test.
    void AddMacro(const std::string& name, std::vector<std::string> items, int loops = 1)
    {
        MacroFile file(ini, kMacros);
        std::vector<std::string> names = file.Exists() ? file.ReadNames() : std::vector<std::string>{};
        names.push_back(name);
        ASSERT_TRUE(file.WriteNames(names));
        ASSERT_TRUE(file.WriteMacro({name, false, std::to_string(loops), std::move(items)}, true));
    }
    std::vector<MacroEntry> Macros() { return ReadMacros(ini, kMacros); }
    // What a load of `record` in this folder gives: the macro area rebuilt from the macro file.
    ProfileContent Content(SettingsRecord record, ButtonCaptions labels = {})
    {
        // record is a copy, so the caller's own keeps its old macro area. Round trips are compared
        // with content.record for that reason, not with the record passed in.
        BuildMacroSlots(ini, kMacros, record);
        ProfileContent c;
        c.record = record;
        c.name = "Game";
        c.labels = labels;
        c.macros = Macros();
        std::memcpy(c.folderMacroSlots.data(), record.macroSlot, c.folderMacroSlots.size());
        return c;
    }
    // The macros of an accepted document are written to this folder's macro file within the call,
    // and line becomes the planned record's profileIndex. On false, problem says why.
    bool Import(const QByteArray& doc, JsonImportPlan& plan, DocumentProblem& problem, int line = 0)
    {
        return PrepareJsonImport(std::string_view(doc.data(), doc.size()), ini, kMacros, line,
                                 nullptr, plan, problem);
    }
    // Raw text, so that a comparison before and after an import also shows a rewrite that would
    // leave the macros equal when parsed.
    std::string MacroFileText()
    {
        std::string bytes;
        fs.ReadFile(kMacros, bytes);
        return bytes;
    }

    // Declared before ini, which takes it in its initializer: members are built in this order and
    // destroyed in reverse, so ini never outlives it.
    MemoryFileSystem fs;
    PrivateProfile ini{fs};
};

const LanguageTable& English()
{
    static const LanguageTable table("EN");
    return table;
}

SettingsRecord Defaults()
{
    // Zeroed first, so that bytes the factory defaults may leave alone are the same in every
    // record and a memcmp has a defined result.
    SettingsRecord r{};
    ApplyFactoryDefaults(r);
    return r;
}

// button counts from 0, while the document counts from 1: button 2 here is buttons/3 there. An
// unknown name or a refused assignment is reported with both names.
void Give(SettingsRecord& r, int button, const char* first, const char* second = "")
{
    const ButtonFunction* f = FindFunctionByCliName(first, second);
    ASSERT_NE(f, nullptr) << first << " " << second;
    ASSERT_EQ(AssignButtonFunction(r, button, *f, English()).error,
              AssignError::None)
        << first << " " << second;
}

struct RoundTripCase {
    const char* name;
    std::function<void(SettingsRecord&)> change;
};

// Records that between them hold every kind of value the readable keys show, and bytes that
// no readable key names.
std::vector<RoundTripCase> RoundTripCases()
{
    return {
        {"defaults", [](SettingsRecord&) {}},
        {"fine_scale_odd_codes_and_stages_off",
         [](SettingsRecord& r) {
             r.dpiStandard[0] = 1;
             r.dpiStandard[6] = 180;
             r.dpiFine[2] = 120;
             r.dpiFine[3] = 0;  // no DPI names code 0 on either scale
             r.dpiEnabled[1] = 0;
             r.dpiEnabled[4] = 7;  // "on", stored as 7
             r.dpiColor[5][0] = 0x12;
         }},
        {"every_plain_function",
         [](SettingsRecord& r) {
             // Button 0 is left out and keeps its factory function, the click that the
             // no_click_left case below tries to take away.
             Give(r, 1, "double-click");
             Give(r, 2, "forward");
             Give(r, 3, "back");
             Give(r, 4, "dpi-loop");
             Give(r, 5, "off");
             Give(r, 6, "middle");
         }},
        {"media_office_command_functions",
         [](SettingsRecord& r) {
             Give(r, 1, "media", "next");
             Give(r, 2, "office", "copy");
             Give(r, 3, "command", "search");
         }},
        {"keys_and_macros_in_each_mode",
         [](SettingsRecord& r) {
             AssignButtonKey(r, 1, 0x04, "A", English());
             // The numbers after the button are the macro's slot and its run mode. The test adds
             // Combo first and Burst second, so they are slots 0 and 1, and these three lines
             // cover modes 0, 1 and 2.
             AssignButtonMacro(r, 2, 0, 0, "Combo", English());
             AssignButtonMacro(r, 3, 1, 1, "Burst", English());
             AssignButtonMacro(r, 4, 0, 2, "Combo", English());
             AssignButtonMacro(r, 5, 7, 0, "gone", English());  // a slot without a macro
         }},
        {"stored_values_no_menu_makes",
         [](SettingsRecord& r) {
             r.buttonType[1] = 12;   // no function
             r.buttonType[2] = 10;   // a key ...
             r.buttonKey[2] = 0xEE;  // ... the key tables do not name
             r.buttonType[3] = 11;
             r.buttonMacroMode[3] = 9;  // a run mode outside 0..2
             r.reportInterval = 0;      // shown as 500 Hz
         }},
        {"unknown_rate_and_pointer_extremes",
         [](SettingsRecord& r) {
             // The interval is in milliseconds, as 125 Hz is stored as 8. 3 would be about 333 Hz,
             // which is not a usual polling rate, yet the byte must come back as 3.
             r.reportInterval = 3;
             r.pointerPrecision = 2;  // off, but not 0
             r.pointerSpeed = 0;      // clamped when shown
             r.scrollOneScreen = 1;
             r.doubleClickSpeed = 11;
         }},
        {"mouse_lighting_each_effect_and_level",
         [](SettingsRecord& r) {
             // The level goes from 1 to 6 with paramIndex: 0 gives 1, 5 gives 6 and 6 gives 1
             // again. Each pass selects an effect anew, so the selection that counts is the one
             // made after the loop.
             for (const LightingOption& o : LightingOptions(LightingTarget::Mouse)) {
                 SelectEffect(r, LightingTarget::Mouse, o.effect);
                 ReleaseLightBar(r, LightingTarget::Mouse, o.barId,
                                 static_cast<uint8_t>(1 + o.paramIndex % 6));
             }
             SelectEffect(r, LightingTarget::Mouse, 2);
             r.lightColorIndex = kMultiColorSwatch;
             r.lightColor[3][1] = 0xAB;
         }},
        {"pad_lighting_off_and_effect_numbers",
         [](SettingsRecord& r) {
             SelectEffect(r, LightingTarget::Pad, 4);  // no pad row
             r.padColorIndex = 9;
             r.lightEffect = 0;
         }},
        {"every_byte_random",
         [](SettingsRecord& r) {
             std::mt19937 random(37);
             for (std::size_t i = 0; i < kRecordSize; ++i)
                 r.Bytes()[i] = static_cast<uint8_t>(random());
             // An import sets profileIndex to its target line, 0 by default in Folder::Import, so
             // a random value here could not come back.
             r.profileIndex = 0;
         }},
    };
}

TEST(ProfileDocumentTest, RoundTripGivesTheSameRecordAndLabelsInTheSameFolder)
{
    for (const RoundTripCase& c : RoundTripCases()) {
        Folder folder;
        folder.AddMacro("Combo", {"A   Dn", "40 ms", "A   Up"}, 3);
        folder.AddMacro("Burst", {"B   Dn", "B   Up"});
        SettingsRecord record = Defaults();
        c.change(record);
        // Labels are free text next to the record and need not fit it: button 3 is called
        // Macro:Combo even in the case that gives it Burst. An empty one, a non-ASCII one and a
        // digit must come back as they were.
        const ButtonCaptions labels = {"Click", "Zwei", "Drei", "Macro:Combo", "", "Fünf", "7"};
        const ProfileContent content = folder.Content(record, labels);
        const QByteArray doc = WriteProfileDocument(content);
        const std::string macrosBefore = folder.MacroFileText();
        JsonImportPlan plan;
        DocumentProblem problem;
        ASSERT_TRUE(folder.Import(doc, plan, problem)) << c.name << ": " << problem.message;
        EXPECT_EQ(0, std::memcmp(plan.record.Bytes(), content.record.Bytes(), kRecordSize))
            << c.name;
        EXPECT_EQ(plan.labels, labels) << c.name;
        EXPECT_TRUE(plan.addedMacros.empty()) << c.name;
        EXPECT_EQ(folder.MacroFileText(), macrosBefore) << c.name;
        EXPECT_TRUE(plan.notices.empty()) << c.name;
    }
}

TEST(ProfileDocumentTest, ProfileIndexFollowsTheLineImportedInto)
{
    Folder folder;
    SettingsRecord record = Defaults();
    record.profileIndex = 1;
    const QByteArray doc = WriteProfileDocument(folder.Content(record));
    JsonImportPlan plan;
    DocumentProblem problem;
    ASSERT_TRUE(folder.Import(doc, plan, problem, 4)) << problem.message;
    EXPECT_EQ(plan.record.profileIndex, 4);
}

// Walks "dpi/standard/1/dpi" (positions count from 1) and sets the value there.
QByteArray Edited(const QByteArray& doc, const QString& path, const QJsonValue& value)
{
    // Qt's JSON types are values, so changing a child leaves its parent as it was. Each level
    // therefore changes its copy and hands it back for the level above to store. The std::function
    // captured by reference lets the lambda call itself.
    std::function<QJsonValue(QJsonValue, QStringList)> set = [&](QJsonValue at, QStringList rest) {
        if (rest.isEmpty())
            return value;
        const QString key = rest.takeFirst();
        if (at.isArray()) {
            QJsonArray a = at.toArray();
            // In dpi/standard/2/dpi the 2 becomes index 1. The element must exist, because
            // QJsonArray does not grow on access.
            const int i = key.toInt() - 1;
            a[i] = set(a[i], rest);
            return QJsonValue(a);
        }
        QJsonObject o = at.toObject();
        // A key that is absent is added, which the unknown key test uses for futureSetting.
        o[key] = set(o[key], rest);
        return QJsonValue(o);
    };
    const QJsonValue root = set(QJsonDocument::fromJson(doc).object(), path.split('/'));
    // QJsonObject keeps its keys sorted, so an edited document lists them alphabetically whatever
    // the order before, and the import has to accept that.
    return QJsonDocument(root.toObject()).toJson();
}

TEST(ProfileDocumentTest, HandEditsOfReadableValuesAreTaken)
{
    struct Edit {
        const char* path;
        QJsonValue value;
        std::function<bool(const SettingsRecord&)> holds;
    };
    // Paths count from 1 and the record from 0, so dpi/standard/2 is dpiStandard[1]. Values are
    // converted on the way: 3200 DPI becomes code 64, and 125 Hz becomes 1000 / 125 = 8. A pointer
    // speed of 20 is not refused but held at 11, unlike a sensitivity of 12, which the refused
    // documents below include.
    const std::vector<Edit> edits = {
        {"dpi/standard/2/dpi", 3200, [](const SettingsRecord& r) { return r.dpiStandard[1] == 64; }},
        {"dpi/fine/7/dpi", 100, [](const SettingsRecord& r) { return r.dpiFine[6] == 1; }},
        {"dpi/fine/3/enabled", false, [](const SettingsRecord& r) { return r.dpiEnabled[2] == 0; }},
        {"dpi/standard/1/color", "A0b1C2",
         [](const SettingsRecord& r) {
             return r.dpiColor[0][0] == 0xA0 && r.dpiColor[0][1] == 0xB1 && r.dpiColor[0][2] == 0xC2;
         }},
        {"pollingRateHz", 125, [](const SettingsRecord& r) { return r.reportInterval == 8; }},
        {"sensitivity/y", 11, [](const SettingsRecord& r) { return r.sensitivityY == 11; }},
        {"buttons/3/function", "media next",
         [](const SettingsRecord& r) {
             const ButtonFunction* f = FunctionOfButton(r, 2);
             return f && f->cliGroup == "media" && f->cliName == "next";
         }},
        {"buttons/2/function", "key F5",
         [](const SettingsRecord& r) { return r.buttonType[1] == 10 && r.buttonKey[1] == 0x3E; }},
        {"light/effect", "stream",
         [](const SettingsRecord& r) { return r.lightEffect == *EffectForCliName(LightingTarget::Mouse, "stream"); }},
        {"pad/colors/2", "010203",
         [](const SettingsRecord& r) { return r.padColor[1][2] == 3; }},
        {"pointer/wheelLines", "screen", [](const SettingsRecord& r) { return r.scrollOneScreen == 1; }},
        {"pointer/speed", 20, [](const SettingsRecord& r) { return r.pointerSpeed == 11; }},
        {"pointer/doubleClickMs", 200, [](const SettingsRecord& r) { return r.doubleClickSpeed == 11; }},
    };
    for (const Edit& e : edits) {
        Folder folder;
        const ProfileContent content = folder.Content(Defaults());
        const QByteArray doc = Edited(WriteProfileDocument(content), e.path, e.value);
        JsonImportPlan plan;
        DocumentProblem problem;
        ASSERT_TRUE(folder.Import(doc, plan, problem)) << e.path << ": " << problem.message;
        EXPECT_TRUE(e.holds(plan.record)) << e.path;
        // Only the edited value's bytes change.
        std::size_t changed = 0;
        for (std::size_t i = 0; i < kRecordSize; ++i)
            changed += plan.record.Bytes()[i] != content.record.Bytes()[i];
        EXPECT_GE(changed, 1u) << e.path;
        // A colour edit can change three bytes, a DPI edit only its one code. More than three
        // would mean that the edit reached another setting.
        EXPECT_LE(changed, 3u) << e.path;
    }
}

// The button is always index 3 with run mode 1. slot has to be the macro's position in the folder
// the record is exported from, or the document would name another macro or none.
SettingsRecord WithMacroButton(const char* macro, int slot)
{
    SettingsRecord r = Defaults();
    AssignButtonMacro(r, 3, slot, 1, macro, English());
    return r;
}

TEST(ProfileDocumentTest, MacrosIntoAnEmptyFolderAreAdded)
{
    Folder from;
    from.AddMacro("Other", {"X   Dn", "X   Up"});
    // Added second, so Combo has slot 1 here and the import has to renumber it, since it becomes
    // slot 0 in the empty folder.
    from.AddMacro("Combo", {"A   Dn", "40 ms", "A   Up"}, 3);
    const QByteArray doc = WriteProfileDocument(
        from.Content(WithMacroButton("Combo", 1), {"", "", "", "Macro:Combo", "", "", ""}));

    Folder to;
    JsonImportPlan plan;
    DocumentProblem problem;
    ASSERT_TRUE(to.Import(doc, plan, problem)) << problem.message;
    const std::vector<MacroEntry> macros = to.Macros();
    ASSERT_EQ(macros.size(), 1u);  // only the macro a button uses travels
    EXPECT_EQ(macros[0].name, "Combo");
    EXPECT_EQ(macros[0].loops, 3);
    EXPECT_EQ(macros[0].items, (std::vector<std::string>{"A   Dn", "40 ms", "A   Up"}));
    EXPECT_EQ(plan.record.buttonMacroIndex[3], 0);
    EXPECT_EQ(plan.record.buttonMacroMode[3], 1);
    // The slot bytes follow the slot the macro takes here.
    SettingsRecord expected{};
    BuildMacroSlots(to.ini, kMacros, expected);
    EXPECT_EQ(0, std::memcmp(plan.record.macroSlot, expected.macroSlot, sizeof expected.macroSlot));
    // Two all-zero areas would also compare equal, so the first slot must hold something.
    EXPECT_NE(plan.record.macroSlot[0][0] | plan.record.macroSlot[0][1], 0);
}

TEST(ProfileDocumentTest, AMacroOfTheSameNameWithOtherItemsStaysAndTheImportedOneIsRenamed)
{
    Folder from;
    from.AddMacro("Combo", {"A   Dn", "A   Up"});
    const QByteArray doc = WriteProfileDocument(
        from.Content(WithMacroButton("Combo", 0), {"", "", "", "Macro:Combo", "", "", ""}));

    Folder to;
    to.AddMacro("Combo", {"Z   Dn", "Z   Up"});
    // With Combo (2) taken as well, the search for a free name has to go on to (3).
    to.AddMacro("Combo (2)", {"Y   Dn"});
    JsonImportPlan plan;
    DocumentProblem problem;
    ASSERT_TRUE(to.Import(doc, plan, problem)) << problem.message;
    const std::vector<MacroEntry> macros = to.Macros();
    ASSERT_EQ(macros.size(), 3u);
    EXPECT_EQ(macros[0].items, (std::vector<std::string>{"Z   Dn", "Z   Up"}));
    EXPECT_EQ(macros[1].items, (std::vector<std::string>{"Y   Dn"}));
    EXPECT_EQ(macros[2].name, "Combo (3)");
    EXPECT_EQ(macros[2].items, (std::vector<std::string>{"A   Dn", "A   Up"}));
    // Appended after the target's two macros, so slot 0 in the source is slot 2 here.
    EXPECT_EQ(plan.record.buttonMacroIndex[3], 2);
    EXPECT_EQ(plan.labels[3], "Macro:Combo (3)");
    ASSERT_EQ(plan.notices.size(), 1u);

    // The same document again finds its macro and adds nothing.
    const std::string file = to.MacroFileText();
    // The target's Combo still differs, so the match has to be found by its items under the new
    // name Combo (3).
    ASSERT_TRUE(to.Import(doc, plan, problem)) << problem.message;
    EXPECT_TRUE(plan.addedMacros.empty());
    EXPECT_EQ(plan.record.buttonMacroIndex[3], 2);
    EXPECT_EQ(to.MacroFileText(), file);
}

TEST(ProfileDocumentTest, AFullMacroFileTakesNothing)
{
    Folder from;
    from.AddMacro("New", {"A   Dn"});
    const QByteArray doc = WriteProfileDocument(from.Content(WithMacroButton("New", 0)));
    Folder to;
    // Twelve macros fill the file. None equals New, so it cannot be matched and would need a
    // thirteenth place.
    for (int i = 0; i < 12; ++i) to.AddMacro("M" + std::to_string(i), {"B   Dn"});
    const std::string file = to.MacroFileText();
    JsonImportPlan plan;
    DocumentProblem problem;
    EXPECT_FALSE(to.Import(doc, plan, problem));
    EXPECT_FALSE(problem.notADocument);
    EXPECT_NE(problem.message.find("does not fit"), std::string::npos) << problem.message;
    EXPECT_EQ(to.MacroFileText(), file);
}

// The window holds an import's macros until Apply; what the folder gained meanwhile counts then.
TEST(ProfileDocumentTest, HeldMacrosArePlacedAgainstTheFolderAsItIsAtApply)
{
    Folder folder;
    folder.AddMacro("Keep", {"K   Dn"});
    std::vector<Macro> held = {{"Combo", false, "2", {"A   Dn", "A   Up"}}};
    // Another "Combo" came since: the held one takes a free name and the user's stays.
    folder.AddMacro("Combo", {"Z   Dn"});
    std::vector<std::pair<std::string, std::string>> renamed;
    std::string problem;
    ASSERT_TRUE(AddImportedMacros(folder.ini, kMacros, held, renamed, problem)) << problem;
    EXPECT_EQ(renamed, (std::vector<std::pair<std::string, std::string>>{{"Combo", "Combo (2)"}}));
    // held is updated in place. The next call therefore looks for Combo (2), finds it with the
    // same items and adds nothing.
    EXPECT_EQ(held[0].name, "Combo (2)");
    const std::vector<MacroEntry> macros = folder.Macros();
    ASSERT_EQ(macros.size(), 3u);
    EXPECT_EQ(macros[0].name, "Keep");
    EXPECT_EQ(macros[1].items, (std::vector<std::string>{"Z   Dn"}));
    EXPECT_EQ(macros[2].name, "Combo (2)");
    EXPECT_EQ(macros[2].loops, 2);
    // Placed again (a second save), it is found as it is: nothing more is added.
    renamed.clear();
    ASSERT_TRUE(AddImportedMacros(folder.ini, kMacros, held, renamed, problem)) << problem;
    EXPECT_TRUE(renamed.empty());
    EXPECT_EQ(folder.Macros().size(), 3u);
    // Full meanwhile: refused, the file unchanged.
    for (int i = 0; i < 9; ++i) folder.AddMacro("M" + std::to_string(i), {"B   Dn"});
    // The three macros from above and nine more make twelve, the count at which
    // AFullMacroFileTakesNothing is refused too.
    const std::string file = folder.MacroFileText();
    std::vector<Macro> more = {{"Late", false, "1", {"L   Dn"}}};
    EXPECT_FALSE(AddImportedMacros(folder.ini, kMacros, more, renamed, problem));
    EXPECT_NE(problem.find("does not fit"), std::string::npos) << problem;
    EXPECT_EQ(folder.MacroFileText(), file);
}

TEST(ProfileDocumentTest, RefusedDocumentsNameTheKeyAndTheProblem)
{
    Folder source;
    const QByteArray good = WriteProfileDocument(source.Content(Defaults()));
    struct Bad {
        const char* name;
        QByteArray doc;
        // True when the input cannot be taken as a profile document at all, such as bad JSON, a
        // wrong format or too much text; false when a value in it is refused or its version is too
        // new.
        bool notADocument;
        const char* says;
    };
    // The duplicate keys are written out as text because a QJsonObject holds each key once, so
    // Edited could not make them; the escape 0061 decodes to a, which makes the second key "name"
    // again. too_large cuts the end of a good document, adds 1 << 20 = 1048576 bytes of text and
    // closes it again. 50 DPI is the bottom of the standard scale but is refused on the fine one.
    const std::vector<Bad> cases = {
        {"malformed", "{\"format\": \"brevak-profile\",, }", true, "not valid JSON"},
        {"truncated", good.left(good.size() / 2), true, "not valid JSON"},
        {"not_an_object", "[1, 2]", true, "JSON object"},
        {"duplicate_key", "{\"format\": \"brevak-profile\", \"version\": 1, \"sensitivity\": "
                          "{\"x\": 2, \"x\": 3}}",
         true, "sensitivity/x appears twice"},
        {"escaped_duplicate_key", "{\"format\": \"brevak-profile\", \"version\": 1, \"name\": \"a\", "
                                  "\"n\\u0061me\": \"b\"}",
         true, "name appears twice"},
        {"wrong_format", Edited(good, "format", "other"), true, "format"},
        {"too_large", good.left(good.size() - 2) + ", \"pad2\": \"" + QByteArray(1 << 20, 'x') + "\"}",
         true, "1 MB"},
        {"dpi_outside_the_scale", Edited(good, "dpi/standard/1/dpi", 20000), false,
         "dpi/standard/1/dpi: 20000 is out of range (50..10800)"},
        {"fine_dpi_below_the_scale", Edited(good, "dpi/fine/2/dpi", 50), false, "dpi/fine/2/dpi"},
        {"fractional_number", Edited(good, "sensitivity/x", 2.5), false, "sensitivity/x: a whole number"},
        {"number_out_of_range", Edited(good, "sensitivity/x", 12), false, "sensitivity/x: 12 is out of range"},
        {"rate_that_does_not_exist", Edited(good, "pollingRateHz", 300), false,
         "pollingRateHz: 300 Hz is not a polling rate"},
        {"colour_not_rrggbb", Edited(good, "dpi/fine/4/color", "red"), false,
         "dpi/fine/4/color: a colour is six hex digits"},
        {"unknown_key_name", Edited(good, "buttons/2/function", "key Foo"), false,
         "buttons/2/function: unknown key name \"Foo\""},
        {"unknown_function", Edited(good, "buttons/5/function", "jump"), false, "buttons/5/function"},
        {"fn_on_button_2", Edited(good, "buttons/2/function", "fn"), false, "not offered for button 2"},
        {"no_click_left", Edited(good, "buttons/1/function", "menu"), false, "click"},
        {"macro_not_listed", Edited(good, "buttons/4/function", "macro Nope once"), false,
         "the macro \"Nope\" is not among the macros"},
        {"pad_finger", Edited(good, "pad/effect", "finger"), false, "pad/effect: unknown effect"},
        {"raw_byte_out_of_range", Edited(good, "record/gap14", 256), false, "record/gap14: 256"},
        {"higher_version", Edited(good, "version", 2), false, "version 2 is newer"},
    };
    for (const Bad& c : cases) {
        Folder folder;
        folder.AddMacro("Kept", {"A   Dn"});
        const std::string file = folder.MacroFileText();
        JsonImportPlan plan;
        DocumentProblem problem;
        EXPECT_FALSE(folder.Import(c.doc, plan, problem)) << c.name;
        EXPECT_EQ(problem.notADocument, c.notADocument) << c.name << ": " << problem.message;
        EXPECT_NE(problem.message.find(c.says), std::string::npos) << c.name << ": " << problem.message;
        EXPECT_EQ(folder.MacroFileText(), file) << c.name;
    }
}

TEST(ProfileDocumentTest, UnknownKeysAreIgnoredWithANotice)
{
    Folder folder;
    const ProfileContent content = folder.Content(Defaults());
    // One unknown key is at the top and one inside a known object, and the notices give the full
    // path for both.
    QByteArray doc = Edited(WriteProfileDocument(content), "futureSetting", 5);
    doc = Edited(doc, "light/glow", true);
    JsonImportPlan plan;
    DocumentProblem problem;
    ASSERT_TRUE(folder.Import(doc, plan, problem)) << problem.message;
    EXPECT_EQ(0, std::memcmp(plan.record.Bytes(), content.record.Bytes(), kRecordSize));
    EXPECT_EQ(plan.notices, (std::vector<std::string>{"unknown key futureSetting ignored",
                                                      "unknown key light/glow ignored"}));
}

}  // namespace
}  // namespace brevak
