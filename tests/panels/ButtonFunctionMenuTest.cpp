// The function menu of the button drop-downs: its entries per button and language, the widths
// that grow for translations, where it opens, and what each command writes.
#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QTimer>
#include <QtTest>

#include "ButtonMenuSupport.h"
#include "profile/ButtonFunctions.h"
#include "skin/CExMenu.h"
#include "skin/MenuFrameStyle.h"

using namespace brevak;
using brevak::test::MenuFixture;

namespace {

// Takes the captions in menu order and exactly as stored, so a trailing space such as the one in
// "Scroll " counts in a comparison.
QStringList Texts(const QMenu& menu)
{
    QStringList out;
    for (const QAction* a : menu.actions()) out << a->text();
    return out;
}

// The index counts from 0 over all entries of the menu. A plain entry has no submenu and gives
// null, and the callers use the result unchecked, so they must pass the position of a submenu
// entry.
const CExMenu* Sub(const CExMenu& menu, int index)
{
    return qobject_cast<const CExMenu*>(menu.actions().at(index)->menu());
}

}  // namespace

// Each test builds its own MenuFixture, so record changes do not carry over between tests or data
// rows. Tests reach the menu in three ways: BuildMenu to inspect entries, Pick to run a whole
// choice with a given command id, and RunCommand to apply an id without opening a menu.
class ButtonFunctionMenuTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once before the other slots, so the hook is in place before the first menu
    // is built.
    void initTestCase() { InstallMenuHook(); }

    // An empty top list means the row skips the comparison of top-level captions; those rows still
    // check the entry counts and the translated multimedia captions.
    void entriesInOrder_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("button");
        QTest::addColumn<QStringList>("top");
        QTest::addColumn<QStringList>("multimedia");
        const QStringList enMedia = {
            "Open Media Player", "Next Track", "Previous Track", "Stop",
            "Play/Pause",        "Mute",       "Volume Up",      "Volume Down"};
        QTest::newRow("EN button 0") << "EN" << 0
                                     << QStringList{"Click",
                                                    "Menu",
                                                    "Scroll ",
                                                    "Forward",
                                                    "Back",
                                                    "Double-Click",
                                                    "Fn",
                                                    "Snipe",
                                                    "DPI Setting +",
                                                    "Multimedia Commands +",
                                                    "Basic Commands +",
                                                    "Additional Commands +",
                                                    "Assign Keyboard Key",
                                                    "Macro",
                                                    "Deactivated"}
                                     << enMedia;
        QTest::newRow("EN button 1 has no Fn") << "EN" << 1
                                               << QStringList{"Click",
                                                              "Menu",
                                                              "Scroll ",
                                                              "Forward",
                                                              "Back",
                                                              "Double-Click",
                                                              "Snipe",
                                                              "DPI Setting +",
                                                              "Multimedia Commands +",
                                                              "Basic Commands +",
                                                              "Additional Commands +",
                                                              "Assign Keyboard Key",
                                                              "Macro",
                                                              "Deactivated"}
                                               << enMedia;
        QTest::newRow("CHT button 6")
            << "CHT" << 6 << QStringList{}
            << QStringList{"開啟媒體播放器", "下一首", "上一首",   "停止",
                           "播放/暫停",      "靜音",   "提高音量", "降低音量"};
        QTest::newRow("DE button 2")
            << "DE" << 2 << QStringList{}
            << QStringList{
                   "Mediaplayer öffnen", "Nächster Titel", "Vorheriger Titel", "Stopp",
                   "Play/Pause",         "Stumm",          "Lautstärke +",     "Lautstärke -"};
    }
    void entriesInOrder()
    {
        QFETCH(QString, language);
        QFETCH(int, button);
        QFETCH(QStringList, top);
        QFETCH(QStringList, multimedia);
        MenuFixture f(language.toStdString());
        const auto menu = f.menu->BuildMenu(button);
        if (!top.isEmpty())
            QCOMPARE(Texts(*menu), top);
        // Fn sits before the submenus, so leaving it out moves them up by one. For button 0, fn is
        // 1: 15 entries, with multimedia at index 9. For button 1, fn is 0: 14 entries, with
        // multimedia at index 8.
        const int fn = button == 1 ? 0 : 1;
        QCOMPARE(menu->actions().size(), 14 + fn);
        QCOMPARE(Texts(*Sub(*menu, 8 + fn)), multimedia);
        QCOMPARE(Sub(*menu, 7 + fn)->actions().size(), 3);
        QCOMPARE(Sub(*menu, 9 + fn)->actions().size(), 10);
        QCOMPARE(Sub(*menu, 10 + fn)->actions().size(), 7);
        QCOMPARE(Texts(*menu).contains("Fn"), button != 1);
    }

    // Fixed widths where the captions fit; wider where a translation would be cut off.
    void widthsGrowForTranslations_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("EN") << "EN";
        QTest::newRow("DE") << "DE";
        QTest::newRow("CHS") << "CHS";
        QTest::newRow("CHT") << "CHT";
    }
    void widthsGrowForTranslations()
    {
        QFETCH(QString, language);
        MenuFixture f(language.toStdString());
        const auto menu = f.menu->BuildMenu(0);
        // Minimum widths, in the same order as the menus list below: the top menu first, then the
        // submenus at 8 to 11. Those positions hold because button 0 has the Fn entry; for button
        // 1 they would be 7 to 10.
        const int base[] = {130, 90, 120, 130, 130};
        QList<const CExMenu*> menus = {menu.get()};
        for (int k = 8; k <= 11; ++k) menus << Sub(*menu, k);
        for (int m = 0; m < menus.size(); ++m) {
            const QFontMetrics metrics(menus[m]->font());
            int widest = 0;
            for (const QAction* a : menus[m]->actions())
                widest = std::max(widest, metrics.horizontalAdvance(a->text()));
            // The same id is asked of every menu, submenus included, because the expected width
            // depends on the menu's widest caption and not on the item measured.
            const int width = menus[m]->MeasureItem(2001).width();
            // If the widest caption plus inset and end space came to 104, the first submenu would
            // have to measure 104 instead of 90, while a top menu with that sum would stay at 130.
            QCOMPARE(width, std::max(base[m], widest + CExMenu::kTextInset + CExMenu::kTextEnd));
            // The popup itself must be at least as wide as its items, or the wider captions would
            // still be cut.
            QVERIFY(menus[m]->sizeHint().width() >= width);
        }
    }

    // The row column names the record array that takes the parameter, and an empty name means the
    // command has none. For "media player", id 2050 must set buttonType[3] to 7 and
    // buttonMediaCode[3] to 0x83.
    void commandsWriteRecordAndCaption_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("caption");
        QTest::newRow("menu") << "EN" << 2002 << 1 << "" << 0 << "Menu";
        QTest::newRow("fn") << "DE" << 2009 << 17 << "" << 0 << "Fn";
        QTest::newRow("snipe") << "EN" << 2010 << 18 << "" << 0 << "Snipe";
        QTest::newRow("dpi loop") << "EN" << 2022 << 6 << "dpi" << 3 << "DPI Loop";
        QTest::newRow("media player")
            << "EN" << 2050 << 7 << "media" << 0x83 << "Open Media Player";
        QTest::newRow("volume down CHS") << "CHS" << 2057 << 7 << "media" << 0xEA << "音量-";
        QTest::newRow("copy") << "EN" << 2062 << 8 << "office" << 0x06 << "Copy";
        QTest::newRow("select all DE")
            << "DE" << 2069 << 8 << "office" << 0x04 << "Alles auswählen";
        QTest::newRow("run CHT") << "CHT" << 2036 << 9 << "command" << 6 << "運行";
        QTest::newRow("deactivated") << "EN" << 2013 << 13 << "" << 0 << "Deactivated";
    }
    void commandsWriteRecordAndCaption()
    {
        QFETCH(QString, language);
        QFETCH(int, id);
        QFETCH(int, type);
        QFETCH(QString, row);
        QFETCH(int, value);
        QFETCH(QString, caption);
        MenuFixture f(language.toStdString());
        // Takes the record as an argument so that the same lookup serves both the expected copy
        // and the real one. Null stands for a command without a parameter.
        const auto rowOf = [&row](SettingsRecord& r) -> uint8_t* {
            if (row == "dpi")
                return r.buttonDpiAction;
            if (row == "media")
                return r.buttonMediaCode;
            if (row == "office")
                return r.buttonOfficeKey;
            return row == "command" ? r.buttonCommandIndex : nullptr;
        };
        // Only button 3's type and parameter change; the other rows keep their stale values.
        SettingsRecord expected = f.record;
        expected.buttonType[3] = static_cast<uint8_t>(type);
        if (uint8_t* r = rowOf(expected))
            r[3] = static_cast<uint8_t>(value);
        // The expected copy has to be complete before this call, since Pick changes f.record.
        QCOMPARE(QString::fromStdString(f.Pick(3, id)), caption);
        QCOMPARE(f.record.buttonType[3], type);
        if (uint8_t* r = rowOf(f.record))
            QCOMPARE(r[3], value);
        // Comparing all bytes catches a write to another button or to a parameter row of another
        // type, which the two checks above would miss.
        QVERIFY(std::memcmp(&expected, &f.record, sizeof expected) == 0);
        QCOMPARE(f.menuEvents, QStringList{"closed"});
    }

    void nothingPickedOrUnknownIdChangesNothing()
    {
        MenuFixture f;
        const SettingsRecord before = f.record;
        // Id 0 stands for a menu closed without a choice. The caption keeps its old text, yet the
        // closed event must still arrive once.
        QCOMPARE(f.Pick(2, 0), std::string("before"));
        QCOMPARE(f.menuEvents, QStringList{"closed"});
        std::string caption = "before";
        // RunCommand is called directly because these ids have no menu entry to pick. It must
        // return false and leave both caption and record as they were.
        QVERIFY(!f.menu->RunCommand(2040, 2, f.record, caption));  // in the range, not a command
        QVERIFY(!f.menu->RunCommand(2007, 2, f.record, caption));  // tilt: stored, never offered
        QCOMPARE(caption, std::string("before"));
        QVERIFY(std::memcmp(&before, &f.record, sizeof before) == 0);
    }

    void dpiCaptionsCopiedAtStartUp()
    {
        MenuFixture f("DE");
        // Both uses of the copied captions are checked: the text returned for a picked command and
        // the text shown in a newly built submenu. Button 4 has Fn, so its DPI submenu is at index
        // 8.
        f.menu->CopyDpiCaptions();
        QCOMPARE(f.Pick(4, 2020), f.language.Text(TextId::TextDpiUp));
        QCOMPARE(f.record.buttonDpiAction[4], 1);
        QCOMPARE(Sub(*f.menu->BuildMenu(4), 8)->actions().at(1)->text(),
                 QString::fromStdString(f.language.Text(TextId::TextDpiDown)));
    }

    // The menu is 150 by 320 on a 1024 by 768 screen, so its top left corner can be at most (874,
    // 448) and at least (0, 0). A wanted x of 950 would end at 1100 and is pulled back to 874; y
    // stays at 200 because 520 still fits.
    void opensBesideTheControlAndStaysOnScreen_data()
    {
        QTest::addColumn<QPoint>("wanted");
        QTest::addColumn<QPoint>("expected");
        QTest::newRow("fits") << QPoint(300, 200) << QPoint(300, 200);
        QTest::newRow("right edge") << QPoint(950, 200) << QPoint(1024 - 150, 200);
        QTest::newRow("bottom edge") << QPoint(300, 700) << QPoint(300, 768 - 320);
        QTest::newRow("corner") << QPoint(1020, 760) << QPoint(1024 - 150, 768 - 320);
        QTest::newRow("left of screen") << QPoint(-40, -10) << QPoint(0, 0);
    }
    void opensBesideTheControlAndStaysOnScreen()
    {
        QFETCH(QPoint, wanted);
        QFETCH(QPoint, expected);
        QCOMPARE(KeepMenuOnScreen(wanted, QSize(150, 320), QRect(0, 0, 1024, 768)), expected);
    }

    // The real popup: a click on a submenu entry ends the menu with that command.
    void realPopupDeliversASubmenuCommand()
    {
        MenuFixture f;
        // An empty runner makes the menu open as a real popup instead of returning a prepared id.
        f.menu->SetMenuRunner({});
        // The timer must be started before the menu opens, because RunButtonFunctionMenu returns
        // only once the menu has closed. The popup's own event loop runs the callback.
        QTimer::singleShot(50, [] {
            auto* top = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(top);
            QAction* basic = top->actions().at(10);
            top->setActiveAction(basic);
            // Activating the entry does not show its submenu at once, so the click waits for a
            // second timer. The action pointer stays valid meanwhile because the menu is still
            // open.
            QTimer::singleShot(300, [basic] {
                QMenu* sub = basic->menu();
                QVERIFY(sub->isVisible());
                QAction* paste = sub->actions().at(3);
                QTest::mouseClick(sub, Qt::LeftButton, {}, sub->actionGeometry(paste).center());
            });
        });
        std::string caption;
        f.menu->RunButtonFunctionMenu(5, QPoint(40, 40), f.record, caption);
        QCOMPARE(caption, std::string("Paste"));
        QCOMPARE(f.record.buttonType[5], 8);
        QCOMPARE(f.record.buttonOfficeKey[5], 0x19);
        // Choosing in the submenu has to close the whole chain of popups, not just the submenu.
        QVERIFY(!QApplication::activePopupWidget());
    }
};

// Provides a main that creates the QApplication the menus and font metrics need. The moc include
// after it is required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(ButtonFunctionMenuTest)
#include "ButtonFunctionMenuTest.moc"
