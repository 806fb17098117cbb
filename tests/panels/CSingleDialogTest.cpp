// The key-capture dialog: keys captured from its own window (keypad Enter, modifiers, repeats,
// the dialog's own keystrokes swallowed), its texts, its buttons, a missing skin, and the
// keyboard-key command that runs it.
#include <X11/keysym.h>

#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include "ButtonMenuSupport.h"
#include "macro/KeyTables.h"
#include "panels/CSingleDialog.h"
#include "profile/LanguageTable.h"

using namespace brevak;
using brevak::test::MenuFixture;
using brevak::test::OnNextDialog;
using brevak::test::SendKey;

namespace {

// The position is in w's own coordinates, and the event goes to w itself.
void Click(QWidget* w, QPoint at)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, at);
}

// Points inside the painted Ok, Cancel and close areas, in dialog coordinates. They are fixed
// pixels, so moving a button in the layout means changing them here.
const QPoint kOk(123, 132), kCancel(197, 132), kClose(303, 15);

}  // namespace

// Qt Test runs a slot once for each row of its _data slot. The dialogs, skins and fixtures are
// locals of the slots, so no row sees the state that another one left.
class CSingleDialogTest : public QObject {
    Q_OBJECT
private slots:
    // The keysym and the Qt key are separate columns because the Qt key can be too coarse:
    // Qt::Key_Alt stands for both Alt keys, and just XK_Alt_R tells that "Right Alt" is meant.
    void capturesKeys_data()
    {
        QTest::addColumn<quint32>("keysym");
        QTest::addColumn<int>("qtKey");
        QTest::addColumn<QString>("name");
        QTest::newRow("letter") << quint32(XK_q) << int(Qt::Key_Q) << "Q";
        QTest::newRow("enter") << quint32(XK_Return) << int(Qt::Key_Return) << "Enter";
        QTest::newRow("keypad enter") << quint32(XK_KP_Enter) << int(Qt::Key_Enter) << "Num Enter";
        QTest::newRow("escape") << quint32(XK_Escape) << int(Qt::Key_Escape) << "Esc";
        QTest::newRow("tab") << quint32(XK_Tab) << int(Qt::Key_Tab) << "Tab";
        QTest::newRow("space") << quint32(XK_space) << int(Qt::Key_Space) << "Space";
        QTest::newRow("right alt") << quint32(XK_Alt_R) << int(Qt::Key_Alt) << "Right Alt";
        QTest::newRow("super") << quint32(XK_Super_L) << int(Qt::Key_Super_L) << "Left Windows";
        QTest::newRow("f1") << quint32(XK_F1) << int(Qt::Key_F1) << "F1";
    }
    // Press and release both name the key; the dialog's own keys (Escape, Enter, Tab, Space)
    // neither close it nor move the focus.
    void capturesKeys()
    {
        QFETCH(quint32, keysym);
        QFETCH(int, qtKey);
        QFETCH(QString, name);
        SkinImages skins;
        CSingleDialog dialog(skins, "EN");
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        SendKey(&dialog, keysym, qtKey, false);
        QCOMPARE(dialog.KeyName(), name);
        QCOMPARE(dialog.KeyNameField()->text(), name);
        // A different name is planted first; otherwise the check after the release would pass on
        // the name left by the press.
        dialog.SetKeyName("A");
        SendKey(&dialog, keysym, qtKey, true);
        QCOMPARE(dialog.KeyName(), name);
        QVERIFY(dialog.isVisible());
        // 0 is also QDialog::Rejected, so the result alone cannot show that Escape did not close
        // the dialog. The visibility check before it does that.
        QCOMPARE(dialog.result(), 0);
    }

    // The mouse sends one key: a combination keeps its key, says what was left out and points
    // to a macro; letting go of the modifiers afterwards does not replace the key.
    void aCombinationSaysTheMouseTakesOneKey_data()
    {
        QTest::addColumn<QString>("language");
        // The note is built per language, so the same key sequence runs once for each code.
        for (const char* code : {"EN", "DE", "CHS", "CHT"}) QTest::newRow(code) << code;
    }
    void aCombinationSaysTheMouseTakesOneKey()
    {
        QFETCH(QString, language);
        SkinImages skins;
        CSingleDialog dialog(skins, language.toStdString());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const Qt::KeyboardModifiers held = Qt::ControlModifier | Qt::ShiftModifier;
        SendKey(&dialog, XK_Control_L, Qt::Key_Control, false, false, Qt::ControlModifier);
        QCOMPARE(dialog.NoteText(), QString());  // a modifier alone is a key like any other
        SendKey(&dialog, XK_Shift_L, Qt::Key_Shift, false, false, held);
        // K arrives with both modifiers held: the name must be plain "K", while the note lists
        // "Ctrl+Shift" as the part left out.
        SendKey(&dialog, XK_k, Qt::Key_K, false, false, held);
        QCOMPARE(dialog.KeyName(), QString("K"));
        QVERIFY(dialog.NoteText().contains("Ctrl+Shift"));
        QVERIFY(dialog.NoteText().contains("K"));
        // The expected word comes from the language table, compared without regard to case. A
        // fixed Chinese word is accepted as well, one for CHT and another for the other codes. On
        // failure the whole note is printed.
        const QString macroWord = QString::fromStdString(
            LanguageTable(language.toStdString()).Text(TextId::TextMacroWord));
        QVERIFY2(dialog.NoteText().contains(macroWord, Qt::CaseInsensitive) ||
                     dialog.NoteText().contains(language == "CHT" ? "巨集" : "宏"),
                 qPrintable(dialog.NoteText()));
        // Released in the reverse order of pressing, with the modifier flags shrinking step by
        // step. A lone release does name its key, as the "right alt" row of capturesKeys shows, so
        // the two modifier releases here must be recognised as the tail of a combination, or "K"
        // would turn into a Ctrl or Shift name.
        SendKey(&dialog, XK_k, Qt::Key_K, true, false, held);
        SendKey(&dialog, XK_Shift_L, Qt::Key_Shift, true, false, Qt::ControlModifier);
        SendKey(&dialog, XK_Control_L, Qt::Key_Control, true, false, Qt::NoModifier);
        QCOMPARE(dialog.KeyName(), QString("K"));
        // Optional: with the variable set, a picture of the note is written for each language, for
        // checking by eye. Unset or empty, the step is skipped.
        if (const QByteArray dir = qgetenv("BREVAK_SHOT_DIR"); !dir.isEmpty())
            dialog.grab().save(QString::fromLocal8Bit(dir) + "/key-capture-combination-" +
                               language + ".png");
        SendKey(&dialog, XK_k, Qt::Key_K, false);  // alone: no note
        QCOMPARE(dialog.NoteText(), QString());
    }

    // The dialog is not shown here: SendKey hands the event straight to it, so neither exposure
    // nor focus is needed.
    void autoRepeatAndUnknownKeys()
    {
        SkinImages skins;
        CSingleDialog dialog(skins, "EN");
        SendKey(&dialog, XK_b, Qt::Key_B, false);
        SendKey(&dialog, XK_b, Qt::Key_B, false, true);  // a held key repeats its press
        QCOMPARE(dialog.KeyName(), QString("B"));
        // X is a marker that no event here produces. If it survives the repeated release, that
        // event was ignored.
        dialog.SetKeyName("X");
        SendKey(&dialog, XK_b, Qt::Key_B, true, true);  // repeat releases are not keys
        QCOMPARE(dialog.KeyName(), QString("X"));
        // An unnamed key empties the field instead of leaving the X from before, so the dialog
        // does not show a key that was not the last one pressed.
        SendKey(&dialog, 0x1008FF12 /* XF86AudioMute */, Qt::Key_VolumeMute, false);
        QCOMPARE(dialog.KeyName(), QString());  // the tables have no name for it
    }

    // The "other" row uses a code without texts of its own and expects the English words and font.
    // The two Chinese rows expect 13 pixels where the others have 14.
    void textsByLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("ok");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixels");
        QTest::newRow("EN") << "EN"
                            << "Ok"
                            << "Please assign a key"
                            << "Arial" << 14;
        QTest::newRow("DE") << "DE"
                            << "OK"
                            << "Bitte wählen Sie eine Taste aus."
                            << "Arial" << 14;
        QTest::newRow("CHS") << "CHS"
                             << "确定"
                             << "请输入一个按键"
                             << "宋体" << 13;
        QTest::newRow("CHT") << "CHT"
                             << "確定"
                             << "請指派一個鍵盤按鍵"
                             << "黑体" << 13;
        QTest::newRow("other") << "FR"
                               << "Ok"
                               << "Please assign a key"
                               << "Arial" << 14;
    }
    void textsByLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, ok);
        QFETCH(QString, prompt);
        QFETCH(QString, family);
        QFETCH(int, pixels);
        SkinImages skins;
        CSingleDialog dialog(skins, language.toStdString());
        QCOMPARE(dialog.PromptText(), prompt);
        QCOMPARE(dialog.AreaAt(0).text, ok);
        // QFont::family() gives the requested family, not the one the system substitutes, so the
        // check holds on a machine without these fonts.
        QCOMPARE(dialog.KeyNameField()->font().family(), family);
        QCOMPARE(dialog.KeyNameField()->font().pixelSize(), pixels);
        QCOMPARE(dialog.KeyNameField()->property("controlId").toInt(), CSingleDialog::kKeyNameId);
        // The dialog takes its size from its background picture; compare the fixed fallback in
        // missingSkinIsReportedAndKeysStillWork.
        QCOMPARE(dialog.size(), skins.MeasureImage(u"skins/single-key.png"));
    }

    // Cancel and the close area end the dialog with the same result, so a caller cannot tell them
    // apart.
    void buttonsEndTheDialog_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("result");
        QTest::newRow("ok") << kOk << int(QDialog::Accepted);
        QTest::newRow("cancel") << kCancel << int(QDialog::Rejected);
        QTest::newRow("close") << kClose << int(QDialog::Rejected);
    }
    void buttonsEndTheDialog()
    {
        QFETCH(QPoint, at);
        QFETCH(int, result);
        SkinImages skins;
        CSingleDialog dialog(skins, "EN");
        // Armed before exec(), which does not return until the dialog ends; the callback runs
        // inside the dialog's own event loop.
        OnNextDialog([at](QWidget* d) {
            // The pointer is moved first so that the hover state is set. An index of 0 or more
            // means that the point lies on a clickable area.
            QTest::mouseMove(d, at);
            QCOMPARE(static_cast<CSingleDialog*>(d)->HoverArea() >= 0, true);
            Click(d, at);
        });
        QCOMPARE(dialog.exec(), result);
    }

    void missingSkinIsReportedAndKeysStillWork()
    {
        QTemporaryDir empty;
        // An empty directory as the skin root makes the background picture impossible to load. The
        // directory object has to outlive the dialog's use of it.
        SkinImages skins(empty.path());
        QStringList messages;
        CSingleDialog dialog(skins, "EN", nullptr,
                             [&](QWidget*, const QString& text, const QString& caption) {
                                 messages << caption + "|" + text;
                             });
        // Checked straight after construction, so the report must come from the constructor, and
        // just once. Entries are caption first, then text: the long sentence is the caption and
        // "error" the text.
        QCOMPARE(messages, QStringList{"Single Key Dialog Load background image failed!!!|error"});
        QCOMPARE(dialog.size(), QSize(320, 160));
        SendKey(&dialog, XK_KP_Enter, Qt::Key_Enter, false);
        QCOMPARE(dialog.KeyName(), QString("Num Enter"));
    }

    // The keyboard-key command: preset from the record, result into record and caption.
    void keyCommand_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("storedKey");
        QTest::addColumn<QString>("preset");
        QTest::addColumn<quint32>("keysym");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("usage");
        QTest::addColumn<QString>("caption");
        QTest::newRow("keypad enter") << "EN" << 0 << "" << quint32(XK_KP_Enter) << true << 0x58
                                      << "Assign Keyboard Key-Num Enter";
        QTest::newRow("German keeps its plus") << "DE" << 0x04 << "A" << quint32(XK_x) << true
                                               << 0x1B << "Keyboard-Taste zuweisen +-X";
        QTest::newRow("menu key has no usage")
            << "EN" << 0 << "" << quint32(XK_Menu) << true << 0 << "Assign Keyboard Key-App";
        QTest::newRow("cancel") << "EN" << 0x1D << "Z" << quint32(XK_x) << false << -1 << "";
        QTest::newRow("ok without a key") << "EN" << 0 << "" << quint32(0) << true << -1 << "";
    }
    void keyCommand()
    {
        QFETCH(QString, language);
        QFETCH(int, storedKey);
        QFETCH(QString, preset);
        QFETCH(quint32, keysym);
        QFETCH(bool, ok);
        QFETCH(int, usage);
        QFETCH(QString, caption);
        MenuFixture f(language.toStdString());
        f.record.buttonKey[4] = static_cast<uint8_t>(storedKey);
        // A copy of the whole record, so that the cancel path can be compared byte for byte and a
        // change to another button would show too.
        const SettingsRecord before = f.record;
        QString shownPreset;
        OnNextDialog([&](QWidget* d) {
            auto* dialog = static_cast<CSingleDialog*>(d);
            // Read before a key is sent, because the key would overwrite the preset.
            shownPreset = dialog->KeyName();
            if (keysym)
                SendKey(dialog, keysym, 0, false);
            Click(dialog, ok ? kOk : kCancel);
        });
        const std::string result = f.Pick(4, 2011);
        QCOMPARE(shownPreset, preset);
        QCOMPARE(f.menuEvents, QStringList{"closed"});  // the menu was gone before the dialog
        // "before" is the caption that Pick passes in by default, so getting it back means the
        // command left it alone. The record must be unchanged as well.
        if (usage < 0) {
            QCOMPARE(result, std::string("before"));
            QVERIFY(std::memcmp(&before, &f.record, sizeof before) == 0);
            return;
        }
        QCOMPARE(QString::fromStdString(result), caption);
        // Type and key are stored as a pair: the type says how the button's key value is to be
        // read.
        QCOMPARE(f.record.buttonType[4], 10);
        QCOMPARE(f.record.buttonKey[4], usage);
    }
};

// Q_OBJECT is used in a source file, so the generated moc code has to be included after the class.
QTEST_MAIN(CSingleDialogTest)
#include "CSingleDialogTest.moc"
