// What a new user trips over in the main window: the key or macro a drop-down holds, the tray's
// menu (Open, the profiles, Exit) with and without a mouse, the help menu's entries, and the
// tooltips of captionless buttons and of functions the desktop treats its own way.
#include <QDir>
#include <QFile>
#include <QMap>
#include <QSignalSpy>
#include <QtTest>

#include "WindowSupport.h"
#include "app/TrayIcon.h"
#include "panels/ButtonFunctionMenu.h"
#include "profile/LanguageTable.h"
#include "skin/CBitmapBtn.h"
#include "skin/CExMenu.h"

using namespace brevak;
using namespace brevak::test;

namespace {

const char* const kCodes[] = {"EN", "DE", "CHS", "CHT"};

// Puts the same code in the base text file (i = -1) and the six profile files (0 to 5), so the
// language does not depend on which of them is current.
void SetLanguage(WindowFixture& f, const QString& code)
{
    for (int i = -1; i < 6; ++i) {
        const std::string file = i < 0 ? f.services->Profiles().BaseTextPath()
                                       : f.services->Profiles().ProfileTextPath(i);
        QVERIFY(f.services->Ini().WriteString(file, "Skins", "Lan", code.toStdString()));
    }
}

// Expected texts come from the window's own language table, so one comparison serves every
// language row.
QString Text(const WindowFixture& f, TextId id)
{
    return QString::fromStdString(f.window->Language().Text(id));
}

// `k` counts from 0 but the object names count from 1: k = 0 finds "Dropdown1". The result is null
// if there is no such button.
CBitmapBtn* Dropdown(WindowFixture& f, int k)
{
    return f.window->findChild<CBitmapBtn*>(QStringLiteral("Dropdown%1").arg(k + 1));
}

// Does nothing unless BREVAK_SHOT_DIR is set. The result of save is not checked, so a folder that
// cannot be written does not fail a test.
void Shoot(QWidget* w, const QString& name)
{
    const QString out = qEnvironmentVariable("BREVAK_SHOT_DIR");
    if (!out.isEmpty())
        w->grab().save(QDir(out).filePath(name + ".png"));
}

// The menu's items as "text" or "[x] text" (checked) / "- text" (disabled); "|" a separator.
QStringList Items(const QMenu* menu)
{
    QStringList out;
    for (const QAction* a : menu->actions()) {
        if (a->isSeparator()) {
            out << "|";
            continue;
        }
        QString item = a->text();
        if (a->isCheckable())
            item = (a->isChecked() ? "[x] " : "[ ] ") + item;
        // Added after the check mark, so an entry that is both disabled and checked reads "- [x]
        // Work".
        if (!a->isEnabled())
            item = "- " + item;
        out << item;
    }
    return out;
}

// `names` must not be empty, as its first entry becomes the current profile. Work, Games, Travel
// gives CurProfileName=Work, ItemCount=3 and Item0 to Item2.
void WriteProfileList(WindowFixture& f, const QStringList& names)
{
    std::vector<std::pair<std::string, std::string>> keys{
        {"CurProfileName", names[0].toStdString()},
        {"ItemCount", std::to_string(names.size())}};
    for (int i = 0; i < names.size(); ++i)
        keys.emplace_back("Item" + std::to_string(i), names[i].toStdString());
    QVERIFY(f.services->Ini().ReplaceSection(f.services->Profiles().BaseTextPath(), "Profile",
                                             keys));
}

// Mean colour saturation of the opaque pixels.
int Saturation(const QImage& image)
{
    long sum = 0;
    long n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Mostly transparent pixels around the icon's shape would otherwise pull the mean
            // down.
            if (c.alpha() > 128) {
                sum += c.hsvSaturation() < 0 ? 0 : c.hsvSaturation();
                ++n;
            }
        }
    // An image without opaque pixels gives 0 rather than a division by zero.
    return n ? int(sum / n) : 0;
}

}  // namespace

class FirstHourTest : public QObject {
    Q_OBJECT

private slots:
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
        // One caption per button, by index: a key on 0, a macro on 1 and a plain function on 2.
        f.window->SetCaptions({key.toStdString(), macro.toStdString(), "Click", "", "", "", "",
                               ""});
        f.window->RestoreFromTray();
        f.window->ToggleButtonSection();
        // Each tuple holds the button's index, its whole label and the part that must stay
        // readable. The macro's name may be cut short, so only its first letters are asked for.
        for (const auto& [k, whole, part] :
             {std::tuple{0, key, QString("Prnt Scrn")}, std::tuple{1, macro, QString("Rap")}}) {
            CBitmapBtn* d = Dropdown(f, k);
            QVERIFY(d);
            QCOMPARE(d->Caption(), whole);
            QCOMPARE(QString::fromStdString(f.window->Captions()[k]), whole);
            const QString shown = d->PaintedCaption();
            QVERIFY2(shown.contains(part), qPrintable(shown));
            const int used = QFontMetrics(d->CaptionFont()).horizontalAdvance(shown);
            // The 5 is the text's left inset in pixels; inset and text together must end before
            // the arrow begins.
            QVERIFY2(5 + used <= d->width() - layout::kDropdownArrowWidth,
                     qPrintable(QStringLiteral("%1: %2 px").arg(shown).arg(used)));
            QCOMPARE(d->toolTip(), whole);
        }
        // The word in front of the macro's name survives the shortening as well.
        QVERIFY(Dropdown(f, 1)->PaintedCaption().startsWith(Text(f, TextId::TextMacro) + ":"));
        QCOMPARE(Dropdown(f, 2)->PaintedCaption(), QString("Click"));
        Shoot(f.window.get(), "dropdowns-" + code);
    }

    void captionlessButtonsAndDesktopFunctionsSayWhatTheyAre()
    {
        WindowFixture f;
        f.Create(true, false, false);
        for (const auto& [name, id] :
             {std::pair{"Close", TextId::TextTipClose}, std::pair{"Minimise", TextId::TextTipMinimise},
              std::pair{"Help", TextId::TextTipHelp}}) {
            auto* b = f.window->findChild<CBitmapBtn*>(name);
            QVERIFY(b);
            QCOMPARE(b->toolTip(), Text(f, id));
        }
        // "My computer" on button 3: its drop-down says what the desktop does with it.
        f.Working().buttonType[2] = 9;
        f.Working().buttonCommandIndex[2] = 0;
        f.window->SetCaptions({"Click", "Menu", "My computer", "", "", "", "", ""});
        // The tooltip has two parts, the caption on the first line and the desktop's note after
        // the line break. Button 2 below has no note, so its tooltip is the caption alone.
        QVERIFY(Dropdown(f, 2)->toolTip().startsWith("My computer\n"));
        QVERIFY(Dropdown(f, 2)->toolTip().endsWith(Text(f, TextId::TextTipMyComputer)));
        QCOMPARE(Dropdown(f, 1)->toolTip(), QString("Menu"));

        SkinImages skins;
        const LanguageTable language("DE");
        ButtonFunctionMenu menu({nullptr, language, skins, {}, {}});
        // The menu is built but never shown; its actions can be read without a popup or a main
        // window.
        std::unique_ptr<CExMenu> popup = menu.BuildMenu(2);
        // Tooltips by command id, gathered from the submenus one level down. An id that is missing
        // yields an empty string from value(), so the comparisons below fail for it.
        QMap<int, QString> tips;
        for (const QAction* entry : popup->actions())
            if (entry->menu())
                for (const QAction* a : entry->menu()->actions())
                    tips[CExMenu::IdOf(a)] = a->toolTip();
        for (const auto& [id, text] :
             {std::pair{2030, TextId::TextTipMyComputer}, std::pair{2032, TextId::TextTipSearch},
              std::pair{2036, TextId::TextTipRun}})
            QCOMPARE(tips.value(id), QString::fromStdString(language.Text(text)));
        QCOMPARE(tips.value(2031), QString("Web: Startseite"));  // the caption, nothing added
    }

    void helpOffersWhatIsInstalled()
    {
        QTemporaryDir folder;
        WindowFixture f;
        f.programFolder = folder.path();
        f.Create(true, false, false);
        f.window->RestoreFromTray();
        // The hook has to be set before OnHelp opens the menu it reads. If no menu opens, the list
        // stays empty and the comparison fails.
        const auto offered = [&] {
            QStringList items;
            WhenMenuOpens([&](QMenu* menu) { items = Items(menu); });
            f.window->OnHelp();
            return items;
        };
        QCOMPARE(offered(), QStringList({"Version:2.1"}));

        // The same window is asked again after the files appear, so the entries must follow what
        // the folder holds when the menu opens, not what it held at start.
        QVERIFY(QDir(folder.path()).mkpath("doc"));
        QVERIFY(QDir(folder.path()).mkpath("Update"));
        QFile guide(folder.filePath("doc/README.html"));
        QVERIFY(guide.open(QIODevice::WriteOnly));
        guide.close();
        QFile updater(folder.filePath("Update/Firmlift"));
        QVERIFY(updater.open(QIODevice::WriteOnly));
        updater.close();
        // A file made by opening it for writing has no execute bit, so the owner's is added to
        // make it a program that can be started.
        QVERIFY(updater.setPermissions(updater.permissions() | QFile::ExeOwner));
        QCOMPARE(offered(), QStringList({Text(f, TextId::TextHelpGuide),
                                         Text(f, TextId::TextUpdate), "Version:2.1"}));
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
        // The list was written behind the menu's back after Create, so the menu has to be rebuilt
        // before its items are compared.
        tray.RefreshMenu();
        QCOMPARE(Items(menu), QStringList({Text(f, TextId::TextTrayOpen), "|", "[x] Work",
                                           "[ ] Games", "[ ] Travel", "|",
                                           Text(f, TextId::TextExit)}));
        QCOMPARE(menu->font().family(), f.window->CaptionFont().family());
        // The menu has not been shown, so its width means nothing until it is sized to its
        // contents.
        menu->adjustSize();
        for (const QAction* a : menu->actions())
            if (!a->isSeparator())
                QVERIFY(QFontMetrics(f.window->CaptionFont()).horizontalAdvance(a->text()) <
                        menu->width());
        Shoot(menu, "tray-menu-" + code);

        // Connected before the trigger, or an applyFinished sent early would be missed.
        QSignalSpy applied(f.window.get(), &CMouseConfigurationDlg::applyFinished);
        // Separators count as actions: Open is 0, a separator 1, and the profiles 2 to 4, so
        // Travel is at 4.
        QAction* travel = menu->actions().at(4);
        QCOMPARE(travel->text(), QString("Travel"));
        travel->trigger();
        QTRY_COMPARE(applied.size(), 1);
        QCOMPARE(applied[0][0].toString(), QString());
        // Profiles count from 0, so the third name, Item2, is profile 2.
        QCOMPARE(f.services->Settings().CurrentProfile(), uint8_t(2));
        QVERIFY(!f.WireLog().isEmpty());
        // Polled, because the check mark may move only after applyFinished. No RefreshMenu is
        // called here: the menu has to follow the switch by itself.
        QTRY_COMPARE(Items(menu).at(4), QString("[x] Travel"));

        QSignalSpy opened(&tray, &TrayIcon::openRequested);
        tray.Menu()->actions().at(0)->trigger();
        QCOMPARE(opened.size(), 1);
        QVERIFY(f.window->isVisible());
        QSignalSpy quit(f.window.get(), &CMouseConfigurationDlg::quitRequested);
        // Exit only sends quitRequested, which the spy counts; the test's own application keeps
        // running.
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
        // Both icons are drawn at 22 by 22, so their mean saturations can be compared.
        const QImage normal = f.window->windowIcon().pixmap(22, 22).toImage();
        const QImage shown = tray.Icon().pixmap(22, 22).toImage();
        // Greyed means less than half the normal saturation: with 120 for the window's icon, the
        // tray's may reach 59 at most. A window icon without colour would fail here too, since
        // nothing is below 0.
        QVERIFY2(Saturation(shown) * 2 < Saturation(normal),
                 qPrintable(QStringLiteral("%1 vs %2").arg(Saturation(shown)).arg(Saturation(normal))));
        WriteProfileList(f, {"Work"});
        tray.RefreshMenu();
        // Open and the profile are disabled, but Exit carries no "- ", so the program can still be
        // ended from here.
        QCOMPARE(Items(tray.Menu()), QStringList({"- " + Text(f, TextId::TextTrayOpen), "|",
                                                  "- [x] Work", "|", Text(f, TextId::TextExit)}));
        QSignalSpy quit(f.window.get(), &CMouseConfigurationDlg::quitRequested);
        tray.Menu()->actions().last()->trigger();
        QCOMPARE(quit.size(), 1);

        f.Sim().Plug(SimDevice::Mouse10800);
        // The plug is noticed through the event loop, so the state is polled. Once it has changed,
        // the tooltip and the Open entry must already agree with it.
        QTRY_VERIFY(tray.MouseConnected());
        QCOMPARE(tray.ToolTip(), QString("Brevak-10800dpi"));
        QVERIFY(tray.Menu()->actions().at(0)->isEnabled());
        f.Sim().Unplug(SimDevice::Mouse10800);
        QTRY_VERIFY(!tray.MouseConnected());
        // Losing the mouse again greys the icon but must not remove it.
        QVERIFY(tray.IsPresent());
    }
};

// The test class is defined in this .cpp, so its .moc has to be included after it; without that
// the Q_OBJECT code would be missing at link time.
QTEST_MAIN(FirstHourTest)
#include "FirstHourTest.moc"
