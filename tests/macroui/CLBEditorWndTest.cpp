// The in-place list editor: how each kind of edit ends, what reaches the list, and that the
// opener hears of every opened edit exactly once.
#include <QListWidget>
#include <QSignalSpy>
#include <QtTest>

#include "macro/ui/CLBEditorWnd.h"

// Lets ListEditKind be a column type of a test table. The macro has to stand at global scope,
// outside the namespace, and before the first use of the type as a column.
Q_DECLARE_METATYPE(brevak::ListEditKind)

namespace brevak {

namespace {

// Travels through the test table as an int, as ListEditOutcome does, since only ListEditKind is
// declared as a metatype.
enum class Ending { Tab, Enter, Escape, ClickOutside, FocusLoss };

// A cancelled edit selects nothing itself; where the focus lands afterwards is the list's own
// business.
constexpr int kAnySelection = -2;

}  // namespace

class CLBEditorWndTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before every test function and again for every data row, so no list
    // content or editor carries over. The window must be active before a test starts, or the
    // editor could not take the focus that the tests check.
    void init()
    {
        window_ = std::make_unique<QWidget>();
        window_->resize(240, 200);
        list_ = new QListWidget(window_.get());
        list_->setGeometry(10, 10, 150, 150);
        other_ = new QLineEdit(window_.get());
        other_->setGeometry(170, 10, 60, 20);
        window_->show();
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }
    void cleanup() { window_.reset(); }

    // "typed" is what the keys enter, "after" the whole list when the edit has ended, and
    // "selected" the row expected to be current then.
    void endsByKindAndTrigger_data()
    {
        QTest::addColumn<ListEditKind>("kind");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("ending");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("selected");

        const QStringList macros{"Macro_1", "Fast", "Macro_3"};
        const QStringList delays{"A   Dn", "300 ms", "A   Up"};
        const int replaced = int(ListEditOutcome::Replaced);
        const int refused = int(ListEditOutcome::Refused);
        const int unchanged = int(ListEditOutcome::Unchanged);
        const int tab = int(Ending::Tab), click = int(Ending::ClickOutside);

        // A delay is capped at 65535, the largest 16-bit value, and the unit is put back after the
        // digits: "70000" becomes "65535 ms".
        QTest::newRow("delay above the limit")
            << ListEditKind::Delay << delays << 1 << "70000" << tab
            << QStringList{"A   Dn", "65535 ms", "A   Up"} << replaced << 1;
        QTest::newRow("empty delay is zero")
            << ListEditKind::Delay << delays << 1 << "" << click
            << QStringList{"A   Dn", "0 ms", "A   Up"} << replaced << 1;
        QTest::newRow("macro rename")
            << ListEditKind::MacroName << macros << 1 << "Slow" << int(Ending::FocusLoss)
            << QStringList{"Macro_1", "Slow", "Macro_3"} << replaced << 1;
        // The item being edited is left out of the duplicate check, so its own text counts as a
        // replacement and not as a clash.
        QTest::newRow("macro rename to its own text")
            << ListEditKind::MacroName << macros << 1 << "Fast" << tab << macros << replaced << 1;
        // Macro names clash regardless of case: "MACRO_3" is refused because of "Macro_3". Profile
        // names, further down, are compared exactly.
        QTest::newRow("macro name of another item, other case")
            << ListEditKind::MacroName << macros << 1 << "MACRO_3" << tab << macros << refused << 1;
        QTest::newRow("empty macro name")
            << ListEditKind::MacroName << macros << 2 << "" << tab << macros << refused << 2;
        QTest::newRow("profile name differing in case only is another name")
            << ListEditKind::ProfileName << QStringList{"Default", "Game"} << 1 << "DEFAULT"
            << int(Ending::Enter) << QStringList{"Default", "DEFAULT"} << replaced << 1;
        QTest::newRow("profile name of another item")
            << ListEditKind::ProfileName << QStringList{"Default", "Game"} << 1 << "Default"
            << click << QStringList{"Default", "Game"} << refused << 1;
        QTest::newRow("escape keeps the item")
            << ListEditKind::MacroName << macros << 0 << "Other" << int(Ending::Escape) << macros
            << unchanged << kAnySelection;
    }
    void endsByKindAndTrigger()
    {
        QFETCH(ListEditKind, kind);
        QFETCH(QStringList, items);
        QFETCH(int, index);
        QFETCH(QString, typed);
        QFETCH(int, ending);
        QFETCH(QStringList, after);
        QFETCH(int, outcome);
        QFETCH(int, selected);

        list_->addItems(items);
        // The test never deletes the editor: it removes itself after the edit, and the guarded
        // pointer turns null when it does.
        auto* editor = new CLBEditorWnd(list_, kind);
        QPointer<CLBEditorWnd> alive(editor);
        QSignalSpy ended(editor, &CLBEditorWnd::EditEnded);
        QVERIFY(editor->BeginEdit(index, kind == ListEditKind::Delay));
        QVERIFY(editor->isVisible());
        QVERIFY(editor->hasFocus());
        // The whole text is selected on opening, so the first key typed replaces it.
        QCOMPARE(editor->selectedText(), items[index]);
        QVERIFY(list_->viewport()->geometry().contains(editor->geometry().center()));

        editor->clear();
        QTest::keyClicks(editor, typed);
        switch (Ending(ending)) {
            case Ending::Tab:
                QTest::keyClick(editor, Qt::Key_Tab);
                break;
            case Ending::Enter:
                QTest::keyClick(editor, Qt::Key_Return);
                break;
            case Ending::Escape:
                QTest::keyClick(editor, Qt::Key_Escape);
                break;
            case Ending::ClickOutside:
                // The point is left of and below the editor but is sent to the editor itself,
                // which is where a click outside arrives while it holds the mouse.
                QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(-20, editor->height() + 30));
                break;
            case Ending::FocusLoss:
                other_->setFocus();
                break;
        }
        // The editor is hidden at once, while its signal and its deletion may need the event loop.
        // That is why the next two checks wait and this one doesn't.
        QVERIFY(!editor->isVisible());
        QTRY_COMPARE(ended.count(), 1);
        QTRY_VERIFY(alive.isNull());

        QStringList shown;
        for (int i = 0; i < list_->count(); ++i) shown << list_->item(i)->text();
        QCOMPARE(shown, after);
        if (selected != kAnySelection)
            QCOMPARE(list_->currentRow(), selected);
        QCOMPARE(ended[0][0].toInt(), index);
        QCOMPARE(int(ended[0][1].value<ListEditResult>().outcome), outcome);
        // The opener gets the text as typed, not as stored: "70000" here while the list shows
        // "65535 ms".
        QCOMPARE(ended[0][2].toString(), typed);
        // The last argument tells whether the edit was ended to be kept. It is true for a refused
        // name as well, so success has to be read from the outcome.
        QCOMPARE(ended[0][3].toBool(), ending != int(Ending::Escape));
    }

    void aClickOnAnotherItemCommitsWithoutReachingTheList()
    {
        list_->addItems({"Macro_1", "Macro_2", "Macro_3"});
        list_->setCurrentRow(0);
        auto* editor = new CLBEditorWnd(list_, ListEditKind::MacroName);
        QSignalSpy ended(editor, &CLBEditorWnd::EditEnded);
        // Created after setCurrentRow(0), so that the change made by the test itself isn't
        // counted.
        QSignalSpy rowChanged(list_, &QListWidget::currentRowChanged);
        QVERIFY(editor->BeginEdit(0, false));
        QTest::keyClicks(editor, "Jump");
        const QPoint third = list_->visualItemRect(list_->item(2)).center();
        // Through the window, as the user's click would come, so that the held mouse decides.
        QTest::mouseClick(list_->viewport(), Qt::LeftButton, {}, third);
        QTRY_COMPARE(ended.count(), 1);
        QCOMPARE(list_->item(0)->text(), QString("Jump"));
        // The click on the third item ends the edit and is used up by that. If it went on to the
        // list, row 2 would be current and rowChanged would have an entry.
        QCOMPARE(list_->currentRow(), 0);
        QVERIFY(rowChanged.isEmpty());
    }

    // The first end decides. The later EndEdit(true) and the loss of focus must neither store the
    // typed "5" nor report a second time.
    void laterEndsDoNothing()
    {
        list_->addItems({"10 ms"});
        auto* editor = new CLBEditorWnd(list_, ListEditKind::Delay);
        QSignalSpy ended(editor, &CLBEditorWnd::EditEnded);
        QVERIFY(editor->BeginEdit(0, true));
        QTest::keyClicks(editor, "5");
        editor->EndEdit(false);
        editor->EndEdit(true);
        other_->setFocus();
        QTRY_COMPARE(ended.count(), 1);
        // Gives a second signal, if one were queued, time to arrive before the count is checked
        // again.
        QTest::qWait(20);
        QCOMPARE(ended.count(), 1);
        QCOMPARE(list_->item(0)->text(), QString("10 ms"));
    }

    // The digit rule holds for keys typed and not for the text the editor opens with, which is "50
    // ms". From "1a2-3 " only 1, 2 and 3 get through.
    void digitsOnlyTakesDigits()
    {
        list_->addItems({"A   Dn", "50 ms"});
        auto* editor = new CLBEditorWnd(list_, ListEditKind::Delay);
        QVERIFY(editor->BeginEdit(1, true));
        QTest::keyClicks(editor, "1a2-3 ");
        QCOMPARE(editor->text(), QString("123"));
        editor->EndEdit(true);
        QCOMPARE(list_->item(1)->text(), QString("123 ms"));
    }

    // With two items the valid indexes are 0 and 1, so 2 is the first one past the end.
    void anIndexOutsideTheListOpensNothing_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("negative") << -1;
        QTest::newRow("past the end") << 2;
    }
    void anIndexOutsideTheListOpensNothing()
    {
        QFETCH(int, index);
        list_->addItems({"a", "b"});
        QPointer<CLBEditorWnd> editor = new CLBEditorWnd(list_, ListEditKind::ProfileName);
        QSignalSpy ended(editor.data(), &CLBEditorWnd::EditEnded);
        // The editor deletes itself even when nothing was opened, and no EditEnded follows. A
        // caller therefore has to go by the return value and leave the pointer alone afterwards.
        QVERIFY(!editor->BeginEdit(index, false));
        QTRY_VERIFY(editor.isNull());
        QVERIFY(ended.isEmpty());
    }

    void theListGoingAwayTakesTheEditorWithIt()
    {
        list_->addItems({"a"});
        QPointer<CLBEditorWnd> editor = new CLBEditorWnd(list_, ListEditKind::ProfileName);
        QVERIFY(editor->BeginEdit(0, false));
        // Deleting a child takes it out of its parent, so cleanup() doesn't delete the list again.
        // The editor must be gone as soon as delete returns, with no event loop in between.
        delete list_;
        QVERIFY(editor.isNull());
        // The press filter went with it: a later click reaches the window.
        other_->setText("abc");
        QTest::mouseClick(other_, Qt::LeftButton, {}, QPoint(2, 10));
        QVERIFY(other_->hasFocus());
    }

private:
    // Owns the list and the line edit as their parent widget. The two raw pointers below are valid
    // only until cleanup() and are set again by init().
    std::unique_ptr<QWidget> window_;
    QListWidget* list_ = nullptr;
    QLineEdit* other_ = nullptr;
};

}  // namespace brevak

QTEST_MAIN(brevak::CLBEditorWndTest)
#include "CLBEditorWndTest.moc"
