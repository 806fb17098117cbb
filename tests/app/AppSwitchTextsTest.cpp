// The words for a profile taken or held back: each language fills them, and an application id
// that any program chose is escaped in markup and never filled in twice.
#include <QtTest>

#include "app/AppSwitchTexts.h"

using namespace brevak;

class AppSwitchTextsTest : public QObject {
    Q_OBJECT

private slots:
    void idsAreEscapedInMarkupAndFilledOnce()
    {
        const LanguageTable en("EN");
        // One id carries markup, an ampersand and "%1": if a later substitution scanned text
        // already inserted, this "%1" would be replaced as well.
        const AppSwitch s{2, "<b>%1</b> & co", true};
        // The last argument chooses markup: with true the angle brackets and the ampersand become
        // entities, with false the id stays as typed.
        QCOMPARE(AppSwitchText(en, s, "Games", true),
                 QString("Profile \"Games\" taken: &lt;b&gt;%1&lt;/b&gt; &amp; co is in front."));
        QCOMPARE(AppSwitchText(en, s, "Games", false),
                 QString("Profile \"Games\" taken: <b>%1</b> & co is in front."));
        // An empty id gets words of its own instead of a gap in the sentence.
        QCOMPARE(AppSwitchText(en, {1, "", false}, "Desk", false),
                 QString("Default profile \"Desk\" taken: no application is in front."));
        QCOMPARE(AppSwitchHeldText(en, AppSwitchHeld::ModalDialog, {3, "steam", true}, "P3", false),
                 QString("Profile \"P3\" for steam was not taken while a dialog is open."));
    }

    void everyLanguageNamesTheProfileAndTheApplication()
    {
        for (const char* code : {"EN", "DE", "CHS", "CHT"}) {
            const LanguageTable table(code);
            // The third member is false although an id is given, so this wording too must name the
            // application.
            const AppSwitch s{2, "xeyes", false};
            for (const QString& text :
                 {AppSwitchText(table, {2, "xeyes", true}, "P2", false),
                  AppSwitchText(table, s, "P2", false),
                  AppSwitchHeldText(table, AppSwitchHeld::UnappliedChanges, s, "P2", false),
                  AppSwitchHeldText(table, AppSwitchHeld::ModalDialog, s, "P2", false)}) {
                QVERIFY2(text.contains("P2") && text.contains("xeyes"),
                         qPrintable(QString(code) + ": " + text));
                // A percent sign left over would point to an unfilled placeholder, as neither "P2"
                // nor "xeyes" contains one.
                QVERIFY2(!text.contains('%'), qPrintable(text));
            }
        }
    }
};

QTEST_GUILESS_MAIN(AppSwitchTextsTest)
#include "AppSwitchTextsTest.moc"
