// The profile panel's Save and Load with the profile document, in the main window against
// virtual devices: which names make a document, the macros a document brings (held until Apply,
// gone at Discard, refused when the twelve slots are full), the overlay after a save, the
// refused documents, and the dialog itself in the program's language.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

#include "WindowSupport.h"
#include "app/ApplyProgressOverlay.h"
#include "app/ProfileFileDialog.h"
#include "macro/MacroFile.h"
#include "profile/ButtonFunctions.h"
#include "profile/RecordFile.h"

using namespace brevak;
using brevak::test::WindowFixture;

namespace {

// The tests put a main window up through the fixture, hand it a chooser that answers in place of
// the file dialog, and call OnProfileAction, where a first argument of 1 saves and 0 loads. A load
// is judged by snapshots: the data folder's bytes, the working record and the captions are taken
// before it and compared afterwards. Folder reads and writes the data folder directly,
// StartWithMacroButton builds the common start, and Overlay reads the text shown after an action.
// The last test needs no window and works on the dialog alone.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty array as an empty file, so a missing file
    // shows up as a failed comparison or an empty JSON object later on.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Holds a reference to the fixture, so it must not outlive it, and its methods need the fixture's
// services to exist already. Paths are worked out anew at each call.
struct Folder {
    WindowFixture& f;
    std::string Path(const std::string& name) const
    {
        // Plain concatenation: the data folder's string has to end in a separator, and an empty
        // name gives the folder itself, which Files() relies on.
        return f.services->Profiles().DataFolder() + name;
    }
    QString Macros() const { return QString::fromStdString(Path("record.ini")); }
    // The macro file with `names`, each with items of its own name (and `key` when given).
    void WriteMacros(const std::vector<std::string>& names, const std::string& key = {})
    {
        // The list of names goes in before the macros themselves. With the key "X" the name
        // "Combo" gets the items "ComboX Dn" and "ComboX Up". A failing QVERIFY leaves only this
        // helper; the test is marked failed but its body goes on.
        MacroFile file(f.services->Ini(), Path("record.ini"));
        QVERIFY(file.WriteNames(names));
        for (const std::string& n : names)
            QVERIFY(file.WriteMacro({n, false, "1", {n + key + " Dn", n + key + " Up"}}, true));
    }
    SettingsRecord Record(int line) const
    {
        std::string bytes;
        SettingsRecord r{};
        uint8_t flag = 0;
        if (!f.services->Fs().ReadFile(Path("config" + std::to_string(line) + ".bin"), bytes) ||
            !DecodeRecordFile(bytes, r, flag))
            return SettingsRecord{};
        return r;
    }
    // Every file of the data folder with its bytes.
    QMap<QString, QByteArray> Files() const
    {
        // The map compares names as well as contents, so a single QCOMPARE of two snapshots
        // catches a file added, removed or changed. Subfolders are not looked into.
        QMap<QString, QByteArray> out;
        const QDir dir(QString::fromStdString(Path("")));
        for (const QString& name : dir.entryList(QDir::Files))
            out[name] = ReadAll(dir.filePath(name));
        return out;
    }
};

// A window on lines "Game" and "B", "Game" in use, whose button 4 runs the macro "Combo".
void StartWithMacroButton(WindowFixture& f)
{
    // The lines and macros are written in the callback passed to Create, which is where the
    // services can first be used. "Combo" is written second, so its zero-based index in the list
    // is 1.
    f.Create(true, false, false, {}, [&](WindowFixture& w) {
        brevak::test::WriteProfileLines(w, {"Game", "B"}, 0);
        Folder{w}.WriteMacros({"Other", "Combo"});
    });
    f.window->RestoreFromTray();
    // Set in the working record only, not in a file, so an export has to take what the window
    // holds for this value to reach the document.
    f.Working().sensitivityX = 5;
    const AssignResult macro =
        AssignButtonMacro(f.Working(), 3, 1, 1, "Combo", f.window->Language());
    QVERIFY(macro.error == AssignError::None);
    // AssignButtonMacro changes the record and hands the caption back, so the window's captions
    // are copied, entry 3 (button 4) is replaced and the whole set is given back. Without this the
    // record would run the macro while the window still showed the old caption.
    ButtonCaptions captions = f.window->Captions();
    captions[3] = macro.caption;
    LabelStrings labels{};
    std::copy(captions.begin(), captions.end(), labels.begin());
    f.window->SetCaptions(labels);
}

QString Overlay(WindowFixture& f)
{
    // Without an overlay the result is an empty string, so a test expecting a message fails at its
    // comparison and not on a null pointer.
    auto* overlay = f.window->findChild<ApplyProgressOverlay*>();
    return overlay ? overlay->Outcome() : QString();
}

}  // namespace

class ProfileDocumentWindowTest : public QObject {
    Q_OBJECT

private slots:
    void TheFilterOrTheNameMakesADocument_data()
    {
        QTest::addColumn<bool>("filter");
        QTest::addColumn<QString>("typed");
        // The names are in alphabetical order because they are compared with a directory listing,
        // which is sorted by name. One name stands for a document, two for a record with its text
        // file; the test body tells the cases apart by that count.
        QTest::addColumn<QStringList>("written");
        QTest::newRow("pair filter, bare name") << false << "p" << QStringList{"p.bin", "p.ini"};
        QTest::newRow("pair filter, .json name") << false << "p.json" << QStringList{"p.json"};
        QTest::newRow("document filter, bare name") << true << "p" << QStringList{"p.json"};
        QTest::newRow("document filter, .JSON") << true << "p.JSON" << QStringList{"p.JSON"};
        QTest::newRow("pair filter, .bin inside")
            << false << "p.bin.old" << QStringList{"p.bin.old", "p.ini.old"};
    }
    // Saves twice with the same answer: the first save shows which files appear and what the
    // overlay says, the second which start path is offered once a folder has been used.
    void TheFilterOrTheNameMakesADocument()
    {
        QFETCH(bool, filter);
        QFETCH(QString, typed);
        QFETCH(QStringList, written);
        WindowFixture f;
        StartWithMacroButton(f);
        QTemporaryDir out;
        QStringList starts;
        // Takes the dialog's place: it notes the path the dialog would have started from and
        // answers with the typed name and the filter of the row.
        f.window->SetProfileFileChooser([&](QWidget*, bool, const QString& start) {
            starts << start;
            return ProfileFileChoice{out.filePath(typed), filter};
        });
        QVERIFY(f.window->OnProfileAction(1, 0, "Game"));
        // Comparing the whole listing also shows that nothing else was left in the folder, such as
        // a text file next to a document.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files), written);
        // The overlay names the profile and every file written.
        QStringList paths;
        for (const QString& name : written) paths << out.filePath(name);
        QCOMPARE(Overlay(f),
                 QStringLiteral("Saved the profile \"Game\" to %1.").arg(paths.join(", ")));
        const bool document = written.size() == 1;
        if (document) {
            const QJsonObject root = QJsonDocument::fromJson(ReadAll(paths[0])).object();
            QCOMPARE(root.value("format").toString(), QStringLiteral("brevak-profile"));
            QCOMPARE(root.value("name").toString(), QStringLiteral("Game"));
        }
        // The home folder first, then the folder used last; the profile's name each time.
        f.okCancelAnswer = true;  // replace what the first save wrote
        QVERIFY(f.window->OnProfileAction(1, 0, "Game"));
        // The offered name ends in .bin both times, even when the first save wrote a document;
        // only the folder changes.
        QCOMPARE(starts,
                 QStringList({QDir::home().filePath("Game.bin"), out.filePath("Game.bin")}));
        QVERIFY(f.errors.isEmpty());
    }

    // Runs export, import, Discard, import again and Apply. The second import must get the same
    // name as the first, which it could not if Discard had left the macro behind.
    void ADocumentsMacroJoinsAtApplyAndDiscardLeavesNone()
    {
        WindowFixture f;
        StartWithMacroButton(f);
        Folder folder{f};
        QTemporaryDir out;
        const QString file = out.filePath("game.json");
        f.window->SetProfileFileChooser([&](QWidget*, bool, const QString&) { return file; });
        QVERIFY(f.window->OnProfileAction(1, 0, "Game"));
        // Copied before the edits are discarded below, because the discard replaces the working
        // record this is later compared with.
        const SettingsRecord exported = f.Working();
        // The folder now holds another macro named "Combo", with other items.
        QVERIFY(QFile::remove(folder.Macros()));
        folder.WriteMacros({"Combo"}, "X");
        const QMap<QString, QByteArray> before = folder.Files();
        f.unappliedAnswer = UnappliedAnswer::Discard;
        QVERIFY(f.window->ConfirmUnappliedChanges());  // the edits before the import
        const ButtonCaptions savedCaptions = f.window->Captions();

        QVERIFY(f.window->OnProfileAction(0, 1, "B"));
        QCOMPARE(f.services->Settings().CurrentProfile(), 1);
        QCOMPARE(QString::fromStdString(f.window->Captions()[3]),
                 QStringLiteral("Macro:Combo (2)"));
        QVERIFY(f.window->HasUnappliedChanges());
        QCOMPARE(folder.Files(), before);  // nothing written before Apply
        QVERIFY2(Overlay(f).contains("was added as \"Combo (2)\""), qPrintable(Overlay(f)));

        QVERIFY(f.window->ConfirmUnappliedChanges());
        QCOMPARE(folder.Files(), before);
        QCOMPARE(f.services->Settings().CurrentProfile(), 0);
        QVERIFY(f.window->Captions() == savedCaptions);  // no button names the macro left out
        QVERIFY(!f.window->HasUnappliedChanges());

        QVERIFY(f.window->OnProfileAction(0, 1, "B"));
        QVERIFY(f.ApplyAndWait([&] { f.window->OnApply(); }));
        QVERIFY(f.errors.isEmpty());
        MacroFile macros(f.services->Ini(), folder.Path("record.ini"));
        QCOMPARE(macros.ReadNames(), (std::vector<std::string>{"Combo", "Combo (2)"}));
        // The user's macro untouched; the imported one as it was exported.
        QCOMPARE(macros.ReadMacro("Combo").items,
                 (std::vector<std::string>{"ComboX Dn", "ComboX Up"}));
        QCOMPARE(macros.ReadMacro("Combo (2)").items,
                 (std::vector<std::string>{"Combo Dn", "Combo Up"}));
        const SettingsRecord saved = folder.Record(1);
        // The index counts from zero in the list now stored, "Combo" then "Combo (2)", so the
        // imported macro is 1.
        QCOMPARE(int(saved.buttonMacroIndex[3]), 1);
        QCOMPARE(int(saved.buttonMacroMode[3]), 1);
        QCOMPARE(int(saved.sensitivityX), int(exported.sensitivityX));
        QCOMPARE(f.services->Ini().GetString(folder.Path("str1.ini"), "Setting-EN", "Item4"),
                 std::string("Macro:Combo (2)"));
        QVERIFY(!f.window->HasUnappliedChanges());
    }

    void TwelveMacrosFullRefuseTheDocumentAndChangeNothing()
    {
        WindowFixture f;
        StartWithMacroButton(f);
        Folder folder{f};
        QTemporaryDir out;
        const QString file = out.filePath("game.json");
        f.window->SetProfileFileChooser([&](QWidget*, bool, const QString&) { return file; });
        QVERIFY(f.window->OnProfileAction(1, 0, "Game"));
        QVERIFY(QFile::remove(folder.Macros()));
        std::vector<std::string> twelve;
        // None of M1 to M12 is called "Combo" or has its items, so the document's macro would need
        // a thirteenth place.
        for (int i = 1; i <= 12; ++i) twelve.push_back("M" + std::to_string(i));
        folder.WriteMacros(twelve);
        f.window->OnApply();  // what the window holds is saved: only the import is unapplied
        // The upload has to end before the window counts as saved, so the two states are waited
        // for in this order; a snapshot taken earlier could still change by itself.
        QTRY_VERIFY(!f.window->UploadRunning());
        QTRY_VERIFY(!f.window->HasUnappliedChanges());
        const QMap<QString, QByteArray> before = folder.Files();
        const SettingsRecord working = f.Working();
        const ButtonCaptions captions = f.window->Captions();

        QVERIFY(!f.window->OnProfileAction(0, 1, "B"));
        QCOMPARE(f.errors.size(), 1);
        QVERIFY2(f.errors[0].contains("does not fit") && f.errors[0].contains(file),
                 qPrintable(f.errors[0]));
        // Compares the raw bytes of the whole record, so a change in a field this test does not
        // name is caught too.
        QVERIFY(std::memcmp(f.Working().Bytes(), working.Bytes(), kRecordSize) == 0);
        QVERIFY(f.window->Captions() == captions);
        QCOMPARE(f.services->Settings().CurrentProfile(), 0);
        QVERIFY(!f.window->HasUnappliedChanges());
        QCOMPARE(folder.Files(), before);
    }

    void RefusedDocumentsNameTheProblemAndChangeNothing_data()
    {
        // Either the literal content of the file or one of the words "dpi" and "version", which
        // the test body turns into a real export with one value altered.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("truncated")
            << QByteArray("{\"format\": \"brevak-profile\", ") << "is not a profile document";
        QTest::newRow("a DPI outside the scale") << QByteArray("dpi") << "dpi/standard/";
        QTest::newRow("a later version") << QByteArray("version") << "version";
    }
    void RefusedDocumentsNameTheProblemAndChangeNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        WindowFixture f;
        StartWithMacroButton(f);
        Folder folder{f};
        QTemporaryDir out;
        const QString file = out.filePath("doc.json");
        f.window->SetProfileFileChooser([&](QWidget*, bool, const QString&) { return file; });
        QVERIFY(f.window->OnProfileAction(1, 0, "Game"));
        // Starting from a document the program has just written keeps everything valid except the
        // one value changed below, so the refusal can only be about that value.
        QJsonObject root = QJsonDocument::fromJson(ReadAll(file)).object();
        if (bytes == "dpi") {
            // Qt's JSON objects and arrays are taken out as copies, so each changed level has to
            // be put back into the one above: stage, standard, dpi, then root. Leaving one out
            // would write the export unchanged.
            QJsonObject dpi = root["dpi"].toObject();
            QJsonArray standard = dpi["standard"].toArray();
            QJsonObject stage = standard[0].toObject();
            stage["dpi"] = 99999;
            standard[0] = stage;
            dpi["standard"] = standard;
            root["dpi"] = dpi;
            bytes = QJsonDocument(root).toJson();
        } else if (bytes == "version") {
            root["version"] = 2;
            bytes = QJsonDocument(root).toJson();
        }
        {
            // The inner block closes the file, and so flushes it, before the import reads it.
            QFile doc(file);
            QVERIFY(doc.open(QIODevice::WriteOnly | QIODevice::Truncate));
            doc.write(bytes);
        }
        const QMap<QString, QByteArray> before = folder.Files();
        const SettingsRecord working = f.Working();

        QVERIFY(!f.window->OnProfileAction(0, 1, "B"));
        QCOMPARE(f.errors.size(), 1);
        QVERIFY2(f.errors[0].contains(expected) && f.errors[0].contains(file) &&
                     f.errors[0].contains("Nothing was"),
                 qPrintable(f.errors[0]));
        QVERIFY(std::memcmp(f.Working().Bytes(), working.Bytes(), kRecordSize) == 0);
        QCOMPARE(f.services->Settings().CurrentProfile(), 0);
        QCOMPARE(folder.Files(), before);
    }

    void TheDialogSpeaksTheProgramsLanguageAndTellsTheFilter()
    {
        QTemporaryDir home;
        const LanguageTable german("DE");
        // The dialog has no parent, so the pointer owns it.
        std::unique_ptr<QFileDialog> dialog(
            MakeProfileFileDialog(nullptr, true, home.filePath("Spiel.bin"), german));
        QCOMPARE(dialog->nameFilters(),
                 QStringList({"Mausprofil (*.bin)", "Profildokument, lesbar (*.json)"}));
        // Both sides are made canonical because a temporary folder may be reached through a
        // symbolic link.
        QCOMPARE(QDir(dialog->directory()).canonicalPath(), QDir(home.path()).canonicalPath());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Speichern"));
        QCOMPARE(dialog->labelText(QFileDialog::FileName), QStringLiteral("Dateiname:"));
        QCOMPARE(dialog->labelText(QFileDialog::Reject), QStringLiteral("Abbrechen"));
        dialog->resize(640, 400);
        dialog->show();
        // The object names belong to the widgets of Qt's own file dialog; a native dialog would
        // not have them, so this lookup also shows which kind was made.
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(name);
        QTRY_COMPARE(name->text(), QStringLiteral("Spiel.bin"));
        // Choosing the document's filter turns the offered name into a document's.
        dialog->selectNameFilter(dialog->nameFilters()[1]);
        auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
        QVERIFY(types);
        // A combo box emits activated only when the user picks an entry, so the test emits it
        // itself after selecting the filter in code.
        emit types->activated(1);
        QTRY_COMPARE(name->text(), QStringLiteral("Spiel.json"));
        const QByteArray shots = qgetenv("BREVAK_SHOTS");
        if (!shots.isEmpty())
            QVERIFY(dialog->grab().save(QDir(shots).filePath("profile-save-dialog-de.png")));

        // Run to its end: the choice says which filter was chosen.
        QTimer::singleShot(0, [] {
            auto* open = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(open);
            open->selectNameFilter(open->nameFilters()[1]);
            open->findChild<QLineEdit*>("fileNameEdit")->setText("mine");
            // QFileDialog's accept is a protected slot, so it is called by name through the
            // meta-object.
            QMetaObject::invokeMethod(open, "accept");
        });
        const ProfileFileChoice choice =
            ChooseProfileFile(nullptr, true, home.filePath("Spiel.bin"), german);
        // The path comes back as typed, without a suffix; the flag carries the filter, and the two
        // together make a document. Only the end of a name counts, in either case: "a.Json" is a
        // document, "a.json.bin" is not.
        QCOMPARE(choice.path, home.filePath("mine"));
        QVERIFY(choice.json);
        QVERIFY(ChoiceIsDocument(choice));
        QVERIFY(ChoiceIsDocument({"/x/a.Json", false}));
        QVERIFY(!ChoiceIsDocument({"/x/a.json.bin", false}));
    }
};

QTEST_MAIN(ProfileDocumentWindowTest)
#include "ProfileDocumentWindowTest.moc"
