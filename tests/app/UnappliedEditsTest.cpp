// Edits the window has not applied: every way that would throw them away asks first (Apply,
// Discard, keep editing), each answer checked in the files and on the mouse; showing a shown
// window, exporting and an unplug keep them; an import into a line is that line's until applied.
// The macro manager's Cancel returns the macro file and every label file as they were.
#include <QDir>
#include <QListWidget>
#include <QSignalSpy>
#include <QtTest>

#include "WindowSupport.h"
#include "app/TrayIcon.h"
#include "macro/MacroFile.h"
#include "macro/ui/CLBEditorWnd.h"
#include "macro/ui/CMacroProgramDialog.h"
#include "panels/CConfigDialog.h"
#include "profile/FactoryDefaults.h"
#include "profile/RecordFile.h"

using namespace brevak;
using brevak::test::ClickAt;
using brevak::test::ClickLine;
using brevak::test::OpenPanel;
using brevak::test::WindowFixture;

namespace {

SettingsRecord RecordOf(int i)
{
    SettingsRecord r{};
    ApplyFactoryDefaults(r);
    r.sensitivityX = static_cast<uint8_t>(7 + i);
    r.Bytes()[kRecordSize - 1] = static_cast<uint8_t>(0xA0 + i);
    return r;
}

std::string Path(WindowFixture& f, const std::string& name)
{
    return f.services->Profiles().DataFolder() + name;
}

void WriteLines(WindowFixture& f, int count)
{
    PrivateProfile& ini = f.services->Ini();
    std::vector<std::pair<std::string, std::string>> keys{{"CurProfileName", "P0"},
                                                          {"ItemCount", std::to_string(count)}};
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        keys.emplace_back("Item" + n, "P" + n);
        QVERIFY(f.services->Fs().WriteFileAtomic(Path(f, "config" + n + ".bin"),
                                                 EncodeRecordFile(RecordOf(i))));
        QVERIFY(ini.WriteString(Path(f, "str" + n + ".ini"), "Profile", "IsDefault", "Y"));
        QVERIFY(ini.WriteString(Path(f, "str" + n + ".ini"), "Setting-EN", "Item1", "Label " + n));
    }
    QVERIFY(ini.ReplaceSection(Path(f, "str.ini"), "Profile", keys));
}

std::string FileBytes(WindowFixture& f, const std::string& name)
{
    std::string bytes;
    f.services->Fs().ReadFile(Path(f, name), bytes);
    return bytes;
}

uint8_t StoredSensitivity(WindowFixture& f, int line)
{
    SettingsRecord r{};
    uint8_t flag = 0;
    DecodeRecordFile(FileBytes(f, "config" + std::to_string(line) + ".bin"), r, flag);
    return r.sensitivityX;
}

// The file dialog answers with a profile of sensitivity 12 (profile 5's record).
void OfferImport(WindowFixture& f)
{
    const QString source = f.dir.filePath("in.bin");
    QVERIFY(f.services->Fs().WriteFileAtomic(source.toStdString(), EncodeRecordFile(RecordOf(5))));
    f.window->SetProfileFileChooser([source](QWidget*, bool, const QString&) { return source; });
}

}  // namespace

class UnappliedEditsTest : public QObject {
    Q_OBJECT

private slots:
    void ClosingAsksAndEachAnswerDoesWhatItSays_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("way");
        for (const char* way : {"close", "window manager", "tray exit", "tray profile"}) {
            QTest::addRow("%s keep", way) << int(UnappliedAnswer::KeepEditing) << way;
            QTest::addRow("%s discard", way) << int(UnappliedAnswer::Discard) << way;
            QTest::addRow("%s apply", way) << int(UnappliedAnswer::Apply) << way;
        }
    }
    void ClosingAsksAndEachAnswerDoesWhatItSays()
    {
        QFETCH(int, answer);
        QFETCH(QString, way);
        WindowFixture f;
        f.Create(true, false, false, {}, [](WindowFixture& w) { WriteLines(w, 2); });
        f.window->RestoreFromTray();
        QVERIFY(!f.window->HasUnappliedChanges());
        QSignalSpy changed(f.window.get(), &CMouseConfigurationDlg::UnappliedChangesChanged);
        QSignalSpy quit(f.window.get(), &CMouseConfigurationDlg::quitRequested);
        const std::string before = FileBytes(f, "config0.bin");
        const uint8_t onMouse = f.Sim().Memory(SimDevice::Mouse10800).sensitivity[0];
        const int lineBefore = f.services->Settings().LastSwitchedProfile();

        f.Working().sensitivityX = 3;
        QVERIFY(f.window->HasUnappliedChanges());
        QTRY_COMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).toBool(), true);
        f.unappliedAnswer = static_cast<UnappliedAnswer>(answer);
        if (way == "close")
            f.window->OnClose();
        else if (way == "window manager")
            f.window->close();
        else if (way == "tray exit")
            emit f.window->Tray().exitRequested();
        else
            emit f.window->Tray().profileChosen(1);
        QTRY_COMPARE(f.questions.size(), 1);
        QVERIFY(f.questions[0].contains("not applied"));
        QVERIFY(f.questions[0].endsWith("|Apply/Discard/Keep editing"));
        QCoreApplication::processEvents();

        const bool goesOn = answer != int(UnappliedAnswer::KeepEditing);
        if (way == "tray exit")
            QCOMPARE(quit.size() == 1, goesOn);
        else if (way == "tray profile")
            QTRY_COMPARE(f.services->Settings().LastSwitchedProfile() != lineBefore, goesOn);
        else
            QCOMPARE(!f.window->isVisible(), goesOn);
        switch (static_cast<UnappliedAnswer>(answer)) {
            case UnappliedAnswer::KeepEditing:
                QCOMPARE(f.Working().sensitivityX, uint8_t(3));
                QCOMPARE(FileBytes(f, "config0.bin"), before);
                QVERIFY(f.window->HasUnappliedChanges());
                break;
            case UnappliedAnswer::Discard:
                // Back to the saved profile, or on to the chosen one.
                QCOMPARE(f.Working().sensitivityX,
                         way == "tray profile" ? StoredSensitivity(f, 1) : uint8_t(7));
                QCOMPARE(FileBytes(f, "config0.bin"), before);
                if (way != "tray profile")
                    QCOMPARE(f.Sim().Memory(SimDevice::Mouse10800).sensitivity[0], onMouse);
                QVERIFY(!f.window->HasUnappliedChanges());
                break;
            case UnappliedAnswer::Apply:
                QCOMPARE(StoredSensitivity(f, 0), uint8_t(3));
                // A tray switch goes on to send the other profile.
                if (way != "tray profile")
                    QCOMPARE(f.Sim().Memory(SimDevice::Mouse10800).sensitivity[0],
                             uint8_t(3 * 20));
                QVERIFY(!f.window->HasUnappliedChanges());
                break;
        }
        // Nothing unapplied: no question.
        f.questions.clear();
        f.window->OnCancel();
        f.window->RestoreFromTray();
        f.window->OnClose();
        QVERIFY(f.questions.isEmpty());
        QVERIFY(!f.window->isVisible());
    }

    void ShowingExportingAndUnpluggingKeepTheEdits()
    {
        WindowFixture f;
        f.Create(true, false, false, {}, [](WindowFixture& w) { WriteLines(w, 2); });
        f.window->RestoreFromTray();
        f.Working().sensitivityX = 4;
        // The tray, the launcher and --show on a shown window.
        f.window->RestoreFromTray();
        QCOMPARE(f.Working().sensitivityX, uint8_t(4));

        const QString target = f.dir.filePath("out.bin");
        f.window->SetProfileFileChooser([&](QWidget*, bool, const QString&) { return target; });
        QVERIFY(f.window->OnProfileAction(1, 0, "P0"));
        QCOMPARE(f.Working().sensitivityX, uint8_t(4));
        std::string exported;
        QVERIFY(f.services->Fs().ReadFile(target.toStdString(), exported));
        QCOMPARE(exported, EncodeRecordFile(f.Working()));

        f.Sim().Unplug(SimDevice::Mouse10800);
        QTRY_VERIFY(!f.window->isVisible());
        QVERIFY(f.questions.isEmpty());
        f.Sim().Plug(SimDevice::Mouse10800);
        QTRY_VERIFY(f.services->Link().AnyMouseConnected());
        f.window->RestoreFromTray();
        QCOMPARE(f.Working().sensitivityX, uint8_t(4));
        QVERIFY(f.window->HasUnappliedChanges());
    }

    // After an import the list may be closed any way; the next real switch is a switch (with
    // the question), never swallowed, and Apply saves into the line it names.
    void AnImportDoesNotSwallowTheNextSwitch()
    {
        WindowFixture f;
        f.Create(true, false, false, {}, [](WindowFixture& w) { WriteLines(w, 3); });
        f.window->RestoreFromTray();
        OfferImport(f);

        CConfigDialog* panel = OpenPanel(f);
        ClickLine(panel, 1);
        panel->OnCommand(CConfigDialog::kLoad);
        QTRY_COMPARE(f.Working().sensitivityX, uint8_t(12));
        ClickAt(f.window.get(), {530, 540});  // closes the list elsewhere
        QTRY_VERIFY(!f.window->Panels().IsProfileListOpen());

        panel = OpenPanel(f);
        ClickLine(panel, 2);
        f.unappliedAnswer = UnappliedAnswer::KeepEditing;
        ClickAt(panel, {247, 15});
        QCOMPARE(f.questions.size(), 1);
        QVERIFY(f.window->Panels().IsProfileListOpen());
        QCOMPARE(f.Working().sensitivityX, uint8_t(12));

        f.unappliedAnswer = UnappliedAnswer::Discard;
        ClickAt(panel, {247, 15});
        QTRY_COMPARE(f.services->Settings().LastSwitchedProfile(), 2);
        QCOMPARE(f.Working().sensitivityX, uint8_t(9));
        QVERIFY(f.ApplyAndWait([&] { f.window->OnApply(); }));
        QCOMPARE(StoredSensitivity(f, 2), uint8_t(9));
        QCOMPARE(StoredSensitivity(f, 1), uint8_t(8));
    }

    // An import into a new line, kept through the close and applied, is that line's for good.
    void AnImportIntoANewLineIsItsRecordAfterApply()
    {
        WindowFixture f;
        f.Create(true, false, false, {}, [](WindowFixture& w) { WriteLines(w, 1); });
        f.window->RestoreFromTray();
        OfferImport(f);

        CConfigDialog* panel = OpenPanel(f);
        ClickAt(panel, {40, 586});  // New
        panel->OnCommand(CConfigDialog::kLoad);
        QTRY_COMPARE(f.Working().sensitivityX, uint8_t(12));
        ClickAt(panel, {247, 15});
        QTRY_VERIFY(!f.window->Panels().IsProfileListOpen());
        QVERIFY(f.questions.isEmpty());
        QCOMPARE(f.Working().sensitivityX, uint8_t(12));
        QVERIFY(f.window->HasUnappliedChanges());  // not saved until Apply
        QVERIFY(f.ApplyAndWait([&] { f.window->OnApply(); }));
        QCOMPARE(StoredSensitivity(f, 1), uint8_t(12));
        QCOMPARE(f.services->Ini().GetString(Path(f, "str1.ini"), "Profile", "IsDefault"),
                 std::string("Y"));
    }

    void MacroManagerCancelRestoresEveryFileItChanged_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("cancel") << false;
        QTest::newRow("ok") << true;
    }
    void MacroManagerCancelRestoresEveryFileItChanged()
    {
        QFETCH(bool, ok);
        WindowFixture f;
        f.Create(true, false, false, {}, [](WindowFixture& w) {
            WriteLines(w, 2);
            MacroFile file(w.services->Ini(), w.services->Profiles().MacroFilePath());
            QVERIFY(file.WriteNames({"Fast", "Slow"}));
            for (const char* name : {"Fast", "Slow"})
                QVERIFY(file.WriteMacro({name, false, "1", {"A   Dn", "A   Up"}}));
            QVERIFY(w.services->Ini().WriteString(Path(w, "str1.ini"), "Setting-EN", "Item2",
                                                  "Macro:Fast"));
        });
        f.window->RestoreFromTray();
        const auto files = [&] {
            QStringList all;
            for (const char* name : {"record.ini", "str.ini", "str0.ini", "str1.ini"})
                all << QString::fromStdString(FileBytes(f, name));
            return all;
        };
        const QStringList before = files();
        f.okCancelAnswer = true;

        QTimer::singleShot(0, [&] {
            auto* dialog = f.window->findChild<CMacroProgramDialog*>();
            QVERIFY(dialog);
            QTRY_VERIFY(dialog->isVisible());
            dialog->OnNew();
            // Rename Fast through its editor: the labels naming it follow at once.
            QListWidget* names = dialog->NameList();
            const QPoint at = names->visualItemRect(names->item(0)).center();
            QTest::mouseClick(names->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(names->viewport(), Qt::LeftButton, {}, at);
            QTRY_VERIFY(dialog->OpenEditor());
            QTest::keyClicks(dialog->OpenEditor(), "Quick");
            QTest::keyClick(dialog->OpenEditor(), Qt::Key_Tab);
            QTRY_VERIFY(!dialog->OpenEditor());
            QVERIFY2(QString::fromStdString(FileBytes(f, "str1.ini")).contains("Macro:Quick"),
                     FileBytes(f, "str1.ini").c_str());
            // Delete Slow: asked first.
            QTest::mouseClick(names->viewport(), Qt::LeftButton, {},
                              names->visualItemRect(names->item(1)).center());
            dialog->OnDelete();
            QVERIFY(f.questions.last().contains("\"Slow\""));
            QVERIFY(files() != before);
            if (ok)
                dialog->OnOk();
            else
                dialog->OnCancel();
        });
        f.window->OnMacroManagerHeader();
        if (ok) {
            QVERIFY(files() != before);
            QVERIFY2(QString::fromStdString(FileBytes(f, "str1.ini")).contains("Macro:Quick"),
                     FileBytes(f, "str1.ini").c_str());
        } else {
            QCOMPARE(files(), before);
        }
    }
};

QTEST_MAIN(UnappliedEditsTest)
#include "UnappliedEditsTest.moc"
