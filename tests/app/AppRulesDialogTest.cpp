// The rules window: it edits a copy of the rules (Add changes an existing application's line,
// bad ids are refused in words, Remove, the default line, on/off, notifications), shows ids as
// plain text, and is drawn in every language.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include "app/AppRulesDialog.h"
#include "app/AppSwitchTexts.h"

using namespace brevak;

namespace {

// Stands in for a followed desktop, so the backend text can be made without a display connection
// of its own. Its answers are fixed and reach the dialog only as the string FocusStateText builds
// in Data.
class X11Source final : public ActiveWindowSource {
public:
    FocusBackendKind Kind() const override { return FocusBackendKind::X11; }
    bool Following() const override { return true; }
    std::string State() const override { return "following"; }
    std::string Detail() const override { return ":0"; }
};

// The counterpart for a desktop that is not followed; it leaves Detail to the base class. Used
// only for the not-followed pictures in everyLanguageDrawsIt.
class ManualSource final : public ActiveWindowSource {
public:
    FocusBackendKind Kind() const override { return FocusBackendKind::Manual; }
    bool Following() const override { return false; }
    std::string State() const override { return "not followed"; }
};

// The starting state the tests share: two usable rules, two unusable ones and three profiles.
// Tests depend on the order here, since steam becomes table row 0 and <b>firefox</b> row 1. Each
// call builds a new value, so a test may alter its own.
AppRulesDialogData Data(const LanguageTable& language = LanguageTable("EN"))
{
    AppRulesDialogData d;
    std::string why;
    SetAppRule(d.rules, "steam", 2, why);
    SetAppRule(d.rules, "<b>firefox</b>", 3, why);
    d.rules.defaultLine = 1;
    d.rules.unusable = {{7, "xterm", "9", UnusableAppRule::Why::BadLine},
                        {8, "STEAM", "1", UnusableAppRule::Why::SecondRule}};
    d.profiles = {"Desk", "Games", "Browser"};
    d.seenApps = {"XEyes", "org.gnome.Terminal"};
    d.backend = FocusStateText(language, X11Source());
    return d;
}

}  // namespace

// QtTest runs each private slot as a separate test. Every test constructs its own dialog from
// Data, so edits made in one don't reach another; within a test the steps build on each other.
class AppRulesDialogTest : public QObject {
    Q_OBJECT

private slots:
    void editsACopyOfTheRules()
    {
        const LanguageTable en("EN");
        AppRulesDialog dialog(en, Data());
        QTableWidget* table = dialog.Table();
        QCOMPARE(table->rowCount(), 2);
        // An id is shown as typed, never as markup.
        QCOMPARE(table->item(1, 0)->text(), QString("<b>firefox</b>"));
        QCOMPARE(table->item(0, 1)->text(), QString("2  Games"));

        // Add with the same application in other case: its line changes, no second rule.
        QVERIFY(dialog.AddRule("STEAM", 3));
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(dialog.Rules().rules[0].line, 3);
        QVERIFY(dialog.AddRule("xeyes.desktop", 1));
        QCOMPARE(table->rowCount(), 3);
        QVERIFY(dialog.ErrorText().isEmpty());

        // Refused in words; nothing changes.
        for (const QString& bad : {QString("   "), QString("a\tb"), QString(300, 'x')}) {
            QVERIFY(!dialog.AddRule(bad, 1));
            QVERIFY2(!dialog.ErrorText().isEmpty(), qPrintable(bad));
            QCOMPARE(dialog.Rules().rules.size(), std::size_t(3));
        }

        dialog.RemoveRow(0);
        dialog.RemoveRow(7);  // no such row: nothing
        QCOMPARE(dialog.Rules().rules.size(), std::size_t(2));
        QCOMPARE(dialog.Rules().rules[0].app, std::string("<b>firefox</b>"));

        // The boxes are told apart by their order among the dialog's children: first following,
        // then notifications. Adding a check box to the dialog breaks this lookup.
        auto boxes = dialog.findChildren<QCheckBox*>();
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes[0]->text(), QString("Follow the application in front"));
        boxes[0]->setChecked(false);
        boxes[1]->setChecked(false);
        QComboBox* def = nullptr;
        // The default-line box is recognised by its contents: a first entry with data 0 and four
        // entries, one more than the three profiles in Data. Changing the number of profiles there
        // means changing the 4 here.
        for (QComboBox* c : dialog.findChildren<QComboBox*>())
            if (c->itemData(0).toInt() == 0 && c->count() == 4)
                def = c;
        QVERIFY(def);
        QCOMPARE(def->currentIndex(), 1);
        def->setCurrentIndex(0);
        const AppRules r = dialog.Rules();
        QVERIFY(!r.enabled);
        QVERIFY(!r.notify);
        QCOMPARE(r.defaultLine, 0);
    }

    // The file's rules that cannot be used are listed with why and survive every edit; removing
    // an application takes its second rule too.
    void unusableRulesAreListedAndKept()
    {
        const LanguageTable en("EN");
        AppRulesDialog dialog(en, Data());
        QCOMPARE(dialog.UnusableText(),
                 QString("Not used (kept in apps.ini as written):\n"
                         "  App7: the profile line \"9\" is not one of 1..6\n"
                         "  App8: \"STEAM\" has an earlier rule"));
        // An application unrelated to either unusable rule leaves both in place.
        QVERIFY(dialog.AddRule("xeyes", 2));
        QCOMPARE(dialog.Rules().unusable.size(), std::size_t(2));
        // A usable rule for xterm replaces the unusable App7 entry, so only App8 remains.
        QVERIFY(dialog.AddRule("xterm", 4));  // what the broken rule meant
        QCOMPARE(dialog.Rules().unusable.size(), std::size_t(1));
        // Row 0 is steam, and App8 names the same application in capitals, so both go and the list
        // ends up empty.
        dialog.RemoveRow(0);  // steam
        QVERIFY(dialog.Rules().unusable.empty());
        QVERIFY(dialog.UnusableText().isEmpty());
        QVERIFY(dialog.MaySave());
    }

    // A file that cannot be read: the window says so and offers nothing that would save.
    void anUnreadableFileTurnsSavingOff()
    {
        const LanguageTable en("EN");
        AppRulesDialogData data = Data();
        data.rules = {};
        data.readFailure = "/x/apps.ini: Permission denied";
        AppRulesDialog dialog(en, data);
        QVERIFY(!dialog.MaySave());
        QVERIFY(dialog.ErrorText().contains("apps.ini cannot be read (/x/apps.ini: Permission "
                                            "denied)"));
        // Only Cancel may be enabled. It is matched by its English caption, which is why this test
        // uses the EN table.
        for (QPushButton* b : dialog.findChildren<QPushButton*>())
            QVERIFY2(!b->isEnabled() || b->text() == "Cancel", qPrintable(b->text()));
    }

    // A desktop nothing follows: the box says so (the rules still serve a script's reports).
    void theFollowBoxSaysWhenThisDesktopIsNotFollowed()
    {
        const LanguageTable en("EN");
        AppRulesDialogData data = Data();
        data.followed = false;
        AppRulesDialog dialog(en, data);
        // value(0) gives null for an empty list, so a missing box fails the check below instead of
        // crashing.
        QCheckBox* follow = dialog.findChildren<QCheckBox*>().value(0);
        QVERIFY(follow);
        QCOMPARE(follow->text(),
                 QString("Follow the application in front (this desktop is not followed)"));
        // Only the caption changes; the setting itself stays on.
        QVERIFY(follow->isChecked());
    }

    // Builds and shows the dialog for four languages, each followed, not followed and with an
    // unreadable file. With BREVAK_SHOTS naming an existing folder it also saves the 12 pictures,
    // such as app-rules-DE-not-followed.png; the results of saving are not checked.
    void everyLanguageDrawsIt()
    {
        const QString shots = qEnvironmentVariable("BREVAK_SHOTS");
        for (const char* code : {"EN", "DE", "CHS", "CHT"}) {
            const LanguageTable table(code);
            for (const bool followed : {true, false}) {
                AppRulesDialogData data = Data(table);
                data.followed = followed;
                // Data fills in the X11 text, so the backend line has to be replaced to agree with
                // the followed flag.
                if (!followed)
                    data.backend = FocusStateText(table, ManualSource());
                AppRulesDialog dialog(table, data);
                QVERIFY(!dialog.windowTitle().isEmpty());
                // A leftover "%1" means a translated text whose placeholder was never filled in.
                for (QLabel* label : dialog.findChildren<QLabel*>())
                    QVERIFY2(!label->text().contains("%1"), qPrintable(label->text()));
                dialog.show();
                // The widths below mean something only once the shown window has been laid out.
                QVERIFY(QTest::qWaitForWindowExposed(&dialog));
                // Every button and box shows its whole caption.
                for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
                    QVERIFY2(b->width() >= b->sizeHint().width(),
                             qPrintable(QStringLiteral("%1 %2").arg(code, b->text())));
                }
                for (QCheckBox* b : dialog.findChildren<QCheckBox*>()) {
                    QVERIFY2(b->width() >= b->sizeHint().width(),
                             qPrintable(QStringLiteral("%1 %2").arg(code, b->text())));
                }
                const QImage image = dialog.grab().toImage();
                QVERIFY(!image.isNull());
                if (!shots.isEmpty())
                    image.save(QStringLiteral("%1/app-rules-%2%3.png")
                                   .arg(shots, QLatin1String(code),
                                        followed ? QString() : QStringLiteral("-not-followed")));
            }
            // This variant is only shown and pictured; its disabled buttons are checked in
            // anUnreadableFileTurnsSavingOff.
            AppRulesDialogData failed = Data(table);
            failed.readFailure = "/home/user/.config/Brevak-10800dpi/apps.ini: Permission denied";
            AppRulesDialog refusing(table, failed);
            refusing.show();
            QVERIFY(QTest::qWaitForWindowExposed(&refusing));
            if (!shots.isEmpty())
                refusing.grab().save(
                    QStringLiteral("%1/app-rules-unreadable-%2.png").arg(shots, QLatin1String(code)));
        }
    }
};

// Supplies main with the application object widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(AppRulesDialogTest)
#include "AppRulesDialogTest.moc"
