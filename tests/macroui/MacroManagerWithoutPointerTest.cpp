// The macro manager's tasks that a click once had to start: renaming a macro, the event list's
// context menu and a delay's edit, done with the keys (F2, the Menu key, Shift+F10) and through
// the lists' accessible items (Rename, ShowMenu, a delay's value), checked in "record.ini".
#include <QAccessible>
#include <QtTest>

#include "access/AccessibleFactory.h"
#include "macro/ui/MacroManagerLayout.h"
#include "tests/macroui/MacroManagerSupport.h"

namespace brevak {

using namespace macro_layout;
using test::Items;
using test::ManagerFixture;
using test::Names;
using test::Texts;

namespace {

QAccessibleInterface* Item(QListWidget* list, int row)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(list);
    return iface ? iface->child(row) : nullptr;
}

// Runs an item's action the way a client does: the answer first, the work from the loop.
void Act(QAccessibleInterface* item, const QString& action)
{
    QVERIFY(item && item->actionInterface());
    QVERIFY2(item->actionInterface()->actionNames().contains(action),
             qPrintable(item->actionInterface()->actionNames().join(',')));
    item->actionInterface()->doAction(action);
    QCoreApplication::processEvents();
}

}  // namespace

class MacroManagerWithoutPointerTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstallAccessibleFactory(); }
    void init() { f = std::make_unique<ManagerFixture>(); }
    void cleanup() { f.reset(); }

    // F2 renames the current name and edits the current delay; on an event item it opens
    // nothing. The edits end as the pointer's do, with Tab.
    void f2RenamesAndEditsADelay()
    {
        f->SetMacros({"Fast", "Slow"}, {"A   Dn", "300 ms", "A   Up"});
        QVERIFY(f->Open());
        QListWidget* names = f->dialog->NameList();
        names->setFocus();
        QTest::keyClick(names, Qt::Key_Down);
        QCOMPARE(f->dialog->Model().SelectedName(), 1);
        QTest::keyClick(names, Qt::Key_F2);
        CLBEditorWnd* editor = f->dialog->OpenEditor();
        QVERIFY(editor);
        QCOMPARE(editor->ItemIndex(), 1);
        QTest::keyClicks(editor, "Quick");
        QTest::keyClick(editor, Qt::Key_Tab);
        QTRY_COMPARE(f->FileNames(), (Names{"Fast", "Quick"}));
        QCOMPARE(f->FileItems("Quick"), (Items{"A   Dn", "300 ms", "A   Up"}));

        QListWidget* events = f->dialog->EventList();
        events->setFocus();
        events->setCurrentRow(0);
        QTest::keyClick(events, Qt::Key_F2);
        QVERIFY(!f->dialog->OpenEditor());  // events are not edited
        QTest::keyClick(events, Qt::Key_Down);
        QVERIFY(!f->dialog->OpenEditor());  // arriving on a delay opens no edit
        QTest::keyClick(events, Qt::Key_F2);
        editor = f->dialog->OpenEditor();
        QVERIFY(editor);
        QCOMPARE(editor->Kind(), ListEditKind::Delay);
        QTest::keyClicks(editor, "120");
        QTest::keyClick(editor, Qt::Key_Tab);
        QTRY_COMPARE(f->FileItems("Quick"), (Items{"A   Dn", "120 ms", "A   Up"}));
    }

    void menuKeysOpenTheMenuAtTheCurrentItem_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Menu") << int(Qt::Key_Menu) << int(Qt::NoModifier);
        QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    }
    // The menu opens once (the Menu key's own context-menu event opens no second one), beside
    // the current item, and its command acts on that item.
    void menuKeysOpenTheMenuAtTheCurrentItem()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        f->SetMacros({"Fast"}, {"A   Dn", "A   Up", "B   Dn", "B   Up"});
        QVERIFY(f->Open());
        QPoint at;
        f->dialog->runMenu = [&](const QPoint& globalPos) {
            ++f->menusShown;
            at = globalPos;
            return kMenuInsertDelay;
        };
        QListWidget* events = f->dialog->EventList();
        events->setFocus();
        events->setCurrentRow(2);
        QTest::keyClick(events, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QContextMenuEvent fromKey(QContextMenuEvent::Keyboard, QPoint(0, 0), events->mapToGlobal(QPoint(0, 0)));
        QCoreApplication::sendEvent(events, &fromKey);
        QCOMPARE(f->menusShown, 1);
        const QRect item = events->visualItemRect(events->item(3));  // "B   Dn", moved by one
        const QRect shown(events->viewport()->mapToGlobal(item.topLeft()), item.size());
        QVERIFY2(std::abs(at.y() - shown.top()) <= 1, qPrintable(QString("%1 vs %2")
                                                                    .arg(at.y())
                                                                    .arg(shown.top())));
        QCOMPARE(f->FileItems("Fast"), (Items{"A   Dn", "A   Up", "50 ms", "B   Dn", "B   Up"}));
        // Keys other than these still walk the list.
        QTest::keyClick(events, Qt::Key_Up);
        QCOMPARE(f->menusShown, 1);
    }

    // The names' Rename action, in the window's language, opens the edit over its own name
    // (selecting it first); typing and Tab finish it.
    void renameThroughTheItemsAction()
    {
        f->SetMacros({"Fast", "Slow"});
        QVERIFY(f->Open("DE"));
        QListWidget* names = f->dialog->NameList();
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(names);
        QVERIFY(list);
        QCOMPARE(list->role(), QAccessible::List);
        QAccessibleInterface* slow = Item(names, 1);
        QVERIFY(slow);
        QCOMPARE(slow->role(), QAccessible::ListItem);
        QCOMPARE(slow->text(QAccessible::Name), QString("Slow"));
        QVERIFY(!slow->state().selected);
        QCOMPARE(list->indexOfChild(slow), 1);
        QCOMPARE(slow->actionInterface()->localizedActionName("Rename"), QString("Umbenennen"));
        Act(slow, "Rename");
        CLBEditorWnd* editor = f->dialog->OpenEditor();
        QVERIFY(editor);
        QCOMPARE(editor->ItemIndex(), 1);
        QVERIFY(slow->state().selected);
        QTest::keyClicks(editor, "Langsam");
        QTest::keyClick(editor, Qt::Key_Tab);
        QTRY_COMPARE(f->FileNames(), (Names{"Fast", "Langsam"}));
        QCOMPARE(slow->text(QAccessible::Name), QString("Langsam"));
    }

    // An event item's ShowMenu acts on that item, selected or not; the empty list's own
    // ShowMenu inserts a click.
    void showMenuThroughTheItemsAction()
    {
        f->SetMacros({"Fast"}, {"A   Dn", "A   Up"});
        QVERIFY(f->Open());
        QListWidget* events = f->dialog->EventList();
        f->menuChoice = kMenuInsertLeft;
        Act(Item(events, 0), QAccessibleActionInterface::showMenuAction());
        QCOMPARE(f->menusShown, 1);
        QCOMPARE(f->FileItems("Fast"),
                 (Items{"A   Dn", "L-Button   Dn", "L-Button   Up", "A   Up"}));

        f->menuChoice = kMenuDelete;
        for (int i = 0; i < 4; ++i) {
            QVERIFY(Item(events, 0));
            Act(Item(events, 0), QAccessibleActionInterface::showMenuAction());
        }
        QCOMPARE(f->FileItems("Fast"), Items{});
        f->menuChoice = kMenuInsertRight;
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(events);
        Act(list, QAccessibleActionInterface::showMenuAction());
        QCOMPARE(f->FileItems("Fast"), (Items{"R-Button   Dn", "R-Button   Up"}));
    }

    void delayValue_data()
    {
        QTest::addColumn<double>("set");
        QTest::addColumn<QString>("item");
        QTest::newRow("a new delay") << 120.0 << "120 ms";
        QTest::newRow("above the range") << 70000.0 << "65535 ms";
        QTest::newRow("below the range") << -5.0 << "0 ms";
        QTest::newRow("a fraction") << 79.6 << "80 ms";
    }
    // A delay item is a value in ms (events have none); setting it writes the item, as its edit
    // does, within 0..65535.
    void delayValue()
    {
        QFETCH(double, set);
        QFETCH(QString, item);
        f->SetMacros({"Fast"}, {"A   Dn", "300 ms", "A   Up"});
        QVERIFY(f->Open());
        QListWidget* events = f->dialog->EventList();
        QVERIFY(!Item(events, 0)->valueInterface());
        QAccessibleInterface* delay = Item(events, 1);
        QAccessibleValueInterface* value = delay->valueInterface();
        QVERIFY(value);
        QCOMPARE(value->currentValue().toDouble(), 300.0);
        QCOMPARE(value->minimumValue().toDouble(), 0.0);
        QCOMPARE(value->maximumValue().toDouble(), 65535.0);
        QVERIFY(value->minimumStepSize().toDouble() > 0);
        value->setCurrentValue(set);
        QTRY_COMPARE(QString::fromStdString(f->FileItems("Fast")[1]), item);
        QCOMPARE(Texts(events)[1], item);
        QCOMPARE(f->FileItems("Fast").size(), std::size_t(3));
    }

    // Both lists show their selection alike: the one the keyboard is in marks its current item.
    void theKeyboardsListMarksItsItem()
    {
        f->SetMacros({"Fast"}, {"A   Dn", "300 ms", "A   Up"});
        QVERIFY(f->Open());
        const auto whiteOnTopEdge = [](QListWidget* list) {
            const QRect item = list->visualItemRect(list->currentItem());
            const QImage shown = list->viewport()->grab().toImage();
            int white = 0;
            for (int x = item.left() + 1; x < item.right() - 1; ++x)
                white += QColor(shown.pixel(x, item.top() + 1)).lightness() > 230;
            return white;
        };
        QListWidget* events = f->dialog->EventList();
        events->setCurrentRow(1);
        f->dialog->NameList()->setFocus();
        QTest::keyClick(f->dialog->NameList(), Qt::Key_Tab);
        QVERIFY(events->hasFocus());
        QVERIFY2(whiteOnTopEdge(events) > 10, "no mark on the keyboard's item");
        QCOMPARE(whiteOnTopEdge(f->dialog->NameList()), 0);
    }

private:
    std::unique_ptr<ManagerFixture> f;
};

}  // namespace brevak

QTEST_MAIN(brevak::MacroManagerWithoutPointerTest)
#include "MacroManagerWithoutPointerTest.moc"
