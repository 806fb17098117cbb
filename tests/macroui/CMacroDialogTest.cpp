// The macro-assignment dialog: preselection, picking, run modes, OK/Cancel, no macros, long
// names, and the macro command that runs it against a real macro file.
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "macro/MacroFile.h"
#include "macro/ui/CMacroDialog.h"
#include "panels/ButtonFunctionMenu.h"
#include "platform/fs/MemoryFileSystem.h"
#include "platform/ini/PrivateProfile.h"
#include "profile/FactoryDefaults.h"
#include "profile/LanguageTable.h"
#include "skin/SkinImages.h"

using namespace brevak;

namespace {

// The dialog's buttons are hit by position, so the tests click the centres of the rectangles that
// CMacroDialog itself publishes.
void Click(QWidget* w, QPoint at)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, at);
}

// Needs the list to be closed, because a click on the drop-down area closes an open one. A failing
// QVERIFY leaves only this helper, and the calling test goes on.
void PickRow(CMacroDialog& d, int row)
{
    Click(&d, CMacroDialog::DropDownRect().center());
    QVERIFY(d.List());
    QListWidget* list = d.List();
    Click(list->viewport(), list->visualItemRect(list->item(row)).center());
}

// Chosen for the preselection rules: "A" comes last, behind two names that begin with it, and
// "beta" is in lower case.
const std::vector<std::string> kNames = {"Alpha", "beta", "AB", "Combo", "A"};

}  // namespace

class CMacroDialogTest : public QObject {
    Q_OBJECT
private slots:
    void okUntouchedKeepsThePreset()
    {
        SkinImages skins;
        CMacroDialog d(skins, "EN", kNames);
        d.SetPreset("Gone", 7, 2);  // no longer in the list: still shown and returned
        QCOMPARE(d.NameField()->text(), QString("Gone"));
        d.show();
        Click(&d, CMacroDialog::OkRect().center());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.Slot(), 7);
        QCOMPARE(d.RunMode(), 2);
        QCOMPARE(d.ChosenName(), QString("Gone"));
    }

    void preselection_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<int>("row");
        // "Alpha" and "AB" also begin with "A", yet the exact match in row 4 wins over both.
        QTest::newRow("exact beats prefix") << "A" << 4;
        QTest::newRow("case-insensitive exact") << "combo" << 3;
        // The prefix search starts at the second entry and comes to the top entry last. Nothing
        // from "beta" to "A" begins with "Al", so it ends at row 0.
        QTest::newRow("prefix from the second entry on") << "Al" << 0;
        QTest::newRow("prefix, first after the top") << "B" << 1;
        QTest::newRow("none") << "Zed" << -1;
        // An empty text is a prefix of every name, so without a rule of its own it would select an
        // entry.
        QTest::newRow("empty preset selects nothing") << "" << -1;
    }
    void preselection()
    {
        QFETCH(QString, preset);
        QFETCH(int, row);
        SkinImages skins;
        CMacroDialog d(skins, "EN", kNames);
        d.SetPreset(preset, 0, 0);
        d.show();
        Click(&d, CMacroDialog::DropDownRect().center());
        QVERIFY(d.List());
        QCOMPARE(d.List()->count(), int(kNames.size()));
        QCOMPARE(d.List()->currentRow(), row);
        Click(&d, CMacroDialog::DropDownRect().center());  // closes again
        QVERIFY(!d.List());
    }

    void pickingResetsTheModeAndTheModeCanBeChosenAfter()
    {
        SkinImages skins;
        CMacroDialog d(skins, "EN", kNames);
        d.SetPreset("Combo", 3, 1);
        d.show();
        // Picking another macro takes over its row as the slot and sets the run mode from the
        // preset's 1 back to 0. A mode therefore has to be chosen after the macro.
        PickRow(d, 1);
        QVERIFY(!d.List());
        QCOMPARE(d.Slot(), 1);
        QCOMPARE(d.ChosenName(), QString("beta"));
        QCOMPARE(d.NameField()->text(), QString("beta"));
        QCOMPARE(d.RunMode(), 0);
        Click(&d, CMacroDialog::ModeRect(2).center());
        QCOMPARE(d.RunMode(), 2);
        // Reopening still selects by the preset, not by the macro just picked.
        Click(&d, CMacroDialog::DropDownRect().center());
        QCOMPARE(d.List()->currentRow(), 3);
        // This click only closes the list. The dialog stays open, and the Cancel click below is
        // what ends it.
        Click(&d, QPoint(300, 30));  // anywhere else closes the list
        QVERIFY(!d.List());
        Click(&d, CMacroDialog::CancelRect().center());
        QCOMPARE(d.result(), int(QDialog::Rejected));
    }

    // What the open list shows selected is what OK assigns, also when the arrow keys chose it.
    void okTakesTheEntrySelectedWithTheKeys()
    {
        SkinImages skins;
        CMacroDialog d(skins, "EN", kNames);
        d.SetPreset("Combo", 3, 2);
        d.show();
        Click(&d, CMacroDialog::DropDownRect().center());
        QVERIFY(d.List());
        // The arrow key moves the selection from row 3 to 4 without closing the list, so OK has to
        // read the selection itself.
        QTest::keyClick(d.List(), Qt::Key_Down);
        QCOMPARE(d.List()->currentRow(), 4);
        Click(&d, CMacroDialog::OkRect().center());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.Slot(), 4);
        QCOMPARE(d.ChosenName(), QString("A"));
        // The selected entry differs from the preset, so the mode falls from 2 to 0 just as it
        // does after a mouse pick.
        QCOMPARE(d.RunMode(), 0);
    }

    // An open list left on the preset changes nothing, the run mode included.
    void okWithTheListOnThePresetKeepsTheMode()
    {
        SkinImages skins;
        CMacroDialog d(skins, "EN", kNames);
        d.SetPreset("Combo", 3, 2);
        d.show();
        Click(&d, CMacroDialog::DropDownRect().center());
        QCOMPARE(d.List()->currentRow(), 3);
        Click(&d, CMacroDialog::OkRect().center());
        QCOMPARE(d.Slot(), 3);
        QCOMPARE(d.RunMode(), 2);
    }

    void noMacrosSaysWhereTheyComeFrom_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("EN") << "EN";
        QTest::newRow("DE") << "DE";
        QTest::newRow("CHS") << "CHS";
        QTest::newRow("CHT") << "CHT";
    }
    void noMacrosSaysWhereTheyComeFrom()
    {
        QFETCH(QString, language);
        SkinImages skins;
        CMacroDialog d(skins, language.toStdString(), {});
        const LanguageTable table(language.toStdString());
        QCOMPARE(d.NoMacrosHint().toStdString(), table.Text(TextId::TextNoMacros));
        // The hint has to contain the very text that the language table gives the macro manager.
        // Changing one of the two texts in a translation breaks this.
        QVERIFY(d.NoMacrosHint().contains(
            QString::fromStdString(table.Text(TextId::TextMacroManager))));
        d.show();
        Click(&d, CMacroDialog::DropDownRect().center());
        QVERIFY(!d.List());
        Click(&d, CMacroDialog::OkRect().center());
        // With no macro to choose, OK leaves the slot at -1, which a caller must check before
        // using it as an index.
        QCOMPARE(d.Slot(), -1);
    }

    void longNamesElideWithTheWholeNameInATooltip()
    {
        SkinImages skins;
        // Eighty of the widest letter, to be too long for the name field.
        const std::string name(80, 'W');
        CMacroDialog d(skins, "EN", {name});
        d.show();
        PickRow(d, 0);
        // The ellipsis (U+2026) is for display only. Code that needs the name must use
        // ChosenName(), not the field's text.
        QVERIFY(d.NameField()->text().endsWith(QChar(0x2026)));
        QCOMPARE(d.NameField()->toolTip().toStdString(), name);
        QCOMPARE(d.ChosenName().toStdString(), name);
    }

    // The macro command against a real macro file, and a damaged one.
    void macroCommand_data()
    {
        // Bytes and not a string, since the damaged file begins with a zero byte. For the same
        // reason that row gives its length explicitly.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("pickRow");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("shownPreset");
        QTest::addColumn<QString>("result");
        // The second name contains a colon, so a preset taken from "Macro:Dash:Left" must lose the
        // prefix and nothing more.
        const QByteArray good = "[MacroName]\nMacroCount=3\n0=Spin\n1=Dash:Left\n2=Jump\n";
        QTest::newRow("pick with mode") << good << "Click" << 2 << 1 << ""
                                        << "Macro:Jump";
        QTest::newRow("preset from a caption with a colon")
            << good << "Macro:Dash:Left" << -1 << -1 << "Dash:Left"
            << "Macro:Dash:Left";
        QTest::newRow("damaged file, nothing to pick")
            << QByteArray("\x00\xff[Macro\n=\n", 10) << "Click" << -1 << -1 << ""
            << "before";
    }
    void macroCommand()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, caption);
        QFETCH(int, pickRow);
        QFETCH(int, mode);
        QFETCH(QString, shownPreset);
        QFETCH(QString, result);
        MemoryFileSystem fs;
        fs.CreateDirectories("/data");
        const std::string path = "/data/record.ini";
        QVERIFY(fs.WriteFileAtomic(path, file.toStdString()));
        PrivateProfile ini(fs);
        const LanguageTable table("EN");
        SkinImages skins;
        SettingsRecord record{};
        ApplyFactoryDefaults(record);
        // Slot 1 is "Dash:Left" in the file above, so the record agrees with the caption of the
        // second row.
        record.buttonMacroIndex[2] = 1;
        record.buttonMacroMode[2] = 2;
        // The menu gets a function that reads the names from the file, not a finished list. It
        // captures ini and path by reference, so both have to outlive the menu.
        ButtonFunctionMenu menu({nullptr, table, skins, {}, [&] {
                                     return MacroFile(ini, path).ReadNames(kMacroSlotCount);
                                 }});
        QString seenPreset;
        // Values the dialog is not expected to give, so a timer that never ran shows up in the
        // checks below.
        int seenSlot = -9, seenMode = -9;
        // RunCommand blocks in the modal dialog until it is closed, so the clicks have to be
        // queued beforehand. The timer fires inside the dialog's own event loop and finds it as
        // the active modal widget.
        QTimer::singleShot(50, [&] {
            auto* d = qobject_cast<CMacroDialog*>(QApplication::activeModalWidget());
            QVERIFY(d);
            seenPreset = d->NameField()->text();
            seenSlot = d->Slot();
            seenMode = d->RunMode();
            if (pickRow >= 0)
                PickRow(*d, pickRow);
            if (mode >= 0)
                Click(d, CMacroDialog::ModeRect(mode).center());
            Click(d, CMacroDialog::OkRect().center());
        });
        // The text goes in as the button's caption and comes out as the new one. "before" marks a
        // caption that must be left alone when nothing is assigned.
        std::string text = caption == "Click" ? "before" : caption.toStdString();
        // True means that a macro was assigned, even if it is the same one: the second row
        // confirms its preset and gets its old caption back.
        QVERIFY(menu.RunCommand(2012, 2, record, text) == (result != "before"));
        QCOMPARE(QString::fromStdString(text), result);
        QCOMPARE(seenPreset, shownPreset);
        if (!shownPreset.isEmpty()) {
            QCOMPARE(seenSlot, 1);
            QCOMPARE(seenMode, 2);
        }
        if (pickRow >= 0) {
            QCOMPARE(record.buttonType[2], 11);
            // The row picked in the list is stored as the macro index: "Jump" in row 2 gives 2.
            QCOMPARE(record.buttonMacroIndex[2], pickRow);
            QCOMPARE(record.buttonMacroMode[2], mode);
        }
    }
};

QTEST_MAIN(CMacroDialogTest)
#include "CMacroDialogTest.moc"
