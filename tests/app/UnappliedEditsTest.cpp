// Edits the window has not applied: every way that would throw them away asks first (Apply,
// Discard, keep editing), each answer checked in the files and on the mouse; showing a shown
// window, exporting and an unplug keep them; an import into a line is that line's until applied.
// The macro manager's Cancel returns the macro file and every label file as they were.
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QtTest>

#include "WindowSupport.h"
#include "app/TrayIcon.h"
#include "macro/MacroFile.h"
#include "macro/ui/CLBEditorWnd.h"
#include "macro/ui/CMacroProgramDialog.h"
#include "panels/CConfigDialog.h"
#include "panels/CDlgDPISetting.h"
#include "panels/CDlgadvance.h"
#include "profile/FactoryDefaults.h"
#include "profile/RecordFile.h"
#include "skin/CBitmapBtn.h"
#include "skin/CDMarker.h"

using namespace brevak;
using brevak::test::ClickAt;
using brevak::test::ClickLine;
using brevak::test::MarkedRecord;
using brevak::test::OpenPanel;
using brevak::test::WindowFixture;

namespace {

// The name is appended as it is, so the data folder must end in a slash. VirtualServicesConfig
// sets it up that way, with "data/".
std::string Path(WindowFixture& f, const std::string& name)
{
    return f.services->Profiles().DataFolder() + name;
}

void WriteLines(WindowFixture& f, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i) names << QStringLiteral("P%1").arg(i);
    brevak::test::WriteProfileLines(f, names, 0);
}

std::string FileBytes(WindowFixture& f, const std::string& name)
{
    std::string bytes;
    f.services->Fs().ReadFile(Path(f, name), bytes);
    return bytes;
}

// Decodes the line's file and leaves the settings store aside: this is what has been saved, while
// Working() gives what is being edited.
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
    QVERIFY(f.services->Fs().WriteFileAtomic(source.toStdString(),
                                             EncodeRecordFile(MarkedRecord(5))));
    // The path is captured by value because the chooser is called after this function has
    // returned. It stays installed and gives the same file each time.
    f.window->SetProfileFileChooser([source](QWidget*, bool, const QString&) { return source; });
}

// Stage 1's DPI in the record's own units: 4000 typed into the field is stored as 80, so one unit
// is 50 DPI.
uint8_t StoredDpi(WindowFixture& f, int line)
{
    SettingsRecord r{};
    uint8_t flag = 0;
    DecodeRecordFile(FileBytes(f, "config" + std::to_string(line) + ".bin"), r, flag);
    return r.dpiStandard[0];
}

// Types into stage 1's field and leaves it open: no Enter, no click elsewhere.
CDlgDPISetting* TypeIntoFirstStage(WindowFixture& f, const QString& text)
{
    // Toggling a section that is already open would close it, hence the check. The section must be
    // open before its field can be clicked.
    auto* column = f.window->findChild<CDlgadvance*>();
    if (!column->IsOpen(1))
        column->ToggleSection(1);
    CDlgDPISetting* dpi = column->DpiPanel();
    // The click on the value opens its edit field. The old text is then selected so that the typed
    // characters replace it instead of being added to it.
    QTest::mouseClick(dpi, Qt::LeftButton, {}, CDlgDPISetting::ValueRect(0).center());
    dpi->Edit(0)->selectAll();
    QTest::keyClicks(dpi->Edit(0), text);
    return dpi;
}

}  // namespace

// Each test builds its own WindowFixture, so no edit, file or answer passes from one to the next.
// A question is recorded in f.questions and answered at once with f.unappliedAnswer, which
// therefore has to be set before the step that asks.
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
        // Only the 10800 mouse is present. The lines are written in the callback because it runs
        // once the services are up and before the window is built.
        f.Create(true, false, false, {}, [](WindowFixture& w) { WriteLines(w, 2); });
        f.window->RestoreFromTray();
        QVERIFY(!f.window->HasUnappliedChanges());
        QSignalSpy changed(f.window.get(), &CMouseConfigurationDlg::UnappliedChangesChanged);
        QSignalSpy quit(f.window.get(), &CMouseConfigurationDlg::quitRequested);
        const std::string before = FileBytes(f, "config0.bin");
        const uint8_t onMouse = f.Sim().Memory(SimDevice::Mouse10800).sensitivity[0];
        const int lineBefore = f.services->Settings().LastSwitchedProfile();

        // Working() queues the change notice and returns the reference, so the 3 is already in the
        // record when the notice runs. HasUnappliedChanges() is right at once, while the signal
        // needs a turn of the event loop, hence the QTRY.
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
        // The hook records caption|text|apply/discard/keep, so the end of the string shows the
        // three buttons and their order.
        QVERIFY(f.questions[0].endsWith("|Apply/Discard/Keep editing"));
        // A switch names the line that waits on the answer; the others ask as they did.
        QCOMPARE(f.questions[0].contains("The switch to profile 2 ("), way == "tray profile");
        // Lets whatever the answer has queued run first, so that the "keep" rows don't pass merely
        // because a close or a switch was still waiting.
        QCoreApplication::processEvents();

        // Discard and Apply both let the action go on; only keeping the edits stops it. Each way
        // has its own sign of that: the quit signal, the last switched profile, or the window
        // being hidden.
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
                // The file holds the setting itself and the mouse twenty times it: 3 is saved as 3
                // and reaches the device as 60.
                QCOMPARE(StoredSensitivity(f, 0), uint8_t(3));
                // A tray switch goes on to send the other profile.
                if (way != "tray profile")
                    QCOMPARE(f.Sim().Memory(SimDevice::Mouse10800).sensitivity[0], uint8_t(3 * 20));
                QVERIFY(!f.window->HasUnappliedChanges());
                break;
        }
        // Nothing unapplied: no question.
        f.questions.clear();
        // OnCancel drops the edit that the "keep" rows still carry, and the window is shown again
        // so that OnClose has something to close. An empty list at the end means that neither call
        // asked.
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

        // The unplug hides the window without a question, because nothing is lost: the edits stay
        // in the working record until the window is shown again.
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
        // This click makes the panel act on the selected line. With "keep editing" the switch is
        // called off: the list stays open and the imported 12 stays in the record.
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
        // Accepting the line that was just imported into isn't a switch away from the edits, so no
        // question comes and the 12 stays.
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

    // A value still in a DPI field is the user's edit: every way that leaves the field stores it
    // (or refuses it by the field's rule) in the profile it was typed for, never in the next.
    void ATypedDpiValueIsKeptOrRefusedWhereverTheFieldIsLeft_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("typed");
        for (const char* way : {"collapse", "list switch apply", "list switch discard",
                                "session switch", "import", "cancel"}) {
            QTest::addRow("%s valid", way) << way << "4000";
            QTest::addRow("%s invalid", way) << way << "abc";
        }
    }
    void ATypedDpiValueIsKeptOrRefusedWhereverTheFieldIsLeft()
    {
        QFETCH(QString, way);
        QFETCH(QString, typed);
        WindowFixture f;
        f.Create(true, false, false, {}, [](WindowFixture& w) { WriteLines(w, 2); });
        f.window->RestoreFromTray();
        const uint8_t saved0 = StoredDpi(f, 0);
        const uint8_t saved1 = StoredDpi(f, 1);
        // Guards the test itself: if a saved value were already 80, a kept edit couldn't be told
        // from a refused one.
        QVERIFY(saved0 != 80 && saved1 != 80);
        const bool valid = typed == "4000";
        const uint8_t expected = valid ? 80 : saved0;
        CDlgDPISetting* dpi = TypeIntoFirstStage(f, typed);
        QVERIFY(dpi->Edit(0)->isVisible());

        if (way == "collapse") {
            auto* column = f.window->findChild<CDlgadvance*>();
            // Section 1 holds the field, so folding it takes the open edit away. By then 4000 must
            // be in the record as an unapplied 80, while abc must have left no change at all.
            ClickAt(column->Header(1), column->Header(1)->rect().center());
            QVERIFY(!column->IsOpen(1));
            QCOMPARE(f.Working().dpiStandard[0], expected);
            QCOMPARE(f.window->HasUnappliedChanges(), valid);
        } else if (way.startsWith("list switch")) {
            f.unappliedAnswer =
                way.endsWith("apply") ? UnappliedAnswer::Apply : UnappliedAnswer::Discard;
            CConfigDialog* panel = OpenPanel(f);
            ClickLine(panel, 1);
            ClickAt(panel, {247, 15});
            QTRY_COMPARE(f.services->Settings().LastSwitchedProfile(), 1);
            // Asked about only when the field held an edit.
            QCOMPARE(f.questions.size(), valid ? 1 : 0);
            QCOMPARE(StoredDpi(f, 0),
                     f.unappliedAnswer == UnappliedAnswer::Apply ? expected : saved0);
            QCOMPARE(f.Working().dpiStandard[0], saved1);
        } else if (way == "session switch") {
            // The session service switches without asking: the typed value stays behind.
            QVERIFY(f.window->SwitchProfileLine(1));
            QCOMPARE(f.Working().dpiStandard[0], saved1);
            QCOMPARE(StoredDpi(f, 0), saved0);
        } else if (way == "import") {
            // Into the line in use: the list covers the field, the import replaces the record.
            OfferImport(f);
            CConfigDialog* panel = OpenPanel(f);
            // Opening the list has already settled the field: the record holds 80 or the old value
            // before the import starts. The import then replaces the whole record, so the DPI ends
            // as that of MarkedRecord(5), whatever was typed.
            QCOMPARE(f.Working().dpiStandard[0], expected);
            // The line in use is the selected one (a click on it would begin a rename).
            panel->OnCommand(CConfigDialog::kLoad);
            QTRY_COMPARE(f.Working().sensitivityX, uint8_t(12));
            ClickAt(panel, {247, 15});
            QTRY_VERIFY(!f.window->Panels().IsProfileListOpen());
            QCOMPARE(f.Working().dpiStandard[0], MarkedRecord(5).dpiStandard[0]);
        } else {
            // Cancel also reverts a value that was typed but never entered. The bar is read after
            // the window is shown again, so the panel itself, not just the record, must be back at
            // the saved value.
            f.window->OnCancel();
            QCOMPARE(f.Working().dpiStandard[0], saved0);
            QVERIFY(!f.window->HasUnappliedChanges());
            f.window->RestoreFromTray();
            QCOMPARE(dpi->Bar(0)->Value(), int(saved0));
        }
        // Holds for each way: a field left open could still store its text later, in whichever
        // profile is shown by then.
        QVERIFY(!dpi->Edit(0)->isVisible());
    }

    // Another profile shown, by any way of switching or by an import: the column starts closed.
    void TheSettingsColumnClosesWhenAnotherProfileIsShown_data()
    {
        QTest::addColumn<QString>("way");
        for (const char* way : {"list switch", "tray switch", "session switch", "import"})
            QTest::newRow(way) << way;
    }
    void TheSettingsColumnClosesWhenAnotherProfileIsShown()
    {
        QFETCH(QString, way);
        WindowFixture f;
        f.Create(true, false, false, {}, [](WindowFixture& w) { WriteLines(w, 2); });
        f.window->RestoreFromTray();
        auto* column = f.window->findChild<CDlgadvance*>();
        column->ToggleSection(1);
        column->ToggleSection(4);
        QVERIFY(column->IsOpen(1) && column->IsOpen(4));
        if (way == "list switch") {
            CConfigDialog* panel = OpenPanel(f);
            ClickLine(panel, 1);
            ClickAt(panel, {247, 15});
            QTRY_COMPARE(f.services->Settings().LastSwitchedProfile(), 1);
        } else if (way == "tray switch") {
            emit f.window->Tray().profileChosen(1);
            QTRY_COMPARE(f.services->Settings().LastSwitchedProfile(), 1);
        } else if (way == "session switch") {
            QVERIFY(f.window->SwitchProfileLine(1));
        } else {
            OfferImport(f);
            CConfigDialog* panel = OpenPanel(f);
            ClickLine(panel, 1);
            panel->OnCommand(CConfigDialog::kLoad);
            QTRY_COMPARE(f.Working().sensitivityX, uint8_t(12));
            ClickAt(panel, {247, 15});
            QTRY_VERIFY(!f.window->Panels().IsProfileListOpen());
        }
        QCOMPARE(f.Working().sensitivityX, way == "import" ? uint8_t(12) : StoredSensitivity(f, 1));
        QVERIFY(!column->IsOpen(1));
        QVERIFY(!column->IsOpen(4));
        QVERIFY(column->Header(1)->isVisibleTo(f.window.get()));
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

        // OnMacroManagerHeader() returns only when the dialog has closed, so the steps inside the
        // dialog are queued beforehand and run from its event loop.
        QTimer::singleShot(0, [&] {
            auto* dialog = f.window->findChild<CMacroProgramDialog*>();
            QVERIFY(dialog);
            QTRY_VERIFY(dialog->isVisible());
            dialog->OnNew();
            // Rename Fast through its editor: the labels naming it follow at once.
            QListWidget* names = dialog->NameList();
            // Fast and Slow are still at rows 0 and 1 after OnNew. The first click selects the row
            // and the double click opens its editor. Item rectangles are in viewport coordinates,
            // so the events go to the viewport.
            const QPoint at = names->visualItemRect(names->item(0)).center();
            QTest::mouseClick(names->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(names->viewport(), Qt::LeftButton, {}, at);
            QTRY_VERIFY(dialog->OpenEditor());
            QTest::keyClicks(dialog->OpenEditor(), "Quick");
            QTest::keyClick(dialog->OpenEditor(), Qt::Key_Tab);
            QTRY_VERIFY(!dialog->OpenEditor());
            // The label file changes on disk while the dialog is still open. That is why Cancel
            // has to put files back and can't just drop changes held in memory.
            QVERIFY2(QString::fromStdString(FileBytes(f, "str1.ini")).contains("Macro:Quick"),
                     FileBytes(f, "str1.ini").c_str());
            // Delete Slow: asked first.
            QTest::mouseClick(names->viewport(), Qt::LeftButton, {},
                              names->visualItemRect(names->item(1)).center());
            dialog->OnDelete();
            QVERIFY(f.questions.last().contains("\"Slow\""));
            // Without this check the cancel row would pass even if the dialog had changed nothing.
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

// The class is declared in this .cpp, so its moc output has to be included here for the Q_OBJECT
// parts to be defined.
QTEST_MAIN(UnappliedEditsTest)
#include "UnappliedEditsTest.moc"
