// The profile list panel in the main window against virtual devices: opening and every way of
// closing, New/Delete/Copy with the profile files, the context menu, switching and Apply, import
// and export through the answered file dialog, and the failures the user is told about.
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTimer>
#include <QtTest>

#include "WindowSupport.h"
#include "panels/CConfigDialog.h"
#include "profile/FactoryDefaults.h"
#include "profile/RecordFile.h"

using namespace brevak;
using brevak::test::ClickAt;
using brevak::test::ClickLine;
using brevak::test::MarkedRecord;
using brevak::test::OpenPanel;
using brevak::test::WindowFixture;

namespace {

// The tests write a list of profiles while the window is being created, open the panel, and act on
// it by clicks at fixed points, by commands or by keys. They then compare four things that can
// drift apart: the lines shown, the list stored in str.ini, the record file of each line and the
// window's working record. MarkedRecord gives each line a recognisable record, so settings that
// end up under the wrong name are noticed. Choosing a line only selects it; closing the panel
// switches to it, and the tests wait for the switch before looking at its result.
struct Profiles {
    WindowFixture& f;
    std::string Path(const std::string& name) const
    {
        return f.services->Profiles().DataFolder() + name;
    }
    // A list of `names` with files for each line, `current` in use, the texts in `code`.
    void Write(const QStringList& names, int current, const std::string& code = "EN")
    {
        brevak::test::WriteProfileLines(f, names, current, code);
    }
    // Reads from the file at every call, so it shows what is stored at that moment and not what
    // the panel holds.
    std::string Key(const std::string& key)
    {
        return f.services->Ini().GetString(Path("str.ini"), "Profile", key);
    }
    // Items count from zero up to ItemCount. A missing or unreadable count becomes 0 in atoi and
    // gives an empty list.
    QStringList Stored()
    {
        QStringList out;
        const int n = std::atoi(Key("ItemCount").c_str());
        for (int i = 0; i < n; ++i) out << QString::fromStdString(Key("Item" + std::to_string(i)));
        return out;
    }
    SettingsRecord RecordFile(int i)
    {
        std::string bytes;
        SettingsRecord r{};
        uint8_t flag = 0;
        if (!f.services->Fs().ReadFile(Path("config" + std::to_string(i) + ".bin"), bytes) ||
            !DecodeRecordFile(bytes, r, flag))
            return SettingsRecord{};
        return r;
    }
};

// Compares all bytes of the record, including the last one, which the tests use as a mark of the
// record's origin.
bool Same(const SettingsRecord& a, const SettingsRecord& b)
{
    return std::memcmp(a.Bytes(), b.Bytes(), kRecordSize) == 0;
}

// The lines as shown, which may differ from Stored() while the panel is open: a rename, for one,
// reaches the file only when the list closes.
QStringList Lines(CConfigDialog* panel)
{
    QStringList out;
    for (int i = 0; i < panel->List()->count(); ++i) out << panel->List()->item(i)->text();
    return out;
}

// The open panel covers the column and hides its headers. The column counts as whole when the
// three headers exist and are visible and the panel is closed; since a child of a hidden window is
// not visible, the window itself must be showing.
bool ColumnWhole(WindowFixture& f)
{
    for (const char* name :
         {"ButtonAssignmentHeader", "MacroManagerHeader", "AxisSensitivityHeader"}) {
        auto* header = f.window->findChild<QWidget*>(name);
        if (!header || !header->isVisible())
            return false;
    }
    return !f.window->Panels().IsProfileListOpen();
}

}  // namespace

class ProfileListWindowTest : public QObject {
    Q_OBJECT

private slots:
    void EveryWayOfClosingLeavesTheColumnWhole_data()
    {
        QTest::addColumn<QString>("way");
        for (const char* way : {"close button", "view button", "reset", "cancel", "device removal"})
            QTest::newRow(way) << QString::fromLatin1(way);
    }
    // Each row closes the panel in its own way, and all then share the same checks: the column is
    // back, the panel opens a second time and no error was shown.
    void EveryWayOfClosingLeavesTheColumnWhole()
    {
        QFETCH(QString, way);
        WindowFixture f;
        f.Create(true, false, false);
        f.window->RestoreFromTray();
        CConfigDialog* panel = OpenPanel(f);
        QVERIFY(panel);
        QCOMPARE(panel->pos(), QPoint(10, 0));
        QVERIFY(!f.window->findChild<QWidget*>("MacroManagerHeader")->isVisible());

        if (way == "close button") {
            // The point is in the panel's coordinates; the view button below is clicked in the
            // window's.
            ClickAt(panel, {247, 15});
        } else if (way == "view button") {
            ClickAt(f.window.get(), {530, 540});
        } else if (way == "reset") {
            // Reset asks first, hence the answer, and then sends to the device, so the test waits
            // for that to finish.
            f.okCancelAnswer = true;
            QVERIFY(f.ApplyAndWait([&] { f.window->OnReset(); }));
        } else if (way == "cancel") {
            // Cancel puts the window away, so it is brought back before the headers are checked
            // for visibility.
            f.window->OnCancel();
            f.window->RestoreFromTray();
        } else {
            // Removing the mouse hides the window. Both the removal and the return are waited for,
            // because the device link notices them only while events are being processed.
            f.Sim().Unplug(SimDevice::Mouse10800);
            QTRY_VERIFY(!f.window->isVisible());
            f.Sim().Plug(SimDevice::Mouse10800);
            QTRY_VERIFY(f.services->Link().AnyMouseConnected());
            f.window->RestoreFromTray();
        }
        // Lets work that was queued by the closing run before the column is looked at.
        QCoreApplication::processEvents();
        QVERIFY(ColumnWhole(f));
        // And it opens again.
        QVERIFY(OpenPanel(f));
        QVERIFY(f.errors.isEmpty());
    }

    // New only adds a line; the profile is filled in when the panel closes on it. The test follows
    // both steps and then closes on the same line again, which must leave the file as it is.
    void NewCloseInitialisesTheNewProfile()
    {
        WindowFixture f;
        Profiles p{f};
        f.Create(true, false, false, {}, [&](WindowFixture&) { p.Write({"PROFILE 3"}, 0); });
        f.window->RestoreFromTray();
        CConfigDialog* panel = OpenPanel(f);
        ClickAt(panel, {40, 586});  // New
        // The new number follows the one in the existing name, whatever its case, and not the
        // number of lines: "PROFILE 3" alone gives "Profile 4", not "Profile 2".
        QCOMPARE(Lines(panel), QStringList({"PROFILE 3", "Profile 4"}));
        // The new line is selected at once, so Close switches to it without another click.
        QCOMPARE(panel->List()->currentRow(), 1);
        ClickAt(panel, {247, 15});
        QTRY_COMPARE(f.services->Settings().LastSwitchedProfile(), 1);

        QCOMPARE(p.Key("CurProfileName"), std::string("Profile 4"));
        QCOMPARE(f.services->Settings().CurrentProfile(), 1);
        // Initialised from the base record with the defaults, saved with its labels at once.
        SettingsRecord expected{};
        uint8_t flag = 0;
        std::string base;
        QVERIFY(f.services->Fs().ReadFile(p.Path("config.bin"), base));
        QVERIFY(DecodeRecordFile(base, expected, flag));
        ApplyFactoryDefaults(expected);
        QVERIFY(Same(p.RecordFile(1), expected));
        QCOMPARE(f.services->Ini().GetString(p.Path("str1.ini"), "Profile", "IsDefault"),
                 std::string("Y"));
        QVERIFY(ColumnWhole(f));
        QVERIFY(!f.window->ButtonSectionExpanded());

        // Closing on it again only switches (nothing to do: it is in use).
        panel = OpenPanel(f);
        QCOMPARE(panel->List()->currentRow(), 1);
        ClickAt(panel, {247, 15});
        QCoreApplication::processEvents();
        QVERIFY(Same(p.RecordFile(1), expected));
    }

    void SixLinesRefuseNewAndCopy()
    {
        WindowFixture f;
        Profiles p{f};
        f.Create(true, false, false, {}, [&](WindowFixture&) {
            p.Write({"A", "B", "C", "D", "E", "F"}, 0);
        });
        f.window->RestoreFromTray();
        CConfigDialog* panel = OpenPanel(f);
        // New is refused through its button and Copy through its command. Each gives the message
        // once, so two equal entries are expected, and both the shown and the stored list keep
        // their six lines.
        ClickAt(panel, {40, 586});
        panel->OnCommand(CConfigDialog::kCopy);
        QCOMPARE(f.errors,
                 QStringList({"Up to 6 Profiles Possible.", "Up to 6 Profiles Possible."}));
        QCOMPARE(Lines(panel).size(), 6);
        QCOMPARE(p.Stored().size(), 6);
    }

    void SwitchThenApplySendsAndSavesThatProfile()
    {
        WindowFixture f;
        Profiles p{f};
        f.Create(true, false, false, {}, [&](WindowFixture&) {
            p.Write({"One", "Two", "Three"}, 0);
        });
        f.window->RestoreFromTray();
        CConfigDialog* panel = OpenPanel(f);
        ClickLine(panel, 2);
        ClickAt(panel, {247, 15});
        QTRY_COMPARE(f.services->Settings().LastSwitchedProfile(), 2);
        QCOMPARE(f.Working().sensitivityX, uint8_t(9));
        QCOMPARE(f.window->Captions()[0], std::string("Label 2"));
        QCOMPARE(p.Key("CurProfileName"), std::string("Three"));

        QVERIFY(f.ApplyAndWait([&] { f.window->OnApply(); }));
        // The device holds the sensitivity multiplied by 20: 9 becomes 180, which still fits in a
        // byte.
        QCOMPARE(f.Sim().Memory(SimDevice::Mouse10800).sensitivity[0], uint8_t(9 * 20));
        // Apply fills in the macro slots before it saves, so the same step is done on the expected
        // record; the marked record alone would not match.
        SettingsRecord expected = MarkedRecord(2);
        f.services->BuildMacroSlots(expected);
        QVERIFY(Same(p.RecordFile(2), expected));
        QVERIFY(Same(p.RecordFile(0), MarkedRecord(0)));
    }

    // Deleting moves the later files down by one and copying adds one at the end, so names and
    // records could come apart. The test follows each record by its mark through both steps.
    void DeleteAndCopyKeepEveryNameWithItsSettings()
    {
        WindowFixture f;
        Profiles p{f};
        f.Create(true, false, false, {}, [&](WindowFixture&) { p.Write({"A", "B", "C", "D"}, 3); });
        f.window->RestoreFromTray();
        CConfigDialog* panel = OpenPanel(f);
        ClickLine(panel, 1);
        ClickAt(panel, {150, 586});  // Delete B: asks, naming it; Cancel keeps it
        QCOMPARE(f.questions.size(), 1);
        QVERIFY2(f.questions[0].contains("\"B\""), qPrintable(f.questions[0]));
        QCOMPARE(p.Stored(), QStringList({"A", "B", "C", "D"}));
        QVERIFY(Same(p.RecordFile(1), MarkedRecord(1)));
        f.okCancelAnswer = true;
        ClickAt(panel, {150, 586});
        QCOMPARE(Lines(panel), QStringList({"A", "C", "D"}));
        QCOMPARE(p.Stored(), QStringList({"A", "C", "D"}));
        // After B is gone its file holds C's record (mark 2), the next one D's (mark 3), and
        // config3.bin is removed, so no leftover remains for a line that no longer exists.
        QVERIFY(Same(p.RecordFile(1), MarkedRecord(2)));
        QVERIFY(Same(p.RecordFile(2), MarkedRecord(3)));
        QVERIFY(!QFile::exists(QString::fromStdString(p.Path("config3.bin"))));

        ClickLine(panel, 0);
        panel->OnCommand(CConfigDialog::kCopy);
        QCOMPARE(Lines(panel), QStringList({"A", "C", "D", "Copy A"}));
        // The copy goes to the end of the list, into the number the deletion had freed, with A's
        // record.
        QVERIFY(Same(p.RecordFile(3), MarkedRecord(0)));

        // D, the profile in use, closed on: nothing reloads (it is active), it is simply current.
        ClickLine(panel, 2);
        ClickAt(panel, {247, 15});
        QCoreApplication::processEvents();
        QCOMPARE(f.services->Settings().CurrentProfile(), 2);
        QCOMPARE(f.Working().sensitivityX, MarkedRecord(3).sensitivityX);

        // Each name opens its own settings.
        const struct {
            int line;
            int original;
        } lines[] = {{1, 2}, {3, 0}, {0, 0}};
        for (const auto& l : lines) {
            panel = OpenPanel(f);
            ClickLine(panel, l.line);
            ClickAt(panel, {247, 15});
            QTRY_COMPARE(f.services->Settings().LastSwitchedProfile(), l.line);
            QCOMPARE(f.Working().Bytes()[kRecordSize - 1], uint8_t(0xA0 + l.original));
        }
    }

    void DeletingTheProfileInUseLoadsTheNextOne()
    {
        WindowFixture f;
        Profiles p{f};
        f.Create(true, false, false, {}, [&](WindowFixture&) { p.Write({"A", "B", "C"}, 1); });
        f.window->RestoreFromTray();
        // Gives B something to lose, so that an Apply after the deletion would show if B's edits
        // went into the file that is now C's.
        f.Working().sensitivityY = 2;  // unapplied edit of B
        CConfigDialog* panel = OpenPanel(f);
        QCOMPARE(panel->List()->currentRow(), 1);
        f.okCancelAnswer = true;
        panel->OnCommand(CConfigDialog::kDelete);
        QVERIFY(f.window->Panels().IsProfileListOpen());
        // The number stays 1 although the profile is another one: C has moved up into B's place. A
        // check of the number alone would therefore prove nothing, so the record and the stored
        // name are checked as well.
        QCOMPARE(f.services->Settings().CurrentProfile(), 1);
        QCOMPARE(f.Working().Bytes()[kRecordSize - 1], uint8_t(0xA2));
        QCOMPARE(p.Key("CurProfileName"), std::string("C"));
        // Apply now saves C's record into C's files, not B's edits.
        QVERIFY(f.ApplyAndWait([&] { f.window->OnApply(); }));
        QCOMPARE(p.RecordFile(1).Bytes()[kRecordSize - 1], uint8_t(0xA2));
        QVERIFY(p.RecordFile(1).sensitivityY != 2);
    }

    void SecondClickRenamesInPlace()
    {
        WindowFixture f;
        Profiles p{f};
        f.Create(true, false, false, {}, [&](WindowFixture&) { p.Write({"A", "B", "C"}, 0); });
        f.window->RestoreFromTray();
        f.window->activateWindow();
        CConfigDialog* panel = OpenPanel(f);
        // Expects the row to be selected already, since only a click on a selected line opens the
        // editor; it returns false when none opens. The old name is selected first so that the
        // typed text replaces it, and the last key decides between keeping and dropping it.
        const auto rename = [&](int row, const QString& typed, Qt::Key end) {
            ClickLine(panel, row);
            auto* editor = panel->findChild<QLineEdit*>("ProfileNameEditor");
            if (!editor)
                return false;
            editor->selectAll();
            QTest::keyClicks(editor, typed);
            QTest::keyClick(editor, end);
            QCoreApplication::processEvents();
            return true;
        };
        // The first click selects, the second edits; a typed blank stays in the name.
        ClickLine(panel, 1);
        QVERIFY(!panel->findChild<QLineEdit*>("ProfileNameEditor"));
        QVERIFY(rename(1, "My Game", Qt::Key_Return));
        QCOMPARE(Lines(panel), QStringList({"A", "My Game", "C"}));
        // Another line's name, and Escape, change nothing.
        QVERIFY(rename(1, "C", Qt::Key_Return));
        QVERIFY(rename(1, "X", Qt::Key_Escape));
        QCOMPARE(Lines(panel), QStringList({"A", "My Game", "C"}));
        QCOMPARE(p.Stored(), QStringList({"A", "B", "C"}));  // written when the list closes
        ClickAt(panel, {247, 15});
        // Closing writes the list and switches to the selected line, so the new name shows up both
        // in the list and as the current profile's name.
        QTRY_COMPARE(f.services->Settings().LastSwitchedProfile(), 1);
        QCOMPARE(p.Stored(), QStringList({"A", "My Game", "C"}));
        QCOMPARE(p.Key("CurProfileName"), std::string("My Game"));
        // Elsewhere in the window the keys still do nothing.
        QTest::keyClick(f.window.get(), Qt::Key_Escape);
        QVERIFY(f.window->isVisible());
    }

    void SixLinesAndALongNameFitInEveryLanguage_data()
    {
        QTest::addColumn<QString>("code");
        for (const char* code : {"EN", "DE", "CHS", "CHT"}) QTest::newRow(code) << code;
    }
    void SixLinesAndALongNameFitInEveryLanguage()
    {
        QFETCH(QString, code);
        WindowFixture f;
        Profiles p{f};
        // 10011 characters, far more than the 1023 checked below, so the cut and the eliding are
        // both put to use. The other names bring in a tab and a single character.
        const QString longName = "Tournament " + QString(10000, u'W');
        f.Create(true, false, false, {}, [&](WindowFixture&) {
            p.Write({"Profile 1", longName, "Gaming", "Copy Gaming", "Office\tWork", "6"}, 2,
                    code.toStdString());
        });
        f.window->RestoreFromTray();
        CConfigDialog* panel = OpenPanel(f);
        QVERIFY(panel);
        QCOMPARE(panel->List()->count(), 6);
        // The stored name is cut to what a read returns; the line is elided, not widened.
        QCOMPARE(panel->List()->item(1)->text().size(), 1023);
        // The row must end inside the visible part of the list; a row as wide as its text would
        // reach far beyond it.
        QVERIFY(panel->List()->visualItemRect(panel->List()->item(1)).right() <=
                panel->List()->viewport()->width());
        const LanguageTable& language = f.window->Language();
        // The texts are measured in the list's font and compared with the room the panel's own
        // rectangles leave, so a longer translation or a moved button fails here and not only on
        // screen.
        const QFontMetrics metrics(panel->List()->font());
        const auto width = [&](TextId id) {
            return metrics.horizontalAdvance(QString::fromStdString(language.Text(id)));
        };
        QVERIFY(width(TextId::TextProfileListTitle) <= CConfigDialog::kCloseRect.left() - 14);
        QVERIFY(width(TextId::TextProfileNew) <= CConfigDialog::kNewRect.width() - 30);
        QVERIFY(width(TextId::TextProfileDelete) <= CConfigDialog::kDeleteRect.width() - 30);
        // Pictures are written only when the variable names a folder; otherwise the test leaves
        // nothing behind.
        const QString shots = qEnvironmentVariable("BREVAK_SHOT_DIR");
        if (!shots.isEmpty())
            f.window->grab().save(QDir(shots).filePath("profile-list-" + code + ".png"));
    }

    void ContextMenuHasItsFiveWords()
    {
        WindowFixture f;
        Profiles p{f};
        f.Create(true, false, false, {}, [&](WindowFixture&) { p.Write({"A", "B"}, 0, "DE"); });
        f.window->RestoreFromTray();
        CConfigDialog* panel = OpenPanel(f);
        QStringList words;
        // The menu runs its own event loop inside the mouse press below, so what is to be done in
        // it has to be queued first. The words are collected while the menu is still open.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            for (QAction* a : menu->actions()) words << a->text();
            // Entry 2 is Copy, in the order compared below.
            QAction* copy = menu->actions().at(2);
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(copy).center());
        });
        QListWidget* list = panel->List();
        // Returns only after the menu has closed, so the words and the new line can be checked
        // straight away.
        QTest::mousePress(list->viewport(), Qt::RightButton, {},
                          list->visualItemRect(list->item(1)).center());
        // The last entry opens the rules for applications.
        QCOMPARE(words, QStringList({"Löschen", "Bearbeiten", "Kopieren", "Laden", "Speichern", "",
                                     "Profile für Anwendungen…"}));
        // The right press selected its line: the copy is of the line pressed.
        QCOMPARE(Lines(panel), QStringList({"A", "B", "Kopieren B"}));
    }

    // A right press selects its line for the menu's command only: Save offers the line pressed,
    // and a menu closed without a command leaves the line chosen before, for Close to switch to.
    void RightPressSelectsTheLineForTheCommand_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("Save acts on the line pressed") << true;
        QTest::newRow("a dismissed menu puts the selection back") << false;
    }
    // Both rows start with A selected and right-click B. With Save the chooser must be offered B's
    // name; with the menu simply closed, the panel's session and the list must both be back on A.
    void RightPressSelectsTheLineForTheCommand()
    {
        QFETCH(bool, save);
        WindowFixture f;
        Profiles p{f};
        f.Create(true, false, false, {}, [&](WindowFixture&) { p.Write({"A", "B"}, 0); });
        f.window->RestoreFromTray();
        QStringList starts;
        f.window->SetProfileFileChooser([&](QWidget*, bool, const QString& start) {
            starts << start;
            return QString();
        });
        CConfigDialog* panel = OpenPanel(f);
        QCOMPARE(panel->Session().Selected(), 0);
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            if (save)
                QTest::mouseClick(menu, Qt::LeftButton, {},
                                  menu->actionGeometry(menu->actions().at(4)).center());
            else
                menu->close();
        });
        QListWidget* list = panel->List();
        QTest::mousePress(list->viewport(), Qt::RightButton, {},
                          list->visualItemRect(list->item(1)).center());
        if (save) {
            // The chooser is polled for, so the test does not depend on it being called before the
            // menu's event loop has ended.
            QTRY_COMPARE(starts.size(), 1);
            QVERIFY2(starts.at(0).endsWith("/B.bin"), qPrintable(starts.at(0)));
        } else {
            QCOMPARE(panel->Session().Selected(), 0);
            QCOMPARE(list->currentRow(), 0);
            QVERIFY(starts.isEmpty());
        }
    }

    // The keyboard's selection is the panel's: an arrow in the list moves the line Close uses.
    void KeyboardSelectionIsThePanels()
    {
        WindowFixture f;
        Profiles p{f};
        f.Create(true, false, false, {}, [&](WindowFixture&) { p.Write({"A", "B", "C"}, 0); });
        f.window->RestoreFromTray();
        CConfigDialog* panel = OpenPanel(f);
        QListWidget* list = panel->List();
        list->setFocus(Qt::TabFocusReason);
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(panel->Session().Selected(), 2);
        QVERIFY(list->item(2)->isSelected());
    }

    void ExportThenImportRoundTripsEveryByte()
    {
        WindowFixture f;
        Profiles p{f};
        f.Create(true, false, false, {}, [&](WindowFixture&) { p.Write({"My/Profile", "B"}, 0); });
        f.window->RestoreFromTray();
        const QString file = f.dir.filePath("out/mine.bin");
        QVERIFY(QDir().mkpath(f.dir.filePath("out")));
        QStringList starts;
        f.window->SetProfileFileChooser([&](QWidget*, bool, const QString& start) {
            starts << start;
            return file;
        });
        SettingsRecord pattern;
        // Steps of 7 modulo 256 go through all byte values before one repeats: 3, 10, 17 and so
        // on, with byte 37 wrapping from 262 to 6. Bytes that are shifted, swapped or dropped
        // therefore change the comparison.
        for (std::size_t i = 0; i < kRecordSize; ++i)
            pattern.Bytes()[i] = static_cast<uint8_t>(i * 7 + 3);
        f.Working() = pattern;

        CConfigDialog* panel = OpenPanel(f);
        panel->OnCommand(CConfigDialog::kSave);
        QTRY_VERIFY(QFile::exists(file));
        // The slash in "My/Profile" cannot stand in a file name and becomes an underscore. The
        // offered folder is also not the data folder, where an export would lie among the
        // program's own files.
        QVERIFY(starts.at(0).endsWith("/My_Profile.bin"));
        QVERIFY(!starts.at(0).startsWith(QString::fromStdString(p.Path(""))));
        QVERIFY(QFile::exists(f.dir.filePath("out/mine.ini")));
        QVERIFY(Same(f.Working(), pattern));  // the window's edits are kept
        QVERIFY(Same(p.RecordFile(0), MarkedRecord(0)));
        QVERIFY(f.window->Panels().IsProfileListOpen());

        ClickLine(panel, 1);
        panel->OnCommand(CConfigDialog::kLoad);
        QTRY_VERIFY(Same(f.Working(), pattern));
        QTRY_COMPARE(f.services->Settings().CurrentProfile(), 1);
        QVERIFY(f.errors.isEmpty());
        // Closing on the line it was loaded into keeps it; Apply saves it there.
        ClickAt(panel, {247, 15});
        QCoreApplication::processEvents();
        QVERIFY(Same(f.Working(), pattern));
        QVERIFY(f.ApplyAndWait([&] { f.window->OnApply(); }));
        SettingsRecord saved = p.RecordFile(1);
        // Apply fills in the macro slots on saving, so the pattern gets the same treatment before
        // the two are compared.
        f.services->BuildMacroSlots(pattern);
        QVERIFY(Same(saved, pattern));
    }

    void ImportAndExportFailuresAreShown_data()
    {
        // As in the calls to OnProfileAction, 1 exports and 0 imports.
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("expected");
        QTest::newRow("export into a missing folder") << 1 << "nowhere/p.bin"
                                                      << "could not be saved to";
        QTest::newRow("import of 1884 bytes") << 0 << "short.bin"
                                              << "is not a profile file";
        QTest::newRow("import of a folder") << 0 << "folder.bin"
                                            << "Is a directory";
        QTest::newRow("import of a missing file") << 0 << "gone.bin"
                                                  << "No such file";
        QTest::newRow("import of a pipe") << 0 << "pipe.bin"
                                          << "is not a profile file";
    }
    // The bad files are all made for every row, and the row's name picks the one in use. Whatever
    // the failure, there is one message naming the path, and the record, captions and current line
    // stay as they were.
    void ImportAndExportFailuresAreShown()
    {
        QFETCH(int, action);
        QFETCH(QString, file);
        QFETCH(QString, expected);
        WindowFixture f;
        Profiles p{f};
        f.Create(true, false, false, {}, [&](WindowFixture&) { p.Write({"A", "B"}, 0); });
        f.window->RestoreFromTray();
        const QString path = f.dir.filePath(file);
        {
            QFile shortFile(f.dir.filePath("short.bin"));
            QVERIFY(shortFile.open(QIODevice::WriteOnly));
            shortFile.write(QByteArray(1884, '\x01'));
        }
        // A readable text file next to the short record: if it were taken over before the record
        // is refused, the first caption would turn into "Bad" and the captions check would fail.
        QVERIFY(f.services->Ini().WriteString(f.dir.filePath("short.ini").toStdString(),
                                              "Setting-EN", "Item1", "Bad"));
        QVERIFY(QDir().mkpath(f.dir.filePath("folder.bin")));
        // An ordinary open for reading on a pipe waits until someone writes to it, and nobody does
        // here, so an import that simply opened the path would hang.
        QCOMPARE(::mkfifo(f.dir.filePath("pipe.bin").toLocal8Bit().constData(), 0600), 0);
        f.window->SetProfileFileChooser([&](QWidget*, bool, const QString&) { return path; });
        // An unapplied edit, so that a failed import which reloaded the profile from its file
        // would be noticed too.
        f.Working().sensitivityY = 3;
        const SettingsRecord before = f.Working();
        const ButtonCaptions captions = f.window->Captions();

        QVERIFY(!f.window->OnProfileAction(action, 1, "A"));
        QCOMPARE(f.errors.size(), 1);
        QVERIFY2(f.errors[0].contains(expected), qPrintable(f.errors[0]));
        QVERIFY(f.errors[0].contains(action == 1 ? f.dir.filePath("nowhere/p.bin") : path));
        QVERIFY(Same(f.Working(), before));
        QVERIFY(f.window->Captions() == captions);
        QCOMPARE(f.services->Settings().CurrentProfile(), 0);
    }

    void AnUnreadableListIsNamedAndLeftAlone()
    {
        WindowFixture f;
        f.Create(true, false, false);
        Profiles p{f};
        f.window->RestoreFromTray();
        // The damage is done after the window has started, so it is the opening of the panel that
        // meets it.
        QVERIFY(f.services->Ini().WriteString(p.Path("str.ini"), "Profile", "ItemCount", "9"));
        QFile list(QString::fromStdString(p.Path("str.ini")));
        QVERIFY(list.open(QIODevice::ReadOnly));
        // The bytes are kept for the comparison at the end, and the file is closed so that the
        // same object can open it again and read from the start.
        const QByteArray bytes = list.readAll();
        list.close();

        // The panel does not open at all. The one message names the file and the value found in
        // it, the column stays in place, and the file is not rewritten with a repaired list.
        QVERIFY(!OpenPanel(f));
        QCOMPARE(f.errors.size(), 1);
        QVERIFY(f.errors[0].contains(QString::fromStdString(p.Path("str.ini"))));
        QVERIFY(f.errors[0].contains("ItemCount is \"9\""));
        QVERIFY(ColumnWhole(f));
        QVERIFY(list.open(QIODevice::ReadOnly));
        QCOMPARE(list.readAll(), bytes);
    }
};

QTEST_MAIN(ProfileListWindowTest)
#include "ProfileListWindowTest.moc"
