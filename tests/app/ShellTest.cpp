// What a new user meets first: the tray icon and its menu (Open, the profiles, Exit) with and
// without a mouse, captions that fit in every language (the drop-downs' keys and macros too), the
// outcome of Apply and reset, refused restores that say why, messages in the user's language,
// the skinned message boxes, the help menu's entries and the tooltips of captionless buttons.
#include <QDir>
#include <QFile>
#include <QMap>
#include <QMessageBox>
#include <QSignalSpy>
#include <QtTest>

#include "WindowSupport.h"
#include "app/ApplyProgressOverlay.h"
#include "app/CaptionFit.h"
#include "app/DialogSkin.h"
#include "app/TrayIcon.h"
#include "device/DeviceIds.h"
#include "panels/ButtonFunctionMenu.h"
#include "platform/qt/UdevRuleLocation.h"
#include "profile/LanguageTable.h"
#include "skin/CBitmapBtn.h"
#include "skin/CExMenu.h"

using namespace brevak;
using namespace brevak::test;

namespace {

// The _data slots that loop over this table make one row for each entry and name the row by the
// code, so a failure names its language. Tests that need fewer languages spell them out.
const char* const kCodes[] = {"EN", "DE", "CHS", "CHT"};

// Writes the code both to the base text file and to the text files of profiles 0 to 5, so the
// answer is the same whichever of them is read. It needs f.services, so the tests run it from the
// callback they hand to Create. A failing QVERIFY in here returns from this helper only: the test
// is marked as failed, but its caller goes on.
void SetLanguage(WindowFixture& f, const QString& code)
{
    // The index -1 stands for the base text file, which has no profile number.
    for (int i = -1; i < 6; ++i) {
        const std::string file = i < 0 ? f.services->Profiles().BaseTextPath()
                                       : f.services->Profiles().ProfileTextPath(i);
        QVERIFY(f.services->Ini().WriteString(file, "Skins", "Lan", code.toStdString()));
    }
}

// Looks the text up in the window's own language table, so f.window must exist. Expected strings
// built this way follow the row's language, but they do not pin the wording; tests that care about
// the wording write it out.
QString Text(const WindowFixture& f, TextId id)
{
    return QString::fromStdString(f.window->Language().Text(id));
}

// Does nothing unless BREVAK_SCREENSHOT_DIR is set. The result of the save is ignored, so an
// unwritable folder does not fail a test.
void Shoot(QWidget* w, const QString& name)
{
    const QString out = qEnvironmentVariable("BREVAK_SCREENSHOT_DIR");
    if (!out.isEmpty())
        w->grab().save(QDir(out).filePath(name + ".png"));
}

// Distinct colours among the pixels that are not transparent.
int Colours(const QImage& image)
{
    // A QRgb holds the alpha as well, so one colour at two opacities counts twice. An evenly
    // filled square gives 1 and a fully transparent image gives 0.
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                seen.insert(image.pixel(x, y));
    return seen.size();
}

// k counts from 0 while the object names count from 1: k = 2 finds "Dropdown3", the one for button
// 3. The result is null if there is no such child.
CBitmapBtn* Dropdown(WindowFixture& f, int k)
{
    return f.window->findChild<CBitmapBtn*>(QStringLiteral("Dropdown%1").arg(k + 1));
}

// The menu's items as "text" or "[x] text" (checked) / "- text" (disabled); "|" a separator.
QStringList Items(const QMenu* menu)
{
    QStringList out;
    for (const QAction* a : menu->actions()) {
        // A separator takes a place in the list too, so each position here is also the position in
        // menu->actions(); the tests rely on that when they pick an action by its number.
        if (a->isSeparator()) {
            out << "|";
            continue;
        }
        QString item = a->text();
        if (a->isCheckable())
            item = (a->isChecked() ? "[x] " : "[ ] ") + item;
        // This mark goes on last and so stands in front of the check mark: a disabled, checked
        // profile reads "- [x] Work".
        if (!a->isEnabled())
            item = "- " + item;
        out << item;
    }
    return out;
}

// The first name becomes the current profile, so names must not be empty. For Work, Games and
// Travel it writes CurProfileName = Work, ItemCount = 3 and Item0 to Item2. The tests call
// RefreshMenu afterwards to bring the new list into the tray menu.
void WriteProfileList(WindowFixture& f, const QStringList& names)
{
    std::vector<std::pair<std::string, std::string>> keys{
        {"CurProfileName", names[0].toStdString()}, {"ItemCount", std::to_string(names.size())}};
    for (int i = 0; i < names.size(); ++i)
        keys.emplace_back("Item" + std::to_string(i), names[i].toStdString());
    QVERIFY(
        f.services->Ini().ReplaceSection(f.services->Profiles().BaseTextPath(), "Profile", keys));
}

// Mean colour saturation of the opaque pixels.
int Saturation(const QImage& image)
{
    long sum = 0;
    long n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Pixels of about half opacity or less are left out of both the sum and the count, so
            // soft edges do not pull the mean down.
            if (c.alpha() > 128) {
                sum += c.hsvSaturation() < 0 ? 0 : c.hsvSaturation();
                ++n;
            }
        }
    // An image without a single counted pixel gives 0 instead of dividing by zero. Otherwise the
    // mean, from 0 to 255, loses its fraction.
    return n ? int(sum / n) : 0;
}

}  // namespace

// Each test builds its own WindowFixture, so none depends on what another left behind or on the
// order they run in. A slot whose name ends in _data supplies the rows for the slot of the same
// name without that ending, which then runs once for each row and reads its values with QFETCH.
class ShellTest : public QObject {
    Q_OBJECT

private slots:
    void TrayIconIsThereAndNotBlank()
    {
        WindowFixture f;
        f.Create(true, false, false);
        const QImage icon = f.window->Tray().Icon().pixmap(22, 22).toImage();
        QVERIFY(!icon.isNull());
        QVERIFY2(Colours(icon) > 4, "the tray icon is a blank square");
        // Without the skin's picture the program still has a face in the tray.
        const QImage drawn =
            TrayIcon::ProgramIcon(QStringLiteral("/nonexistent/icon.png")).pixmap(22, 22).toImage();
        QVERIFY(Colours(drawn) > 4);
    }

    void TrayMenuHoldsItsCaption_data()
    {
        QTest::addColumn<QString>("code");
        for (const char* code : kCodes) QTest::newRow(code) << code;
    }

    void TrayMenuHoldsItsCaption()
    {
        QFETCH(QString, code);
        WindowFixture f;
        f.Create(true, false, false, {}, [&](WindowFixture& fx) { SetLanguage(fx, code); });
        CExMenu* menu = f.window->Tray().Menu();
        const QString exit = Text(f, TextId::TextExit);
        QCOMPARE(menu->ItemList().TextOf(2), exit);
        const int text = QFontMetrics(menu->font()).horizontalAdvance(exit);
        // The width is checked twice: here as the menu states it for an item, and below as the
        // menu really has it once adjustSize has laid it out. Both must leave at least 2 px beyond
        // the caption, measured in the menu's own font.
        QVERIFY2(menu->ItemWidth() >= text + 2,
                 qPrintable(QStringLiteral("%1 px for %2 px").arg(menu->ItemWidth()).arg(text)));
        menu->adjustSize();
        QVERIFY(menu->width() >= text + 2);
        Shoot(menu, "shell-tray-menu-" + code);
    }

    void CaptionsFitTheirControls_data()
    {
        QTest::addColumn<QString>("code");
        for (const char* code : kCodes) QTest::newRow(code) << code;
    }

    void CaptionsFitTheirControls()
    {
        QFETCH(QString, code);
        WindowFixture f;
        f.Create(true, false, true, {}, [&](WindowFixture& fx) { SetLanguage(fx, code); });
        f.window->RestoreFromTray();
        QRect row;
        for (const char* name :
             {"Reset", "Cancel", "Apply", "Config", "TopView", "SideView", "ButtonAssignmentHeader",
              "MacroManagerHeader", "AxisSensitivityHeader"}) {
            auto* b = f.window->findChild<CBitmapBtn*>(name);
            QVERIFY(b);
            // An empty caption would fit any button, so it is ruled out before the fit is
            // measured.
            QVERIFY2(!b->Caption().isEmpty(), name);
            QVERIFY2(CaptionFits(*b), qPrintable(QStringLiteral("%1 \"%2\" %3 px in %4 px")
                                                     .arg(name, b->Caption())
                                                     .arg(CaptionWidth(*b, b->CaptionFontHeight()))
                                                     .arg(b->CaptionBox().width())));
            // A small enough font would make any caption fit, so the height is held to a lower
            // limit as well.
            QVERIFY(b->CaptionFontHeight() >= kCaptionFloorPx);
            QVERIFY(f.window->rect().contains(b->geometry()));
        }
        // The result of findChild is used here without a check. That holds for the names asked for
        // below because the loop above has already found each of them; a new name must be added
        // there first.
        const auto geometry = [&](const char* name) {
            return f.window->findChild<CBitmapBtn*>(name)->geometry();
        };
        QVERIFY(!geometry("Reset").intersects(geometry("Cancel")));
        QVERIFY(!geometry("Cancel").intersects(geometry("Apply")));
        // The two buttons may change width with their captions. What the comparison below holds
        // fixed is the middle of the gap: inner edges at 100 and 104 add up to 204, and so do 98
        // and 106, while a shift of both edges to the same side changes the sum.
        QVERIFY(!geometry("TopView").intersects(geometry("SideView")));
        // The view pair stays centred where it was.
        QCOMPARE(geometry("TopView").right() + geometry("SideView").left(),
                 layout::kTopViewButton.right() + layout::kSideViewButton.left());

        // The note wraps inside its own rectangle, which ends before the buttons.
        const QRect note = f.window->NoteRect();
        QVERIFY(note.right() < geometry("Reset").left());
        QVERIFY(note.left() > geometry("Config").right());
        // The text is wrapped at the note's width but not cut at its height. A translation that
        // needs too many lines gives a taller rectangle, which the note no longer contains.
        const QRect used = QFontMetrics(f.window->NoteFont())
                               .boundingRect(note, Qt::TextWordWrap | Qt::AlignLeft,
                                             Text(f, TextId::TextColorNote));
        QVERIFY2(note.contains(used), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                     .arg(used.x())
                                                     .arg(used.y())
                                                     .arg(used.width())
                                                     .arg(used.height())));
        Shoot(f.window.get(), "shell-main-" + code);
    }

    void OverlayNamesTheWorkAndShowsItsEnd_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("reset");
        // Rows are named by language and work, such as "DE reset". QByteArray is there so that +
        // joins the text; two plain char pointers cannot be added.
        for (const char* code : {"EN", "DE"}) {
            QTest::newRow(QByteArray(code) + " apply") << code << false;
            QTest::newRow(QByteArray(code) + " reset") << code << true;
        }
    }

    void OverlayNamesTheWorkAndShowsItsEnd()
    {
        QFETCH(QString, code);
        QFETCH(bool, reset);
        WindowFixture f;
        f.okCancelAnswer = true;
        f.Create(true, false, true, {}, [&](WindowFixture& fx) { SetLanguage(fx, code); });
        f.window->RestoreFromTray();
        auto* overlay = f.window->findChild<ApplyProgressOverlay*>();
        QVERIFY(overlay);
        // The spy is set before the work starts, so the signal cannot be missed however early it
        // comes. Apply and reset both end in applyFinished, which lets one set of checks serve
        // both.
        QSignalSpy done(f.window.get(), &CMouseConfigurationDlg::applyFinished);
        reset ? f.window->OnReset() : f.window->OnApply();
        // Nothing has run the event loop since the call, so the overlay has to be up by the time
        // OnReset or OnApply returns, with no outcome yet.
        QVERIFY(overlay->isVisible());
        QCOMPARE(overlay->Caption(), Text(f, reset ? TextId::TextReset : TextId::TextApply));
        QVERIFY(overlay->Outcome().isEmpty());
        QVERIFY(done.wait(20000));
        // The end is shown, then the overlay goes away by itself.
        QVERIFY(overlay->isVisible());
        QCOMPARE(overlay->Outcome(),
                 Text(f, reset ? TextId::TextResetDone : TextId::TextApplyDone));
        QVERIFY(!overlay->Failed());
        Shoot(f.window.get(),
              QStringLiteral("shell-overlay-%1-%2").arg(code, reset ? "reset" : "apply"));
        // The limit is the time the overlay means to stay plus 3 seconds for a slow machine.
        QTRY_VERIFY_WITH_TIMEOUT(!overlay->isVisible(), ApplyProgressOverlay::kDoneShownMs + 3000);
    }

    void FailedTransferNamesDeviceAndStep()
    {
        WindowFixture f;
        f.Create(true, false, false, {}, [&](WindowFixture& fx) { SetLanguage(fx, "DE"); });
        f.window->RestoreFromTray();
        // The fault is set once the window is up, so that it strikes the transfer and not the
        // start.
        f.Sim().SetFault(SimDevice::Mouse10800, SimFault::NoAnswer);
        // A true result means that the apply came to its end, not that it worked: the overlay's
        // Failed() tells the two apart.
        QVERIFY(f.ApplyAndWait([&] { f.window->OnApply(); }));
        auto* overlay = f.window->findChild<ApplyProgressOverlay*>();
        QVERIFY(overlay->isVisible());
        QVERIFY(overlay->Failed());
        // The German fragments are written out because the outcome is put together from several
        // parts, so no single table text equals it.
        QVERIFY2(overlay->Outcome().contains("die 10800-Maus ist bei Schritt"),
                 qPrintable(overlay->Outcome()));
        QVERIFY(overlay->Outcome().contains("Übertragungen"));
        Shoot(f.window.get(), "shell-overlay-DE-failed");
        // A click closes it before its time.
        QTest::mouseClick(overlay, Qt::LeftButton);
        QVERIFY(!overlay->isVisible());
    }

    void RefusedRestoreSaysWhy_data()
    {
        QTest::addColumn<bool>("denied");
        QTest::newRow("no mouse") << false;
        QTest::newRow("no permission") << true;
    }

    void RefusedRestoreSaysWhy()
    {
        QFETCH(bool, denied);
        WindowFixture f;
        QList<QString> shown;
        // The denied row has the mouse plugged in but closed to the program; the other row has no
        // mouse at all. AnyMouseConnected is false in both, so only the reason given can tell them
        // apart.
        f.Create(denied, false, true, {}, [&](WindowFixture& fx) {
            SetLanguage(fx, "DE");
            fx.Sim().SetAccessDenied(SimDevice::Mouse10800, denied);
        });
        QVERIFY(!f.services->Link().AnyMouseConnected());
        // The spy starts after Create, so the counts below cover the refused restores alone.
        QSignalSpy balloons(&f.window->Tray(), &TrayIcon::balloonShown);
        const QString why = f.window->RestoreFromTray();
        QVERIFY(!f.window->isVisible());
        // The reason goes out in two ways, as the return value and as the second argument of
        // balloonShown, and both must carry the same text.
        QCOMPARE(balloons.size(), 1);
        QCOMPARE(balloons.at(0).at(1).toString(), why);
        if (denied) {
            QVERIFY(why.contains("darf nicht"));
            // The rule this program would find, not the source tree's by a relative path.
            QVERIFY2(why.contains(UdevRuleCommand()), qPrintable(why));
            // The leading space is what makes this a test for a relative path: in an absolute one
            // a slash stands before "packaging", so it does not match.
            QVERIFY(!why.contains(QLatin1String(" packaging/udev/")));
            QVERIFY(!why.contains(Text(f, TextId::TextDeviceMissing)));
        } else {
            QCOMPARE(why, Text(f, TextId::TextDeviceMissing));
        }
        // Each refusal says it again.
        QCOMPARE(f.window->RestoreFromTray(), why);
        QCOMPARE(balloons.size(), 2);
    }

    void UpdaterFailureInTheUsersLanguage()
    {
        WindowFixture f;
        // Makes the fixture's start of the updater fail, so that command 1002 ends in an error
        // message, which the fixture collects in f.errors.
        f.updaterStarts = false;
        f.Create(true, false, false, {}, [&](WindowFixture& fx) { SetLanguage(fx, "CHS"); });
        f.window->OnHelpCommand(1002);
        QCOMPARE(f.errors.size(), 1);
        // The beginning already holds the device's name, so this shows that the placeholder was
        // filled as well as that the language is right.
        QVERIFY2(f.errors.at(0).startsWith("无法启动10800 鼠标的固件更新程序"),
                 qPrintable(f.errors.at(0)));
    }

    void MessageBoxesWearTheSkin_data()
    {
        QTest::addColumn<QString>("code");
        for (const char* code : kCodes) QTest::newRow(code) << code;
    }

    void MessageBoxesWearTheSkin()
    {
        QFETCH(QString, code);
        WindowFixture f;
        f.Create(true, false, false, {}, [&](WindowFixture& fx) { SetLanguage(fx, code); });
        DialogSkin skin(qApp);
        f.window->RestoreFromTray();  // the window hands the skin its button texts
        // The order counts: OK, Cancel, Yes, No.
        skin.SetButtonTexts({Text(f, TextId::TextOk), Text(f, TextId::TextCancel),
                             Text(f, TextId::TextYes), Text(f, TextId::TextNo)});
        struct Box {
            const char* name;
            QString text;
            QString caption;
            QMessageBox::StandardButtons buttons;
        };
        // The placeholders are filled with a real device name, path and command, so the boxes are
        // as wide as a user would see them. The "gate" text is Chinese in every row; there only
        // the buttons follow the language.
        const Box boxes[] = {
            {"reset", Text(f, TextId::TextResetQuestion), Text(f, TextId::TextAttention),
             QMessageBox::Ok | QMessageBox::Cancel},
            {"updater",
             Text(f, TextId::TextUpdaterFailed)
                 .arg(Text(f, TextId::TextDevice10800), "/opt/brevak/Update/Firmlift"),
             "Brevak-10800dpi", QMessageBox::Ok},
            {"permission",
             Text(f, TextId::TextPermissionDenied).arg(UdevRuleCommand()),
             "Brevak-10800dpi", QMessageBox::Ok},
            {"gate", QString::fromUtf8("鼠标固件版本过低"), "Brevak-10800dpi",
             QMessageBox::Yes | QMessageBox::No},
        };
        for (const Box& b : boxes) {
            QMessageBox box(QMessageBox::Warning, b.caption, b.text, b.buttons, f.window.get());
            // show() returns at once where exec() would wait for an answer, so the box can be
            // looked at from here.
            box.show();
            QVERIFY(QTest::qWaitForWindowExposed(&box));
            const QImage shot = box.grab().toImage();
            // Dark like the window, not the desktop's light grey.
            QVERIFY(qGray(shot.pixel(2, 2)) < 80);
            // button() gives null for a button the box does not have, so each text is read only
            // where that button was asked for.
            if (b.buttons & QMessageBox::Ok)
                QCOMPARE(box.button(QMessageBox::Ok)->text(), Text(f, TextId::TextOk));
            if (b.buttons & QMessageBox::No)
                QCOMPARE(box.button(QMessageBox::No)->text(), Text(f, TextId::TextNo));
            Shoot(&box, QStringLiteral("shell-box-%1-%2").arg(b.name, code));
            box.hide();
        }
    }

    void dropdownsShowTheKeyAndTheMacro_data()
    {
        QTest::addColumn<QString>("code");
        for (const char* code : kCodes) QTest::newRow(code) << code;
    }
    // The key and the macro stay in view, clear of the arrow; the label itself is unchanged
    // and the tooltip holds it whole.
    void dropdownsShowTheKeyAndTheMacro()
    {
        QFETCH(QString, code);
        WindowFixture f;
        f.Create(true, false, false, {}, [&](WindowFixture& fx) { SetLanguage(fx, code); });
        const QString key = Text(f, TextId::TextAssignKey) + "-Prnt Scrn";
        const QString macro = Text(f, TextId::TextMacro) + ":Rapid fire burst";
        f.window->RestoreFromTray();
        f.window->ToggleButtonSection();
        f.window->SetCaptions(
            {key.toStdString(), macro.toStdString(), "Click", "", "", "", "", ""});
        // The key's name must be painted whole, while a long macro name may be cut: its first
        // three letters are enough.
        for (const auto& [k, whole, part] :
             {std::tuple{0, key, QString("Prnt Scrn")}, std::tuple{1, macro, QString("Rap")}}) {
            CBitmapBtn* d = Dropdown(f, k);
            QVERIFY(d);
            QCOMPARE(d->Caption(), whole);
            QCOMPARE(QString::fromStdString(f.window->Captions()[k]), whole);
            const QString shown = d->PaintedCaption();
            QVERIFY2(shown.contains(part), qPrintable(shown));
            const int used = QFontMetrics(d->CaptionFont()).horizontalAdvance(shown);
            // The painted text and 5 px more must end before the arrow. On a drop-down 120 px wide
            // with an arrow of 20, the text could take up to 95 px.
            QVERIFY2(5 + used <= d->width() - layout::kDropdownArrowWidth,
                     qPrintable(QStringLiteral("%1: %2 px").arg(shown).arg(used)));
            QCOMPARE(d->toolTip(), whole);
        }
        // The word for "macro" and its colon survive the shortening, so any cut falls in the
        // macro's name. A short label such as "Click" is painted as it is.
        QVERIFY(Dropdown(f, 1)->PaintedCaption().startsWith(Text(f, TextId::TextMacro) + ":"));
        QCOMPARE(Dropdown(f, 2)->PaintedCaption(), QString("Click"));
        Shoot(f.window.get(), "dropdowns-" + code);
    }

    void captionlessButtonsAndDesktopFunctionsSayWhatTheyAre()
    {
        WindowFixture f;
        f.Create(true, false, false);
        for (const auto& [name, id] : {std::pair{"Close", TextId::TextTipClose},
                                       std::pair{"Minimise", TextId::TextTipMinimise},
                                       std::pair{"Help", TextId::TextTipHelp}}) {
            auto* b = f.window->findChild<CBitmapBtn*>(name);
            QVERIFY(b);
            QCOMPARE(b->toolTip(), Text(f, id));
        }
        // "My computer" on button 3: its drop-down says what the desktop does with it.
        f.Working().buttonType[2] = 9;
        f.Working().buttonCommandIndex[2] = 0;
        // The captions are set after the button's type and command index because the tooltip
        // depends on those two: button 3 gets its caption, a line break and the explanation, while
        // button 2 gets its caption alone.
        f.window->SetCaptions({"Click", "Menu", "My computer", "", "", "", "", ""});
        QVERIFY(Dropdown(f, 2)->toolTip().startsWith("My computer\n"));
        QVERIFY(Dropdown(f, 2)->toolTip().endsWith(Text(f, TextId::TextTipMyComputer)));
        QCOMPARE(Dropdown(f, 1)->toolTip(), QString("Menu"));

        // This menu is built apart from the window and in German, so its texts are compared with
        // this table and not through Text(). The table and the images are declared before the menu
        // and so outlive it.
        SkinImages skins;
        const LanguageTable language("DE");
        ButtonFunctionMenu menu({nullptr, language, skins, {}, {}});
        std::unique_ptr<CExMenu> popup = menu.BuildMenu(2);
        QMap<int, QString> tips;
        // Only entries that open a submenu are followed, one level deep, and their tooltips are
        // filed by command id. An id that was not found gives an empty string below, so a missing
        // entry fails the comparison.
        for (const QAction* entry : popup->actions())
            if (entry->menu())
                for (const QAction* a : entry->menu()->actions())
                    tips[CExMenu::IdOf(a)] = a->toolTip();
        for (const auto& [id, text] :
             {std::pair{2030, TextId::TextTipMyComputer}, std::pair{2032, TextId::TextTipSearch},
              std::pair{2036, TextId::TextTipRun}})
            QCOMPARE(tips.value(id), QString::fromStdString(language.Text(text)));
        // QAction::toolTip returns the action's own text when no tooltip was set, which is why the
        // caption is expected here.
        QCOMPARE(tips.value(2031), QString("Web: Startseite"));  // the caption, nothing added
    }

    void helpOffersWhatIsInstalled()
    {
        // The folder is declared before the fixture, so it is removed only after the window is
        // gone.
        QTemporaryDir folder;
        WindowFixture f;
        f.programFolder = folder.path();
        f.Create(true, false, false);
        f.window->RestoreFromTray();
        // The handler is set before OnHelp opens the menu. It fills a local variable by reference,
        // so it has to run before OnHelp returns.
        const auto offered = [&] {
            QStringList items;
            WhenMenuOpens([&](QMenu* menu) { items = Items(menu); });
            f.window->OnHelp();
            return items;
        };
        // Without a tray (as here) the menu ends with Exit.
        const QString exit = Text(f, TextId::TextExit);
        QCOMPARE(offered(), QStringList({"Version:2.1", exit}));

        QVERIFY(QDir(folder.path()).mkpath("doc"));
        QVERIFY(QDir(folder.path()).mkpath("Update"));
        QFile guide(folder.filePath("doc/README.html"));
        QVERIFY(guide.open(QIODevice::WriteOnly));
        guide.close();
        QFile updater(folder.filePath("Update/Firmlift"));
        QVERIFY(updater.open(QIODevice::WriteOnly));
        updater.close();
        // A file newly made by QFile is not executable, so the owner's right to run it is added by
        // hand. Both files stay empty.
        QVERIFY(updater.setPermissions(updater.permissions() | QFile::ExeOwner));
        // The same window now offers two more entries, so the folder is looked at each time the
        // menu opens and not once at the start.
        QCOMPARE(offered(), QStringList({Text(f, TextId::TextHelpGuide),
                                         Text(f, TextId::TextUpdate), "Version:2.1", exit}));
        f.window->OnHelpCommand(1001);
        QCOMPARE(f.urlsOpened, QList<QUrl>{QUrl::fromLocalFile(guide.fileName())});
    }

    void trayMenuOffersOpenTheProfilesAndExit_data()
    {
        QTest::addColumn<QString>("code");
        for (const char* code : kCodes) QTest::newRow(code) << code;
    }
    // Choosing a profile switches to it and applies it, as the profile list and Apply would.
    void trayMenuOffersOpenTheProfilesAndExit()
    {
        QFETCH(QString, code);
        WindowFixture f;
        f.Create(true, false, false, {}, [&](WindowFixture& fx) { SetLanguage(fx, code); });
        WriteProfileList(f, {"Work", "Games", "Travel"});
        TrayIcon& tray = f.window->Tray();
        CExMenu* menu = tray.Menu();
        // The profile list was written after the window was made, so the menu has to read it
        // again. The menu object itself stays the same, and the pointer taken above goes on
        // serving.
        tray.RefreshMenu();
        // The positions used below come from this order: Open is 0, the profiles are 2 to 4, the
        // rules are 6 and Exit is 8, with separators between them.
        QCOMPARE(Items(menu),
                 QStringList({Text(f, TextId::TextTrayOpen), "|", "[x] Work", "[ ] Games",
                              "[ ] Travel", "|", Text(f, TextId::TextAppRulesMenu), "|",
                              Text(f, TextId::TextExit)}));
        QCOMPARE(menu->font().family(), f.window->CaptionFont().family());
        menu->adjustSize();
        for (const QAction* a : menu->actions())
            if (!a->isSeparator())
                QVERIFY(QFontMetrics(f.window->CaptionFont()).horizontalAdvance(a->text()) <
                        menu->width());
        Shoot(menu, "tray-menu-" + code);

        QSignalSpy applied(f.window.get(), &CMouseConfigurationDlg::applyFinished);
        QAction* travel = menu->actions().at(4);
        QCOMPARE(travel->text(), QString("Travel"));
        travel->trigger();
        QTRY_COMPARE(applied.size(), 1);
        QCOMPARE(applied[0][0].toString(), QString());
        // Profiles count from 0 and the first stands at position 2 of the menu, so Travel at
        // position 4 is profile 2. The cast is needed because QCOMPARE wants both sides of one
        // type.
        QCOMPARE(f.services->Settings().CurrentProfile(), uint8_t(2));
        // The wire log shows that the choice went out to the mouse and did not stop at the
        // settings.
        QVERIFY(!f.WireLog().isEmpty());
        // The check mark may move a little after applyFinished, so this waits for it instead of
        // reading once.
        QTRY_COMPARE(Items(menu).at(4), QString("[x] Travel"));

        QSignalSpy opened(&tray, &TrayIcon::openRequested);
        tray.Menu()->actions().at(0)->trigger();
        QCOMPARE(opened.size(), 1);
        QSignalSpy rules(&tray, &TrayIcon::appRulesRequested);
        tray.Menu()->actions().at(6)->trigger();
        QCOMPARE(rules.size(), 1);
        // RestoreFromTray is not called in this test, so it is the menu that brought the window
        // up.
        QVERIFY(f.window->isVisible());
        QSignalSpy quit(f.window.get(), &CMouseConfigurationDlg::quitRequested);
        tray.Menu()->actions().last()->trigger();
        QCOMPARE(quit.size(), 1);
    }

    // Without a mouse the icon stays, greyed and saying why, and its menu still ends the program.
    void withoutAMouseTheIconStaysGreyed()
    {
        WindowFixture f;
        f.Create(false, false, false);
        TrayIcon& tray = f.window->Tray();
        QVERIFY(tray.IsPresent());
        QVERIFY(!tray.MouseConnected());
        QCOMPARE(tray.ToolTip(), "Brevak-10800dpi: " + Text(f, TextId::TextNoMouseConnected));
        const QImage normal = f.window->windowIcon().pixmap(22, 22).toImage();
        const QImage shown = tray.Icon().pixmap(22, 22).toImage();
        // The greyed icon must have less than half the colour of the window's own: 40 against 100
        // passes, since 80 < 100, and 60 does not. A window icon without colour would fail too, so
        // the comparison cannot pass on two grey pictures.
        QVERIFY2(
            Saturation(shown) * 2 < Saturation(normal),
            qPrintable(QStringLiteral("%1 vs %2").arg(Saturation(shown)).arg(Saturation(normal))));
        WriteProfileList(f, {"Work"});
        tray.RefreshMenu();
        // The rules need no mouse: they stay open to edit.
        QCOMPARE(Items(tray.Menu()),
                 QStringList({"- " + Text(f, TextId::TextTrayOpen), "|", "- [x] Work", "|",
                              Text(f, TextId::TextAppRulesMenu), "|", Text(f, TextId::TextExit)}));
        // Exit only sends quitRequested here and does not end the test program, so the fixture can
        // go on to be plugged and unplugged.
        QSignalSpy quit(f.window.get(), &CMouseConfigurationDlg::quitRequested);
        tray.Menu()->actions().last()->trigger();
        QCOMPARE(quit.size(), 1);

        f.Sim().Plug(SimDevice::Mouse10800);
        // Plugging and unplugging may reach the tray through the event loop, so both changes are
        // waited for. Open is then enabled without a call of RefreshMenu from here.
        QTRY_VERIFY(tray.MouseConnected());
        QCOMPARE(tray.ToolTip(), QString("Brevak-10800dpi"));
        QVERIFY(tray.Menu()->actions().at(0)->isEnabled());
        f.Sim().Unplug(SimDevice::Mouse10800);
        QTRY_VERIFY(!tray.MouseConnected());
        QVERIFY(tray.IsPresent());
    }
};

// The tests make widgets, so they need the QApplication that QTEST_MAIN creates; the GUILESS
// variant has only a QCoreApplication. The .moc file is included because a class with Q_OBJECT is
// defined in this source file and not in a header.
QTEST_MAIN(ShellTest)
#include "ShellTest.moc"
