/*
 * Checks how X11 keysyms and Qt key events are turned into virtual-key codes and then into key
 * names. Most tests call MapNativeKey directly with a keysym, Qt key, modifiers and scan code,
 * followed by the flags for auto-repeat and release. NameOf carries the result on through
 * HookVirtualKey and GetKeyStr to the name. The last test builds real key events and sends them
 * through MapKeyEvent.
 */
#include <X11/XF86keysym.h>
#include <X11/keysym.h>

#include <QKeyEvent>
#include <QTest>
#include <set>
#include <string>

#include "macro/KeyTables.h"
#include "platform/qt/NativeKeyMap.h"

using namespace brevak;

namespace {

// The name the key hooks give a mapped key press.
QString NameOf(quint32 keysym, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The Qt key and scan code are zero, so the result has to come from the keysym and modifiers,
    // not from a fallback.
    const auto key = MapNativeKey(keysym, 0, modifiers, 0, false, false);
    // A marker of its own, because an empty name is a valid result for keys such as F13.
    if (!key)
        return QStringLiteral("<dropped>");
    // The extended flag has to go along: main Enter and keypad Enter share the code 0x0D, and the
    // flag alone separates "Enter" from "Num Enter".
    const std::string_view name = GetKeyStr(HookVirtualKey(key->virtualKey, key->extended));
    // A string_view need not end in a zero byte, so the length is passed explicitly.
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace

class NativeKeyMapTest : public QObject {
    Q_OBJECT
private slots:
    void everyNamedKeyboardKeyIsReachable();
    void keysymsToNames_data();
    void keysymsToNames();
    void leftAndRightModifiersStayApart();
    void autoRepeat();
    void fallbacksWithoutAKnownKeysym_data();
    void fallbacksWithoutAKnownKeysym();
    void keyEventsCarryTheirDirection();
};

// Every keyboard name of the virtual-key table comes from some keysym; the mouse-button names
// come from no key.
void NativeKeyMapTest::everyNamedKeyboardKeyIsReachable()
{
    // The keysyms that the loops below do not cover. Digits, letters, keypad digits and function
    // keys are numbered in unbroken runs and can be counted through.
    const quint32 others[] = {
        XK_BackSpace,  XK_Tab,         XK_Return,    XK_KP_Enter,    XK_Pause,      XK_Caps_Lock,
        XK_Escape,     XK_space,       XK_Prior,     XK_Next,        XK_End,        XK_Home,
        XK_Left,       XK_Up,          XK_Right,     XK_Down,        XK_Select,     XK_Execute,
        XK_Print,      XK_Insert,      XK_Delete,    XK_Help,        XK_Super_L,    XK_Super_R,
        XK_Menu,       XK_KP_Multiply, XK_KP_Add,    XK_KP_Subtract, XK_KP_Decimal, XK_KP_Divide,
        XK_Num_Lock,   XK_Scroll_Lock, XK_Shift_L,   XK_Shift_R,     XK_Control_L,  XK_Control_R,
        XK_Alt_L,      XK_Alt_R,       XK_semicolon, XK_equal,       XK_comma,      XK_minus,
        XK_period,     XK_slash,       XK_grave,     XK_bracketleft, XK_backslash,  XK_bracketright,
        XK_apostrophe,
    };
    std::set<QString> reached;
    for (quint32 k = XK_0; k <= XK_9; ++k) reached.insert(NameOf(k));
    for (quint32 k = XK_a; k <= XK_z; ++k) reached.insert(NameOf(k));
    for (quint32 k = XK_KP_0; k <= XK_KP_9; ++k) reached.insert(NameOf(k));
    for (quint32 k = XK_F1; k <= XK_F12; ++k) reached.insert(NameOf(k));
    for (quint32 k : others) reached.insert(NameOf(k));

    // These names are in the table too, but they have to be taken out before the comparison.
    const std::set<std::string_view> mouse{"L-Button", "R-Button", "M-Button", "Button 4",
                                           "Button 5"};
    std::set<QString> named;
    for (const auto& e : VirtualKeyNames()) {
        if (!mouse.count(e.name))
            named.insert(QString::fromUtf8(e.name.data(), static_cast<qsizetype>(e.name.size())));
    }
    // The fixed count notices when a name vanishes from the table together with its mapping, which
    // the comparison below would accept. It has to be changed along with the table.
    QCOMPARE(named.size(), std::size_t(107));
    // Works in both directions: a table name that no keysym reaches fails, and so does a reached
    // name outside the table, including "<dropped>" or an empty one.
    QCOMPARE(reached, named);
}

void NativeKeyMapTest::keysymsToNames_data()
{
    QTest::addColumn<quint32>("keysym");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("name");
    const auto row = [](const char* tag, quint32 keysym, const char* name, int modifiers = 0) {
        QTest::newRow(tag) << keysym << modifiers << QString::fromUtf8(name);
    };
    row("lower-case letter", XK_q, "Q");
    row("upper-case letter", XK_Q, "Q", Qt::ShiftModifier);
    row("main Enter", XK_Return, "Enter");
    row("keypad Enter", XK_KP_Enter, "Num Enter");
    // The name belongs to the key, not to the character typed, so an exclamation mark gives "1".
    row("shifted 1", XK_exclam, "1", Qt::ShiftModifier);
    row("shifted 0", XK_parenright, "0", Qt::ShiftModifier);
    row("shifted minus", XK_underscore, "-", Qt::ShiftModifier);
    row("shifted quote", XK_quotedbl, "'", Qt::ShiftModifier);
    row("shifted grave", XK_asciitilde, "`", Qt::ShiftModifier);
    row("Shift+Tab", XK_ISO_Left_Tab, "Tab", Qt::ShiftModifier);
    // With NumLock off the keypad sends navigation keysyms, but the keys keep their number names.
    row("keypad 7, NumLock off", XK_KP_Home, "Num 7", Qt::KeypadModifier);
    row("keypad 5, NumLock off", XK_KP_Begin, "Num 5", Qt::KeypadModifier);
    row("keypad 0, NumLock off", XK_KP_Insert, "Num 0", Qt::KeypadModifier);
    row("keypad dot, NumLock off", XK_KP_Delete, "Num Del", Qt::KeypadModifier);
    row("keypad comma layout", XK_KP_Separator, "Num Del", Qt::KeypadModifier);
    row("AltGr", XK_ISO_Level3_Shift, "Right Alt");
    // On a German layout this letter sits where a US layout has the semicolon, and the key is
    // named after that place.
    row("German u umlaut", XK_udiaeresis, ";");
    row("Alt+Print", XK_Sys_Req, "Prnt Scrn");
    // This row and the two after it expect a key that is mapped but has no name, which is not the
    // same as a dropped one.
    row("Ctrl+Pause has no name", XK_Break, "");
    row("volume key has no name", XF86XK_AudioRaiseVolume, "");
    row("F13 has no name", XK_F13, "");
}

void NativeKeyMapTest::keysymsToNames()
{
    QFETCH(quint32, keysym);
    QFETCH(int, modifiers);
    QFETCH(QString, name);
    QCOMPARE(NameOf(keysym, Qt::KeyboardModifiers(modifiers)), name);
}

void NativeKeyMapTest::leftAndRightModifiersStayApart()
{
    // The extended flag does not simply mean "right": right Control and right Alt have it, right
    // Shift does not, and both Super keys do.
    const struct {
        quint32 keysym;
        uint32_t vk;
        bool extended;
    } cases[] = {
        {XK_Shift_L, 0xA0, false},  {XK_Shift_R, 0xA1, false}, {XK_Control_L, 0xA2, false},
        {XK_Control_R, 0xA3, true}, {XK_Alt_L, 0xA4, false},   {XK_Alt_R, 0xA5, true},
        {XK_Super_L, 0x5B, true},   {XK_Super_R, 0x5C, true},
    };
    for (const auto& c : cases) {
        const auto key = MapNativeKey(c.keysym, 0, Qt::NoModifier, 0, false, false);
        // Ends the test before an empty result is accessed.
        QVERIFY(key.has_value());
        QCOMPARE(key->virtualKey, c.vk);
        QCOMPARE(key->extended, c.extended);
    }
}

void NativeKeyMapTest::autoRepeat()
{
    // A repeated press stays a press (the recorder filters it); a repeated release is dropped.
    const auto press = MapNativeKey(XK_a, Qt::Key_A, Qt::NoModifier, 38, true, false);
    QVERIFY(press.has_value());
    QCOMPARE(press->virtualKey, uint32_t(0x41));
    QCOMPARE(press->released, false);
    // It takes both flags to drop an event; a repeat or a release by itself passes.
    QVERIFY(!MapNativeKey(XK_a, Qt::Key_A, Qt::NoModifier, 38, true, true).has_value());
    const auto release = MapNativeKey(XK_a, Qt::Key_A, Qt::NoModifier, 38, false, true);
    QVERIFY(release.has_value());
    QCOMPARE(release->released, true);
}

void NativeKeyMapTest::fallbacksWithoutAKnownKeysym_data()
{
    QTest::addColumn<quint32>("keysym");
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<quint32>("scanCode");
    QTest::addColumn<uint>("vk");
    QTest::addColumn<bool>("extended");
    // The rows with keysym 0 leave the Qt key as the source. Letters use their character code, so
    // G gives 0x47.
    QTest::newRow("Qt letter") << 0u << int(Qt::Key_G) << 0 << 0u << 0x47u << false;
    // The question mark leads to the code of the slash key it is typed with.
    QTest::newRow("Qt symbol") << 0u << int(Qt::Key_Question) << 0 << 0u << 0xBFu << false;
    QTest::newRow("Qt keypad Enter")
        << 0u << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 0u << 0x0Du << true;
    // The keypad modifier picks the keypad code 0x63; the 3 in the digit row would be 0x33.
    QTest::newRow("Qt keypad 3") << 0u << int(Qt::Key_3) << int(Qt::KeypadModifier) << 0u << 0x63u
                                 << false;
    // On the keypad PageUp is the 9 key, 0x69. Without the modifier, in the next row, it is the
    // separate key 0x21, which is extended.
    QTest::newRow("Qt keypad PageUp")
        << 0u << int(Qt::Key_PageUp) << int(Qt::KeypadModifier) << 0u << 0x69u << false;
    QTest::newRow("Qt PageUp") << 0u << int(Qt::Key_PageUp) << 0 << 0u << 0x21u << true;
    // The function keys count up from F1 at 0x70, so F20 is 0x70 + 19 = 0x83.
    QTest::newRow("Qt F20") << 0u << int(Qt::Key_F20) << 0 << 0u << 0x83u << false;
    // Qt's key does not say which Shift was pressed, so the left one is reported.
    QTest::newRow("Qt Shift") << 0u << int(Qt::Key_Shift) << 0 << 0u << 0xA0u << false;
    // A Cyrillic letter: its keysym and Qt key name nothing we know; its position does.
    QTest::newRow("Cyrillic by position")
        << quint32(XK_Cyrillic_ef) << 0x0424 << 0 << 38u << 0x41u << false;
    // An unknown key is not dropped but reported as 0xFF, so the press still reaches the caller.
    QTest::newRow("nothing known")
        << 0x1234567u << int(Qt::Key_unknown) << 0 << 0u << 0xFFu << false;
}

void NativeKeyMapTest::fallbacksWithoutAKnownKeysym()
{
    QFETCH(quint32, keysym);
    QFETCH(int, qtKey);
    QFETCH(int, modifiers);
    QFETCH(quint32, scanCode);
    QFETCH(uint, vk);
    QFETCH(bool, extended);
    const auto key =
        MapNativeKey(keysym, qtKey, Qt::KeyboardModifiers(modifiers), scanCode, false, false);
    QVERIFY(key.has_value());
    QCOMPARE(key->virtualKey, uint32_t(vk));
    QCOMPARE(key->extended, extended);
}

void NativeKeyMapTest::keyEventsCarryTheirDirection()
{
    // After the modifiers come the native scan code, the keysym and the native modifiers.
    const QKeyEvent press(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier, 104, XK_KP_Enter, 0);
    const auto down = MapKeyEvent(press);
    QVERIFY(down.has_value());
    QCOMPARE(down->virtualKey, uint32_t(0x0D));
    QVERIFY(down->extended);
    QVERIFY(!down->released);

    // Qt's key says just Shift, which would fall back to the left one, 0xA0. The result 0xA1 shows
    // that the keysym is used first.
    const QKeyEvent release(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier, 62, XK_Shift_R, 0);
    const auto up = MapKeyEvent(release);
    QVERIFY(up.has_value());
    QCOMPARE(up->virtualKey, uint32_t(0xA1));
    QVERIFY(up->released);

    // The final argument marks the event as an auto-repeat, and together with the release type
    // that makes it one to drop.
    const QKeyEvent repeated(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, 38, XK_a, 0,
                             QStringLiteral("a"), true);
    QVERIFY(!MapKeyEvent(repeated).has_value());
}

QTEST_MAIN(NativeKeyMapTest)
#include "NativeKeyMapTest.moc"
