// The words for a profile taken or held back: each language fills them, and an application id
// that any program chose is escaped in markup and never filled in twice.
#include <QtTest>

#include "app/AppSwitchTexts.h"

using namespace brevak;

namespace {

// Stands in for a real desktop's focus tracking: each answer is fixed at construction, so a test
// can put the source into a state no running compositor has to provide.
class FakeSource final : public ActiveWindowSource {
public:
    // Left non-explicit on purpose of the table below: its rows build sources from nested braces
    // such as {K::X11, true, ":7"}, which an explicit constructor would refuse. `waiting` comes
    // last with a default, so just the rows about waiting need to name it.
    FakeSource(FocusBackendKind kind, bool following, std::string detail, bool waiting = false)
        : kind_(kind), following_(following), waiting_(waiting), detail_(std::move(detail))
    {
    }
    FocusBackendKind Kind() const override { return kind_; }
    bool Following() const override { return following_; }
    bool Waiting() const override { return waiting_; }
    // A marker phrase: the language test fails any line containing it, which shows up a text that
    // passes this answer on instead of using the table.
    std::string State() const override { return "in English"; }
    std::string Detail() const override { return detail_; }

private:
    FocusBackendKind kind_;
    bool following_;
    bool waiting_;
    std::string detail_;
};

}  // namespace

class AppSwitchTextsTest : public QObject {
    Q_OBJECT

private slots:
    void idsAreEscapedInMarkupAndFilledOnce()
    {
        const LanguageTable en("EN");
        // The id carries both hazards at once: tags and an ampersand for the markup case, and a %1
        // that a second round of filling in would take for a placeholder.
        const AppSwitch s{2, "<b>%1</b> & co", true};
        QCOMPARE(AppSwitchText(en, s, "Games", true),
                 QString("Profile \"Games\" taken: &lt;b&gt;%1&lt;/b&gt; &amp; co is in front."));
        // The same switch with the last argument false must come out unescaped, as plain text
        // would otherwise show &lt; to the reader.
        QCOMPARE(AppSwitchText(en, s, "Games", false),
                 QString("Profile \"Games\" taken: <b>%1</b> & co is in front."));
        // An empty id with the last member false selects the wording for the default profile,
        // which names no application.
        QCOMPARE(AppSwitchText(en, {1, "", false}, "Desk", false),
                 QString("Default profile \"Desk\" taken: no application is in front."));
        QCOMPARE(AppSwitchHeldText(en, AppSwitchHeld::ModalDialog, {3, "steam", true}, "P3", false),
                 QString("Profile \"P3\" for steam was not taken while a dialog is open."));
    }

    void everyLanguageNamesTheProfileAndTheApplication()
    {
        for (const char* code : {"EN", "DE", "CHS", "CHT"}) {
            const LanguageTable table(code);
            const AppSwitch s{2, "xeyes", false};
            // Both values of the switch's last member and both reasons for holding back are
            // covered, since each may pick a different text from the table.
            for (const QString& text :
                 {AppSwitchText(table, {2, "xeyes", true}, "P2", false),
                  AppSwitchText(table, s, "P2", false),
                  AppSwitchHeldText(table, AppSwitchHeld::UnappliedChanges, s, "P2", false),
                  AppSwitchHeldText(table, AppSwitchHeld::ModalDialog, s, "P2", false)}) {
                QVERIFY2(text.contains("P2") && text.contains("xeyes"),
                         qPrintable(QString(code) + ": " + text));
                // Neither "P2" nor "xeyes" contains a percent sign, so one found here can only be
                // a placeholder left unfilled or a stray one in the translation.
                QVERIFY2(!text.contains('%'), qPrintable(text));
            }
        }
    }

    void theFocusStateIsToldInEveryLanguage()
    {
        using K = FocusBackendKind;
        struct Case {
            FakeSource source;
            QString shown;  // what the line must show of the detail
        };
        // `shown` is mostly the detail itself, but not for each kind: KWin's "12" is not required,
        // just the name, and an empty detail under Manual has to lead the reader to the README.
        const Case cases[] = {
            {{K::X11, true, ":7"}, ":7"},
            {{K::KWin, true, "12"}, "KWin"},
            {{K::Gnome, true, "brevak@x"}, "brevak@x"},
            {{K::Gnome, false, "brevak@y"}, "gnome-extensions enable brevak@y"},
            // Enabled, but it has not reported yet: not "followed through" it.
            {{K::Gnome, false, "brevak@z", true}, "brevak@z"},
            {{K::Wlroots, true, "sway"}, "sway (wlroots)"},
            {{K::Wlroots, false, "the compositor went away"}, "the compositor went away"},
            {{K::Manual, false, "cannot connect to the X server :9"},
             "cannot connect to the X server :9"},
            {{K::Manual, false, ""}, "README"},
        };
        for (const char* code : {"EN", "DE", "CHS", "CHT"}) {
            const LanguageTable table(code);
            for (const Case& c : cases) {
                const QString text = FocusStateText(table, c.source);
                QVERIFY2(
                    text.contains(c.shown) && !text.contains('%') && !text.contains("in English"),
                    qPrintable(QString(code) + ": " + text));
            }
        }
        // Waiting and following are told apart, and a stopped compositor is not "followed".
        const LanguageTable en("EN");
        // The kind and detail are equal in this check and the next; only the two flags differ, so
        // the word "through" has to follow from them.
        QVERIFY(!FocusStateText(en, FakeSource(K::Gnome, false, "x", true)).contains("through"));
        QVERIFY(FocusStateText(en, FakeSource(K::Gnome, true, "x")).contains("through"));
        QVERIFY(!FocusStateText(en, FakeSource(K::Wlroots, false, "gone")).contains("through"));
        // Each language says it in its own words.
        const FakeSource x11(K::X11, true, ":0");
        // One source serves both calls, so a difference can come only from the language table.
        QVERIFY(FocusStateText(LanguageTable("EN"), x11) !=
                FocusStateText(LanguageTable("DE"), x11));
    }
};

// The texts need no widgets, so a core application is enough and the test runs without a display.
QTEST_GUILESS_MAIN(AppSwitchTextsTest)
#include "AppSwitchTextsTest.moc"
