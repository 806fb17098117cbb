// The macro manager window: what clicks, menu commands, the in-place editors and recorded keys
// do to the lists and to "record.ini", and what leaving with OK hands to the record.
#include <X11/keysym.h>

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>
#include <map>

#include "macro/ui/MacroKeyCapture.h"
#include "macro/ui/MacroManagerLayout.h"
#include "skin/CBitmapBtn.h"
#include "skin/CSkinScrollBar.h"
#include "skin/WindowDrag.h"
#include "tests/macroui/MacroManagerSupport.h"

namespace brevak {

using namespace macro_layout;
using test::Items;
using test::ManagerFixture;
using test::Names;
using test::Texts;

namespace {

// Makes items read from the file comparable with the texts of a list widget.
QStringList Q(const Items& items)
{
    QStringList list;
    for (const std::string& item : items) list << QString::fromStdString(item);
    return list;
}

// One key as the window system reports it. The Qt code alone isn't enough, since left and right
// Shift share Qt::Key_Shift and differ in the keysym.
struct KeyDef {
    int qtKey;
    quint32 keysym;
    quint32 scanCode;
};

const std::map<QString, KeyDef> kKeys = {
    {"a", {Qt::Key_A, XK_a, 38}},
    {"b", {Qt::Key_B, XK_b, 56}},
    {"enter", {Qt::Key_Return, XK_Return, 36}},
    {"kpenter", {Qt::Key_Enter, XK_KP_Enter, 104}},
    {"rshift", {Qt::Key_Shift, XK_Shift_R, 62}},
    {"esc", {Qt::Key_Escape, XK_Escape, 9}},
    {"down", {Qt::Key_Down, XK_Down, 116}},
};

// "+a" presses A, "-a" releases it, "+a*" is an auto-repeat press, "@120" lets 120 ms pass.
void Play(ManagerFixture& f, const QString& script)
{
    // Tokens are separated by blanks and played in order. A key name missing from kKeys makes at()
    // throw instead of being skipped.
    for (const QString& token : script.split(' ', Qt::SkipEmptyParts)) {
        if (token.startsWith('@')) {
            // Moves the fixture's own clock, so no real time passes and recorded delays come out
            // exact.
            f.nowMs += token.mid(1).toInt();
            continue;
        }
        const bool repeat = token.endsWith('*');
        // Cuts off the sign in front and the star behind: "+a*" has 3 characters, so 3 - 1 - 1 = 1
        // is left, "a". For "-kpenter" it is 8 - 1 = 7.
        const KeyDef key = kKeys.at(token.mid(1, token.size() - 1 - (repeat ? 1 : 0)));
        f.Key(token.startsWith('+'), key.qtKey, key.keysym, key.scanCode, repeat);
    }
}

}  // namespace

class MacroManagerDialogTest : public QObject {
    Q_OBJECT
private slots:
    // A new fixture for every test and every data row, so files, messages and answers start
    // afresh.
    void init() { f = std::make_unique<ManagerFixture>(); }
    void cleanup() { f.reset(); }

    void newRenameAndDelete()
    {
        QVERIFY(f->Open());
        f->ClickAt(kNew);
        f->ClickAt(kNew);
        // A new macro is in the file as soon as it is created, without waiting for OK.
        QCOMPARE(f->FileNames(), (Names{"Macro_1", "Macro_2"}));
        QCOMPARE(Texts(f->dialog->NameList()), QStringList({"Macro_1", "Macro_2"}));
        QCOMPARE(f->dialog->NameList()->currentRow(), 1);

        f->DoubleClick(f->dialog->NameList(), 0);
        CLBEditorWnd* editor = f->dialog->OpenEditor();
        QVERIFY(editor);
        QTest::keyClicks(editor, "Fast Run");  // a blank is text in a name
        QTest::keyClick(editor, Qt::Key_Tab);
        // The rename reaches the file only after the editor has reported its end through the event
        // loop, so the check waits.
        QTRY_COMPARE(f->FileNames(), (Names{"Fast Run", "Macro_2"}));
        // The macro's section moves along with its name: the loop count is found under "Fast Run"
        // and the old section is gone.
        QCOMPARE(f->FileValue("Fast Run", "MacroLoopTimes"), std::string("1"));
        QVERIFY(!MacroFile(f->ini, ManagerFixture::kPath).HasMacroSection("Macro_1"));

        // Another macro's name, in other letters: refused, and the section written back.
        f->DoubleClick(f->dialog->NameList(), 1);
        editor = f->dialog->OpenEditor();
        QVERIFY(editor);
        QTest::keyClicks(editor, "FAST RUN");
        QTest::keyClick(editor, Qt::Key_Tab);
        QTRY_VERIFY(!f->dialog->OpenEditor());
        QCOMPARE(f->FileNames(), (Names{"Fast Run", "Macro_2"}));
        QCOMPARE(f->FileValue("Macro_2", "MacroLoopTimes"), std::string("1"));
        // Only the accepted rename is remembered. A refused one would make captions follow a name
        // that was never given.
        QCOMPARE(f->dialog->Model().Renames().size(), std::size_t(1));

        f->Click(f->dialog->NameList(), 0);
        // Delete asks first, naming the macro; Cancel keeps it.
        f->askAnswer = false;
        f->ClickAt(kDelete);
        QCOMPARE(f->questions.size(), 1);
        QVERIFY2(f->questions[0].contains("\"Fast Run\""), qPrintable(f->questions[0]));
        QCOMPARE(f->FileNames(), (Names{"Fast Run", "Macro_2"}));
        f->askAnswer = true;
        f->ClickAt(kDelete);
        QCOMPARE(f->FileNames(), (Names{"Macro_2"}));
        QVERIFY(!MacroFile(f->ini, ManagerFixture::kPath).HasMacroSection("Fast Run"));
        QCOMPARE(Texts(f->dialog->NameList()), QStringList({"Macro_2"}));
        // Neither the refused rename nor the cancelled delete brings up a message.
        QVERIFY(f->messages.isEmpty());
    }

    void deleteRefusedWhileAnyProfileUsesTheMacro_data()
    {
        QTest::addColumn<QString>("windowCaption");
        QTest::addColumn<QString>("storedCaption");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("a button of this window") << "Macro:Slow"
                                                 << "" << false;
        QTest::newRow("a button of another profile, in German") << ""
                                                                << "Makro:Slow" << false;
        // The whole name has to match: "Slower" begins with "Slow" but doesn't keep Slow from
        // being deleted.
        QTest::newRow("another macro's name") << "Macro:Slower"
                                              << "Macro:Fast" << true;
    }
    void deleteRefusedWhileAnyProfileUsesTheMacro()
    {
        QFETCH(QString, windowCaption);
        QFETCH(QString, storedCaption);
        QFETCH(bool, deleted);
        f->SetMacros({"Fast", "Slow", "Spare"});
        QVERIFY(f->Open());
        // Two sources are asked, the captions of this window and the stored ones. One button in
        // either is enough to refuse the delete.
        f->dialog->SetButtonCaptions({"Click", windowCaption.toStdString(), "", "", "", "", ""});
        f->dialog->SetStoredCaptions({storedCaption.toStdString()});
        f->Click(f->dialog->NameList(), 1);
        f->ClickAt(kDelete);
        const Names left = deleted ? Names{"Fast", "Spare"} : Names{"Fast", "Slow", "Spare"};
        // A refusal must leave the list of names and the macro's section alone, since a name
        // without its section would be a macro without content.
        QCOMPARE(f->FileNames(), left);
        QCOMPARE(MacroFile(f->ini, ManagerFixture::kPath).HasMacroSection("Slow"), !deleted);
        QCOMPARE(f->messages.size(), deleted ? 0 : 1);
        if (!deleted)
            QVERIFY(f->messages[0].contains("cannot be deleted"));
    }

    void twelveMacrosAtMost_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("message");
        QTest::newRow("EN") << "EN"
                            << "ATTENTION!|Up to 12 Macros Possible.";
        QTest::newRow("DE") << "DE"
                            << "ACHTUNG!|Maximal 12 Makros möglich.";
        QTest::newRow("CHT") << "CHT"
                             << "注意！|支援最多12 組巨集";
    }
    // With 12 names the list is full, so the click on New gives one message in the window's
    // language and leaves the file as it was.
    void twelveMacrosAtMost()
    {
        QFETCH(QString, language);
        QFETCH(QString, message);
        Names twelve;
        for (int i = 1; i <= 12; ++i) twelve.push_back("M" + std::to_string(i));
        f->SetMacros(twelve);
        QVERIFY(f->Open(language.toLatin1().constData()));
        f->ClickAt(kNew);
        QCOMPARE(f->messages, QStringList{message});
        QCOMPARE(f->FileNames(), twelve);
    }

    void contextMenuInsertions_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("command");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("selectedAfter");
        const QStringList pair{"A   Dn", "A   Up"};
        const QStringList withDelay{"A   Dn", "30 ms", "A   Up"};
        // An empty list needs no selected place to insert at, and nothing is selected afterwards
        // either.
        QTest::newRow("a click into an empty list")
            << QStringList() << -1 << kMenuInsertLeft
            << QStringList{"L-Button   Dn", "L-Button   Up"} << -1;
        // Once the list has items, an insertion needs a selected one. Without it the command does
        // nothing.
        QTest::newRow("items but no selection") << pair << -1 << kMenuInsertMiddle << pair << -1;
        // The click goes in behind the selected delay: the new press is in row 2, the release in
        // row 3, and the selection lands on the press.
        QTest::newRow("a click after a delay")
            << withDelay << 1 << kMenuInsertRight
            << QStringList{"A   Dn", "30 ms", "R-Button   Dn", "R-Button   Up", "A   Up"} << 2;
        // After an event the pair takes rows 1 and 2 and the selection lands on the release. Both
        // cases end at row 2, but on different halves of the click.
        QTest::newRow("a click after an event")
            << pair << 0 << kMenuInsertMiddle
            << QStringList{"A   Dn", "M-Button   Dn", "M-Button   Up", "A   Up"} << 2;
        // A delay goes in front of the selected item, unlike a click. "A   Up" moves from row 1 to
        // 2 and stays selected.
        QTest::newRow("a delay before the selected event")
            << pair << 1 << kMenuInsertDelay << QStringList{"A   Dn", "50 ms", "A   Up"} << 2;
        QTest::newRow("no delay before the first item")
            << pair << 0 << kMenuInsertDelay << pair << 0;
        // The item before row 2 is "30 ms", so another delay there would make two in a row.
        QTest::newRow("no delay next to a delay")
            << withDelay << 2 << kMenuInsertDelay << withDelay << 2;
        QTest::newRow("delete the selected item") << withDelay << 1 << kMenuDelete << pair << -1;
    }
    void contextMenuInsertions()
    {
        QFETCH(QStringList, items);
        QFETCH(int, selected);
        QFETCH(int, command);
        QFETCH(QStringList, after);
        QFETCH(int, selectedAfter);
        Items fileItems;
        for (const QString& item : items) fileItems.push_back(item.toStdString());
        f->SetMacros({"Fast"}, fileItems);
        QVERIFY(f->Open());
        if (selected >= 0)
            f->Click(f->dialog->EventList(), selected);
        // The choice is set first, because the menu's answer is taken while the right click is
        // being handled.
        f->menuChoice = command;
        f->RightClick(f->dialog->EventList());
        QCOMPARE(f->menusShown, 1);
        QCOMPARE(Texts(f->dialog->EventList()), after);
        // Each insertion is written at once, so the list and the file must agree without OK.
        QCOMPARE(Q(f->FileItems("Fast")), after);
        QCOMPARE(f->dialog->EventList()->currentRow(), selectedAfter);
    }

    // The first click on a delay selects it and the second, on the item already selected, opens
    // the editor. Events stay closed however often they are clicked.
    void aDelayClickedTwiceIsEditedInPlace()
    {
        f->SetMacros({"Fast"}, {"A   Dn", "300 ms", "A   Up"});
        QVERIFY(f->Open());
        f->Click(f->dialog->EventList(), 0);
        f->Click(f->dialog->EventList(), 0);
        QVERIFY(!f->dialog->OpenEditor());  // events are not edited
        f->Click(f->dialog->EventList(), 1);
        QVERIFY(!f->dialog->OpenEditor());
        f->Click(f->dialog->EventList(), 1);
        CLBEditorWnd* editor = f->dialog->OpenEditor();
        QVERIFY(editor);
        QCOMPARE(editor->text(), QString("300 ms"));
        editor->clear();
        // The "x" is dropped as it isn't a digit, and 70000 is then capped at 65535.
        QTest::keyClicks(editor, "70000x");
        QTest::keyClick(editor, Qt::Key_Tab);
        QTRY_COMPARE(f->FileItems("Fast"), (Items{"A   Dn", "65535 ms", "A   Up"}));
        QCOMPARE(Texts(f->dialog->EventList())[1], QString("65535 ms"));
    }

    // The count runs from 1 to 65535. What lies outside falls back to 1 and is not capped: 70000
    // gives 1 here, while as a delay it gives 65535.
    void loopCountRules_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a count") << "250"
                                 << "250";
        QTest::newRow("the largest") << "65535"
                                     << "65535";
        QTest::newRow("zero") << "0"
                              << "1";
        QTest::newRow("too large") << "70000"
                                   << "1";
        QTest::newRow("emptied") << ""
                                 << "1";
    }
    void loopCountRules()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        f->SetMacros({"Fast"});
        QVERIFY(f->Open());
        QLineEdit* field = f->dialog->LoopField();
        QVERIFY(!field->isEnabled());
        f->ClickAt(kLoopCheck);
        QVERIFY(field->isEnabled());
        QVERIFY(f->dialog->Model().LoopCheck());
        field->setFocus();
        field->selectAll();
        // An emptied field shows "1" at once, so a count is typed over a selection.
        if (typed.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            QTest::keyClicks(field, typed);
        QCOMPARE(field->text(), shown);
        // Checked with the field still focused: the count is written while it is typed, not when
        // the field is left.
        QCOMPARE(QString::fromStdString(f->FileValue("Fast", "MacroLoopTimes")), shown);
        f->ClickAt(kLoopCheck);
        QVERIFY(!field->isEnabled());
    }

    void untickedLoopsRunOnceAndTheFieldKeepsTheCount()
    {
        f->SetMacros({"Fast"});
        QVERIFY(f->Open());
        QLineEdit* field = f->dialog->LoopField();
        f->ClickAt(kLoopCheck);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, "5");
        QCOMPARE(f->FileValue("Fast", "MacroLoopTimes"), std::string("5"));
        // Unticking writes "1" to the file but leaves the 5 in the field, so the field and the
        // file differ on purpose from here on.
        f->ClickAt(kLoopCheck);  // unticked: the mouse runs it once
        QVERIFY(!field->isEnabled());
        QCOMPARE(field->text(), QString("5"));
        QCOMPARE(f->FileValue("Fast", "MacroLoopTimes"), std::string("1"));
        f->ClickAt(kOk);
        SettingsRecord record{};
        f->dialog->Buffers().CopyToRecord(record);
        // The first two bytes of a slot are the loop count, high byte first, so running once is 0
        // and 1.
        QCOMPARE(record.macroSlot[0][0], uint8_t(0));
        QCOMPARE(record.macroSlot[0][1], uint8_t(1));
        // Ticked again, the kept count is what runs.
        QVERIFY(f->Open());
        QVERIFY(!f->dialog->Model().LoopCheck());
        // Fetched again, because the earlier pointer was taken before the window was opened a
        // second time.
        field = f->dialog->LoopField();
        f->ClickAt(kLoopCheck);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, "7");
        // Unticked and ticked again without typing: the file goes to "1" and back to the 7 kept in
        // the field.
        f->ClickAt(kLoopCheck);
        f->ClickAt(kLoopCheck);
        QCOMPARE(f->FileValue("Fast", "MacroLoopTimes"), std::string("7"));
    }

    // A press that opened a message box, and a press released at once, leave the window where
    // it is: only a press held and moved drags it.
    void theWindowMovesOnlyWhileDragged()
    {
        f->SetMacros({"Slow"});
        QVERIFY(f->Open());
        f->dialog->SetButtonCaptions({"Click", "Macro:Slow", "", "", "", "", ""});
        // Replaces the fixture's message handling with a real modal box, which runs an event loop
        // of its own in the middle of the mouse press.
        f->dialog->SetMessageFn([](QWidget* owner, const QString& text, const QString& caption) {
            QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Ok, owner);
            // Queued before exec(), which doesn't return until the box is closed. With the box as
            // context, the timer can't fire once the box is gone.
            QTimer::singleShot(50, &box, [&box] {
                QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton);
            });
            box.exec();
        });
        CMacroProgramDialog* d = f->dialog.get();
        const QPoint start = d->pos();
        // Slow is in use, so this press opens the box and returns only after it has been closed.
        // The drag must not be armed then, or the next move would take the window along.
        QTest::mousePress(d, Qt::LeftButton, {}, kDelete.center());  // "in use" box
        QVERIFY(!d->Drag().Armed());
        QTest::mouseMove(d, kDelete.center() + QPoint(60, 40));
        QCOMPARE(d->pos(), start);
        QTest::mouseRelease(d, Qt::LeftButton, {}, kDelete.center() + QPoint(60, 40));

        const QPoint background = kTitle.center();
        // A whole click on the background: the press may arm the drag, but the release has to end
        // it.
        QTest::mouseClick(d, Qt::LeftButton, {}, background);
        QVERIFY(!d->Drag().Armed());
        QTest::mouseMove(d, background + QPoint(80, 30));
        QCOMPARE(d->pos(), start);

        QTest::mousePress(d, Qt::LeftButton, {}, background);
        QVERIFY(d->Drag().Armed());
        // Built by hand so that the event reports the left button as held and carries a global
        // position.
        QMouseEvent move(QEvent::MouseMove, QPointF(background + QPoint(40, 20)),
                         QPointF(d->mapToGlobal(background + QPoint(40, 20))), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(d, &move);
        // The window moves by just the way the pointer went from the point of the press.
        QCOMPARE(d->pos(), start + QPoint(40, 20));
        QTest::mouseRelease(d, Qt::LeftButton, {}, background);
        QVERIFY(!d->Drag().Armed());
    }

    // The in-place editor covers its item, and the record button holds its caption.
    void editorCoversItsItemAndTheRecordCaptionFits_data()
    {
        QTest::addColumn<QString>("language");
        for (const char* code : {"EN", "DE", "CHS", "CHT"}) QTest::newRow(code) << code;
    }
    // The check of the editor works on a picture of the viewport, since an opaque palette alone
    // doesn't prove that the item below is hidden.
    void editorCoversItsItemAndTheRecordCaptionFits()
    {
        QFETCH(QString, language);
        f->SetMacros({"Fast", "Slow"});
        QVERIFY(f->Open(language.toLatin1().constData()));
        f->DoubleClick(f->dialog->NameList(), 0);
        QLineEdit* editor = f->dialog->OpenEditor();
        QVERIFY(editor);
        QVERIFY(editor->autoFillBackground());
        QCOMPARE(editor->palette().color(QPalette::Base).alpha(), 255);
        // Emptied, the editor over the list shows nothing of the item below it.
        editor->clear();
        QWidget* viewport = f->dialog->NameList()->viewport();
        const QImage shot = viewport->grab().toImage();
        const QColor base = editor->palette().color(QPalette::Base);
        // Leaves out 8 pixels on the left and 3 on the other sides, so that the editor's edges
        // don't count as text showing through.
        const QRect inside = editor->geometry().adjusted(8, 3, -3, -3);
        // The picture is in device pixels and the geometry in logical ones. At a ratio of 2, x =
        // 10 is read from column 20.
        const qreal ratio = shot.devicePixelRatio();
        int baseCount = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                baseCount += shot.pixelColor(int(x * ratio), int(y * ratio)).rgb() == base.rgb();
        // More than nine tenths of the pixels must have exactly the base colour: for 100 by 10
        // pixels, at least 901 of 1000.
        QVERIFY2(baseCount * 10 > inside.width() * inside.height() * 9,
                 "the editor lets the item show through");
        QTest::keyClick(editor, Qt::Key_Tab);

        auto* caption = f->dialog->RecordButton()->findChild<QLabel*>("RecordCaption");
        QVERIFY(caption);
        const QFontMetrics metrics(caption->font());
        // Measures the text with the label's own font, alignment and wrapping, so that the result
        // is the space the text really takes.
        const QRect needed = metrics.boundingRect(
            caption->rect(),
            Qt::AlignLeft | Qt::AlignVCenter | (caption->wordWrap() ? Qt::TextWordWrap : 0),
            caption->text());
        QVERIFY2(caption->rect().contains(needed), qPrintable(caption->text()));
        // Sets a floor for the font, so a long translation can't be made to fit by shrinking it
        // until it is unreadable.
        QVERIFY2(caption->font().pixelSize() >= 10, qPrintable(caption->text()));
        if (language == "EN") {
            QVERIFY(!caption->wordWrap());
            QVERIFY(caption->font().pixelSize() >= 11);
        }
        // Pictures are saved only when the environment variable names a folder. Otherwise the test
        // writes none.
        if (const QByteArray dir = qgetenv("BREVAK_SHOT_DIR"); !dir.isEmpty())
            f->dialog->Compose().save(QString::fromLocal8Bit(dir) + "/macro-manager-record-" +
                                      language + ".png");
    }

    void recording_data()
    {
        QTest::addColumn<bool>("delays");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("items");
        // The clock still advances by 100, 50 and 10 ms, but with delays switched off none of it
        // appears among the items.
        QTest::newRow("two keys without delays")
            << false << "+a @100 -a @50 +b @10 -b"
            << QStringList{"A   Dn", "A   Up", "B   Dn", "B   Up"};
        // Each pause becomes an item between the two events around it. Nothing is recorded before
        // the first key, and a key still held at the end is left with its press alone.
        QTest::newRow("with delays")
            << true << "+a @100 -a @50 +b"
            << QStringList{"A   Dn", "100 ms", "A   Up", "50 ms", "B   Dn"};
        QTest::newRow("keypad Enter and Enter")
            << false << "+kpenter -kpenter +enter -enter"
            << QStringList{"Num Enter   Dn", "Num Enter   Up", "Enter   Dn", "Enter   Up"};
        // Auto-repeat can send releases as well as presses while a key is held. Both are dropped,
        // so only the first press and the real release remain.
        QTest::newRow("a held key is one press")
            << false << "+a +a* +a* -a* +a* -a" << QStringList{"A   Dn", "A   Up"};
        // A repeat is dropped only while its key was the last one pressed. After B has come in
        // between, the repeated A is recorded as a new press.
        QTest::newRow("a held key after another key")
            << false << "+a +b -b +a* -a"
            << QStringList{"A   Dn", "B   Dn", "B   Up", "A   Dn", "A   Up"};
        QTest::newRow("Escape and arrows are recorded, not obeyed")
            << false << "+esc -esc +down -down"
            << QStringList{"Esc   Dn", "Esc   Up", "Down   Dn", "Down   Up"};
    }
    void recording()
    {
        QFETCH(bool, delays);
        QFETCH(QString, keys);
        QFETCH(QStringList, items);
        f->SetMacros({"Fast", "Slow"});
        QVERIFY(f->Open());
        // Set before recording starts, as it decides whether the pauses in the script become
        // items.
        if (delays)
            f->ClickAt(kRecordDelayText);
        CBitmapBtn* record = f->dialog->RecordButton();
        QCOMPARE(f->dialog->RecordCaption(), QString("Start Recording"));
        QTest::mouseClick(record, Qt::LeftButton);
        QVERIFY(f->dialog->Model().Recording());
        QCOMPARE(f->dialog->RecordCaption(), QString("Stop Recording"));
        QVERIFY(record->IsToggledOn());
        // Starting a recording empties the list: the new keys replace the macro's old items and
        // are not added to them.
        QVERIFY(Texts(f->dialog->EventList()).isEmpty());

        Play(*f, keys);
        QCOMPARE(Texts(f->dialog->EventList()), items);
        // With Escape and Down among the keys, the window must still be open and the selected name
        // unchanged.
        QVERIFY(f->dialog->isVisible());
        QCOMPARE(f->dialog->NameList()->currentRow(), 0);

        QTest::mouseClick(record, Qt::LeftButton);
        QVERIFY(!f->dialog->Model().Recording());
        QCOMPARE(f->dialog->RecordCaption(), QString("Start Recording"));
        QVERIFY(!record->IsToggledOn());
        QCOMPARE(Q(f->FileItems("Fast")), items);
        QCOMPARE(f->FileValue("Fast", "DelayTimeSelStatus"), std::string(delays ? "1" : "0"));
        // Only the selected macro is recorded into. Slow still has the items the fixture gave it.
        QCOMPARE(f->FileItems("Slow"), (Items{"A   Dn", "A   Up"}));
    }

    // Another window becoming active ends the recording as the button would. If it went on, keys
    // meant for that window could be taken into the macro.
    void recordingStopsWhenTheWindowIsLeft()
    {
        f->SetMacros({"Fast"});
        QVERIFY(f->Open());
        QTest::mouseClick(f->dialog->RecordButton(), Qt::LeftButton);
        Play(*f, "+a -a");
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QTRY_VERIFY(!f->dialog->Model().Recording());
        // The model and the key capture each keep a recording state, and both have to stop.
        QVERIFY(!f->dialog->KeyCapture().Recording());
        QCOMPARE(f->dialog->RecordCaption(), QString("Start Recording"));
        // What was recorded up to then is kept and written, not thrown away.
        QCOMPARE(f->FileItems("Fast"), (Items{"A   Dn", "A   Up"}));
        // Keys that still reach the window are not recorded.
        f->dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f->dialog.get()));
        Play(*f, "+b -b");
        QCOMPARE(Texts(f->dialog->EventList()), QStringList({"A   Dn", "A   Up"}));
    }

    void enterAndEscapeNeitherCloseNorReachTheControls()
    {
        f->SetMacros({"Fast", "Slow"});
        QVERIFY(f->Open());
        f->Click(f->dialog->NameList(), 1);
        // Each key goes to the list and to the dialog itself, since a QDialog by default closes on
        // Escape and presses its default button on Enter.
        for (int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
            QTest::keyClick(f->dialog->NameList(), Qt::Key(key));
            QTest::keyClick(f->dialog.get(), Qt::Key(key));
        }
        QVERIFY(f->dialog->isVisible());
        f->DoubleClick(f->dialog->NameList(), 1);
        CLBEditorWnd* editor = f->dialog->OpenEditor();
        QVERIFY(editor);
        QTest::keyClicks(editor, "Other");
        QTest::keyClick(editor, Qt::Key_Escape);
        // On its own the editor ends on Escape and Return, as CLBEditorWndTest shows. Inside this
        // window both are kept from it, and Tab is what commits the edit.
        QTest::keyClick(editor, Qt::Key_Return);
        QVERIFY(editor->isVisible());
        QTest::keyClick(editor, Qt::Key_Tab);
        QTRY_COMPARE(f->FileNames(), (Names{"Fast", "Other"}));
        QVERIFY(f->dialog->isVisible());
    }

    void okHandsTheEncodedSlotsToTheRecord()
    {
        f->SetMacros({"Fast", "Slow"});
        MacroFile(f->ini, ManagerFixture::kPath)
            .WriteMacro({"Slow", false, "3", {"B   Dn", "80 ms", "B   Up"}});
        QVERIFY(f->Open());
        QSignalSpy finished(f->dialog.get(), &QDialog::finished);
        f->ClickAt(kOk);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished[0][0].toInt(), int(QDialog::Accepted));
        SettingsRecord record{};
        // Filled with a pattern first, so that a byte CopyToRecord leaves unwritten can't pass for
        // a zero.
        std::memset(record.macroSlot, 0xAA, sizeof record.macroSlot);
        f->dialog->Buffers().CopyToRecord(record);
        const std::vector<uint8_t> fast{0x00, 0x01, 0x32, 0x04, 0xFF, 0x04, 0x00, 0x32, 0x00};
        // The loop count 3 is in the first two bytes, and the delay of 80 ms appears as 0x00 0x50.
        // B has the code 0x05, one above the 0x04 of A.
        const std::vector<uint8_t> slow{0x00, 0x03, 0x32, 0x05, 0xFF, 0x05, 0x00, 0x50, 0x00};
        QCOMPARE(std::vector<uint8_t>(record.macroSlot[0], record.macroSlot[0] + 9), fast);
        QCOMPARE(std::vector<uint8_t>(record.macroSlot[1], record.macroSlot[1] + 9), slow);
        // Slots without a macro are cleared: this byte was 0xAA before the copy.
        QCOMPARE(record.macroSlot[2][0], uint8_t(0));
    }

    void aFailedWriteIsReportedAndTheListShowsTheFile()
    {
        f->SetMacros({"Fast"});
        QVERIFY(f->Open());
        // From here on writes fail with this text, which must reach the user together with the
        // file's path.
        f->fs.FailWrites("No space left on device");
        f->ClickAt(kNew);
        QCOMPARE(f->messages.size(), 1);
        QVERIFY(f->messages[0].contains("/data/record.ini"));
        QVERIFY(f->messages[0].contains("No space left on device"));
        // The list goes back to what the file holds. A name shown but not stored would be lost
        // without notice.
        QCOMPARE(Texts(f->dialog->NameList()), QStringList({"Fast"}));
        f->fs.FailWrites("");
        f->ClickAt(kNew);
        // The number follows the new macro's place in the list: it is the second, so it becomes
        // Macro_2 although Macro_1 is free.
        QCOMPARE(f->FileNames(), (Names{"Fast", "Macro_2"}));
    }

    void aDamagedFileShowsWhatCanBeRead()
    {
        // Both counts are far too large and one entry is missing in each list. Reading must not
        // trust the counts, nor stop at the gap.
        QVERIFY(f->fs.WriteFileAtomic(ManagerFixture::kPath,
                                      "[MacroName]\nMacroCount=99999\n0=Fast\ngarbage\n2=Late\n"
                                      "[Fast]\nItemCount=70000\nItem0=A   Dn\nItem2=A   Up\n"));
        QVERIFY(f->Open());
        // The missing entry 1 stays as an empty line, so Late keeps its index 2. Closing the gap
        // would move it to another slot. Nothing is shown after the last entry found.
        QCOMPARE(Texts(f->dialog->NameList()), QStringList({"Fast", "", "Late"}));
        QCOMPARE(Texts(f->dialog->EventList()), QStringList({"A   Dn", "", "A   Up"}));
        // Opening only reads: Late has no section in the file, and none is added for it.
        QVERIFY(!MacroFile(f->ini, ManagerFixture::kPath).HasMacroSection("Late"));
    }

    void showsTwelveMacrosAndALongListInEveryLanguage_data()
    {
        QTest::addColumn<QString>("language");
        for (const char* code : {"EN", "DE", "CHS", "CHT"}) QTest::newRow(code) << code;
    }
    void showsTwelveMacrosAndALongListInEveryLanguage()
    {
        QFETCH(QString, language);
        Names twelve;
        for (int i = 1; i <= 12; ++i) twelve.push_back("Macro_" + std::to_string(i));
        Items long_;
        // Thirty rounds of an event and a delay give 60 items, with delays from 20 to 49 ms,
        // enough to need the scroll bar.
        for (int i = 0; i < 30; ++i) {
            long_.push_back(i % 2 ? "Right Shift   Up" : "Right Shift   Dn");
            long_.push_back(std::to_string(20 + i) + " ms");
        }
        f->SetMacros(twelve, long_);
        QVERIFY(f->Open(language.toLatin1().constData()));
        QCOMPARE(f->dialog->NameList()->count(), 12);
        QCOMPARE(f->dialog->EventList()->count(), 60);
        // The cast fails if the list has a plain scroll bar instead of the skinned one.
        auto* bar = qobject_cast<CSkinScrollBar*>(f->dialog->EventList()->verticalScrollBar());
        QVERIFY(bar);
        QVERIFY(bar->isVisible());
        QVERIFY(bar->maximum() > 0);
        // The pointer goes to the title first, so that it really enters the OK button with the
        // next move.
        QTest::mouseMove(f->dialog.get(), kTitle.center());
        QTest::mouseMove(f->dialog.get(), kOk.center());
        QTRY_VERIFY(f->dialog->IsHovering(kOk));
        const QImage picture = f->dialog->Compose();
        // The window has one fixed size, so longer translations have to fit into it and can't
        // widen it.
        QCOMPARE(picture.size(), QSize(490, 432));
        if (const QByteArray dir = qgetenv("BREVAK_SHOT_DIR"); !dir.isEmpty())
            picture.save(QString::fromLocal8Bit(dir) + "/macro-manager-" + language + ".png");
    }

private:
    std::unique_ptr<ManagerFixture> f;
};

}  // namespace brevak

QTEST_MAIN(brevak::MacroManagerDialogTest)
#include "MacroManagerDialogTest.moc"
