// Every control of the window that edits the profile tells the settings store: each is driven
// once as a user drives it, and the unapplied state (what D-Bus and the tray follow) turns true
// from that notification alone. A control that edited without telling fails here.
#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "WindowSupport.h"
#include "macro/MacroFile.h"
#include "macro/ui/CMacroDialog.h"
#include "panels/CDlgAngleSnap.h"
#include "panels/CDlgDPISetting.h"
#include "panels/CDlgLighting.h"
#include "panels/CDlgMouseWheelSpeed.h"
#include "panels/CDlgadvance.h"
#include "profile/LightingRules.h"
#include "profile/RecordFile.h"
#include "skin/CDMarker.h"
#include "skin/CExMenu.h"

using namespace brevak;
using brevak::test::WhenMenuOpens;
using brevak::test::WindowFixture;

namespace {

// Left click at a point in the widget's own coordinates. Press and release are delivered before
// this returns, so callers can read the record straight afterwards.
void Click(QWidget* w, QPoint at)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, at);
}

// Presses and releases a bar at `fraction` of its length (0 the low end).
void ReleaseAt(QWidget* bar, double fraction)
{
    // The longer side tells the direction, and a square bar counts as horizontal. Widget y grows
    // downwards while a vertical bar's low end is at the bottom, hence 1 - fraction: on a bar 200
    // high, 0.25 gives y = 150.
    const bool vertical = bar->height() > bar->width();
    const QPoint at = vertical ? QPoint(bar->width() / 2, int(bar->height() * (1 - fraction)))
                               : QPoint(int(bar->width() * fraction), bar->height() / 2);
    QTest::mousePress(bar, Qt::LeftButton, {}, at);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, at);
}

// Releases the bar at one end and, when that is where it was, at the other: a change either way.
void MoveBar(WindowFixture& f, QWidget* bar)
{
    // Has to be a copy: the comparison below reads the live record again, and a reference would
    // compare it with itself. All kRecordSize bytes are compared, so the helper needn't know which
    // field the bar edits.
    const SettingsRecord before = f.services->Settings().Working();
    ReleaseAt(bar, 0.05);
    if (std::memcmp(before.Bytes(), f.services->Settings().Working().Bytes(), kRecordSize) == 0)
        ReleaseAt(bar, 0.95);
}

// Opens a section of the settings column and returns its panel. The section is toggled only when
// closed, since toggling an open one would shut it. The cast gives null if the section holds
// another type of panel, so number and type have to match at each call.
template <typename Panel>
Panel* Open(WindowFixture& f, int section)
{
    auto* column = f.window->findChild<CDlgadvance*>();
    if (!column->IsOpen(section))
        column->ToggleSection(section);
    return dynamic_cast<Panel*>(column->Panel(section));
}

// Clicks the option of a lighting panel that is not the stored effect.
void OtherEffect(CDlgLighting* panel, LightingTarget target, const SettingsRecord& r)
{
    for (const LightingOption& option : LightingOptions(target))
        if (option.effect != StoredEffect(r, target)) {
            // The first option with a different effect is clicked and the search ends. Clicking
            // the stored effect could leave the record as it was and prove nothing.
            Click(panel, panel->OptionRect(option.rowY).center());
            return;
        }
}

// Clicks along the upper half of a speed dial until its code changes.
void TurnDial(SettingsPanel* dial, const uint8_t& field)
{
    // `field` refers into the working record, so the loop sees each click's result, while `before`
    // keeps the old value. Clicks land at x = 10, 18, 26 and so on, and stop at the first change;
    // if none comes, the test fails on its unapplied check.
    const uint8_t before = field;
    for (int x = 10; x < dial->width() && field == before; x += 8) Click(dial, QPoint(x, 40));
}

// Looks through the top level of the menu only and passes over entries with a negative id even if
// their text matches. Null means no such entry, which ChooseInMenu reports as a failure.
QAction* ActionWithText(QMenu* menu, const QString& text)
{
    for (QAction* a : menu->actions())
        if (CExMenu::IdOf(a) >= 0 && a->text() == text)
            return a;
    return nullptr;
}

void ChooseInMenu(QMenu* menu, QAction* action)
{
    // A failed check returns from this helper only, not from the test; the test asks
    // currentTestFailed() once the edit is over.
    QVERIFY(action);
    menu->setActiveAction(action);
    // A click on the entry's rectangle, rather than a direct trigger, takes the menu's own mouse
    // handling, which also closes it.
    Click(menu, menu->actionGeometry(action).center());
}

using Edit = std::function<void(WindowFixture&)>;

// The table of edits: a row name and the function that drives one control. It is built once and
// shared by the data function and the test, so an index means the same row in both. Each edit gets
// a fresh window, so no row may count on another having run.
const std::vector<std::pair<const char*, Edit>>& Edits()
{
    static const std::vector<std::pair<const char*, Edit>> kEdits = {
        {"dpi stage on/off",
         [](WindowFixture& f) {
             Click(Open<CDlgDPISetting>(f, 1), CDlgDPISetting::ToggleRect(4).center());
         }},
        {"dpi stage bar", [](WindowFixture& f) { MoveBar(f, Open<CDlgDPISetting>(f, 1)->Bar(2)); }},
        {"dpi typed value",
         [](WindowFixture& f) {
             auto* dpi = Open<CDlgDPISetting>(f, 1);
             Click(dpi, CDlgDPISetting::ValueRect(0).center());
             // Selecting all makes the typed 4000 replace the old digits instead of joining them;
             // Return then ends the entry.
             dpi->Edit(0)->selectAll();
             QTest::keyClicks(dpi->Edit(0), "4000");
             QTest::keyClick(dpi->Edit(0), Qt::Key_Return);
         }},
        {"dpi stage colour",
         [](WindowFixture& f) {
             auto* dpi = Open<CDlgDPISetting>(f, 1);
             // The chooser is replaced by one that answers at once, because a real colour dialog
             // would wait for a user.
             dpi->SetColorChooser([](const QColor&, QWidget*) { return QColor(1, 2, 3); });
             Click(dpi, CDlgDPISetting::SwatchRect(0).center());
         }},
        {"mouse lighting effect",
         [](WindowFixture& f) {
             OtherEffect(Open<CDlgLighting>(f, 2), LightingTarget::Mouse, f.services->Settings().Working());
         }},
        {"mouse lighting swatch",
         [](WindowFixture& f) {
             auto* light = Open<CDlgLighting>(f, 2);
             // Standard offers every swatch; chosen and applied first, so only the swatch is new.
             Click(light, light->OptionRect(LightingOptions(LightingTarget::Mouse)[0].rowY).center());
             f.window->MarkApplied();
             // The swatch must differ from the stored one: index 0 leads to swatch 1, and any
             // other index to swatch 0.
             const int now = f.services->Settings().Working().lightColorIndex;
             Click(light, light->SwatchRect(now == 0 ? 1 : 0).center());
         }},
        {"mouse lighting bar",
         [](WindowFixture& f) {
             auto* light = Open<CDlgLighting>(f, 2);
             // A disabled widget takes no mouse input, so the first enabled bar is moved. The
             // failure below is reached only when none is enabled, and keeps the row from passing
             // over an edit never tried.
             for (CDMarker* bar : light->findChildren<CDMarker*>())
                 if (bar->isEnabled()) {
                     MoveBar(f, bar);
                     return;
                 }
             QFAIL("no lighting bar is enabled");
         }},
        {"mouse lighting colour",
         [](WindowFixture& f) {
             auto* light = Open<CDlgLighting>(f, 2);
             light->SetColorChooser([](const QColor&) { return QColor(4, 5, 6); });
             // The user colours belong to the standard and breathing effects; that choice
             // and the swatch's selection are applied first, so that only the colour is new.
             Click(light, light->OptionRect(LightingOptions(LightingTarget::Mouse)[0].rowY).center());
             const QPoint swatch = light->SwatchRect(0).center();
             Click(light, swatch);
             f.window->MarkApplied();
             // The double click is what asks for a colour, and the chooser set above answers it
             // with (4, 5, 6).
             QTest::mouseDClick(light, Qt::LeftButton, {}, swatch);
         }},
        {"pad lighting effect",
         [](WindowFixture& f) {
             OtherEffect(Open<CDlgLighting>(f, 3), LightingTarget::Pad, f.services->Settings().Working());
         }},
        {"polling rate dial",
         [](WindowFixture& f) {
             SettingsPanel* dial = Open<SettingsPanel>(f, 4);
             const uint8_t before = f.services->Settings().Working().reportInterval;
             // Four points around x = 121, from (76, 46) to (166, 100), are tried until the
             // interval changes. Whatever rate is stored at first, clicking goes on past a point
             // that leaves it alone, and stops once one has worked.
             for (const QPoint p : {QPoint(121 - 45, 46), QPoint(121 + 45, 46),
                                    QPoint(121 - 45, 100), QPoint(121 + 45, 100)})
                 if (f.services->Settings().Working().reportInterval == before)
                     Click(dial, p);
         }},
        {"pointer speed dial",
         [](WindowFixture& f) {
             // The field is passed by reference from the live record, as TurnDial watches it
             // between clicks.
             TurnDial(Open<SettingsPanel>(f, 5), f.services->Settings().Working().pointerSpeed);
         }},
        {"double-click dial",
         [](WindowFixture& f) {
             TurnDial(Open<SettingsPanel>(f, 6),
                      f.services->Settings().Working().doubleClickSpeed);
         }},
        {"wheel lines arrow",
         [](WindowFixture& f) {
             auto* wheel = Open<CDlgMouseWheelSpeed>(f, 7);
             Click(wheel, CDlgMouseWheelSpeed::UpArrowRect().center());
             // If the up arrow left the record as it was, the down arrow is tried, so the row does
             // not depend on the starting line count.
             if (!f.window->HasUnappliedChanges())
                 Click(wheel, CDlgMouseWheelSpeed::DownArrowRect().center());
         }},
        {"wheel one screen",
         [](WindowFixture& f) {
             Click(Open<CDlgMouseWheelSpeed>(f, 7), CDlgMouseWheelSpeed::OneScreenOptionRect().center());
         }},
        {"wheel typed lines",
         [](WindowFixture& f) {
             QLineEdit* edit = Open<CDlgMouseWheelSpeed>(f, 7)->findChild<QLineEdit*>();
             edit->selectAll();
             // Types 9, or 8 when 9 is already stored, so that the value differs. No Return
             // follows, unlike the dpi field: typing alone has to make the edit and be notified.
             QTest::keyClicks(edit, f.services->Settings().Working().wheelLines == 9 ? "8" : "9");
         }},
        {"angle snap",
         [](WindowFixture& f) {
             const bool on = f.services->Settings().Working().angleSnapOn == 1;
             // Clicks the option opposite to the stored one: with snapping on, that is Off.
             Click(Open<CDlgAngleSnap>(f, 8),
                   (on ? CDlgAngleSnap::OffOptionRect() : CDlgAngleSnap::OnOptionRect()).center());
         }},
        {"axis slider",
         [](WindowFixture& f) {
             f.window->ToggleAxisSection();
             // Direct children only, because the lighting panels hold CDMarker bars of their own
             // deeper in the window, and one of those would edit something other than an axis.
             const auto sliders =
                 f.window->findChildren<CDMarker*>(QString(), Qt::FindDirectChildrenOnly);
             QVERIFY(!sliders.isEmpty());
             MoveBar(f, sliders.first());
         }},
        {"button menu command and label",
         [](WindowFixture& f) {
             f.window->ToggleButtonSection();
             // Arranged before OnDropdown, which returns only after the menu has closed; a hook
             // set afterwards would come too late. The entry is found by the window's own language
             // text, so the row holds whichever language is loaded.
             WhenMenuOpens([&f](QMenu* menu) {
                 ChooseInMenu(menu, ActionWithText(menu, QString::fromStdString(f.window->Language().Text(TextId::TextDeactivated))));
             });
             f.window->OnDropdown(5);
         }},
        {"macro assignment",
         [](WindowFixture& f) {
             f.window->ToggleButtonSection();
             WhenMenuOpens([&f](QMenu* menu) {
                 // The dialog opens once the menu has closed; it is answered from its own loop.
                 QTimer::singleShot(0, [&f] {
                     CMacroDialog* dialog = nullptr;
                     // The dialog may not exist yet when the timer fires, so the check is repeated
                     // until it is found and visible.
                     QTRY_VERIFY((dialog = f.window->findChild<CMacroDialog*>()) &&
                                 dialog->isVisible());
                     Click(dialog, CMacroDialog::DropDownRect().center());
                     QListWidget* list = dialog->List();
                     // The list is asked for only after the click on the drop-down, and may be
                     // null. The click goes to the viewport because item rectangles are given in
                     // its coordinates.
                     if (list)
                         Click(list->viewport(), list->visualItemRect(list->item(0)).center());
                     Click(dialog, CMacroDialog::OkRect().center());
                 });
                 // The timer above has to be queued before this click: the click leads to a dialog
                 // with its own loop, and nothing after it would run in time to answer.
                 ChooseInMenu(menu, ActionWithText(menu, QString::fromStdString(
                                                             f.window->Language().Text(TextId::TextMacro))));
             });
             f.window->OnDropdown(5);
         }},
        {"import",
         [](WindowFixture& f) {
             const QString source = f.dir.filePath("in.bin");
             // The import reads a real file, so a marked record is encoded and written to the
             // fixture's folder first; a failed write ends the row here.
             QVERIFY(f.services->Fs().WriteFileAtomic(
                 source.toStdString(), EncodeRecordFile(brevak::test::MarkedRecord(5))));
             // Hands back the path just written in place of a file dialog, which would wait for a
             // user.
             f.window->SetProfileFileChooser(
                 [source](QWidget*, bool, const QString&) { return source; });
             QVERIFY(f.window->OnProfileAction(0, 0));
         }},
    };
    return kEdits;
}

}  // namespace

// Runs the table above one row at a time: start from a window with nothing unapplied, make one
// edit, then check the store and the window's signal separately. An edit that changes the record
// silently passes the first check and fails the second.
class EditNotificationTest : public QObject {
    Q_OBJECT

private slots:
    void EveryEditPathTurnsTheUnappliedStateTrue_data()
    {
        // The column carries an index because a std::function is not a type the test data can hold
        // without being registered; the row's name comes from the table.
        QTest::addColumn<int>("edit");
        for (size_t i = 0; i < Edits().size(); ++i)
            QTest::newRow(Edits()[i].first) << int(i);
    }
    void EveryEditPathTurnsTheUnappliedStateTrue()
    {
        QFETCH(int, edit);
        WindowFixture f;
        // Stores one macro, "Fast", a press and release of A, so that the macro dialog has an
        // entry to pick in the assignment row.
        f.Create(true, false, true, {}, [](WindowFixture& w) {
            MacroFile file(w.services->Ini(), w.services->Profiles().MacroFilePath());
            QVERIFY(file.WriteNames({"Fast"}));
            QVERIFY(file.WriteMacro({"Fast", false, "1", {"A   Dn", "A   Up"}}));
        });
        f.window->RestoreFromTray();
        // Lets pending start-up events run out before the clean state is checked and the spy
        // attached, so that a late one isn't taken for the edit's notification.
        QCoreApplication::processEvents();
        QVERIFY(!f.window->HasUnappliedChanges());
        QSignalSpy changed(f.window.get(), &CMouseConfigurationDlg::UnappliedChangesChanged);

        Edits()[size_t(edit)].second(f);
        // A failed check inside an edit leaves only that function, so the test stops here rather
        // than add a second, misleading failure.
        if (QTest::currentTestFailed())
            return;
        // The edit was made: the store's copy differs from what was loaded.
        QVERIFY(f.window->HasUnappliedChanges());
        // ... and the window heard of it, with no timer and no input event to look again.
        QTRY_VERIFY(!changed.isEmpty());
        // The last signal counts, not the first: some rows make a preparing edit and mark it
        // applied, so earlier signals may belong to that.
        QCOMPARE(changed.last().at(0).toBool(), true);
    }
};

// Widgets, menus and dialogs are driven here, so this needs the full application object, unlike a
// test of texts alone.
QTEST_MAIN(EditNotificationTest)
#include "EditNotificationTest.moc"
