// Tab and Shift+Tab through the macro manager and the macro-assignment dialog: every painted
// button, check box and option and every child control once per round, in reading order, with
// the focus mark drawn on the painted part the keyboard is on.
#include <QApplication>
#include <QLineEdit>
#include <QtTest>

#include "macro/ui/CMacroDialog.h"
#include "macro/ui/MacroManagerLayout.h"
#include "skin/SkinImages.h"
#include "tests/macroui/MacroManagerSupport.h"

namespace brevak {

using namespace macro_layout;
using test::ManagerFixture;

namespace {

// What the keyboard is on: the painted part's name, else the focused widget's accessible name.
QString FocusedStop(QWidget& window, const AccessiblePartsSource& parts)
{
    QWidget* focus = QApplication::focusWidget();
    if (focus == &window) {
        const int part = parts.FocusedPart();
        return part < 0 ? QStringLiteral("(window)") : parts.DescribePart(part).name;
    }
    return focus ? focus->accessibleName() : QStringLiteral("(none)");
}

// The stops visited by `presses` Tabs (Shift+Tab when !forward), one entry a key.
QStringList Round(QWidget& window, const AccessiblePartsSource& parts, int presses, bool forward)
{
    QStringList visited;
    for (int i = 0; i < presses; ++i) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
        QTest::keyClick(target, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                        forward ? Qt::NoModifier : Qt::ShiftModifier);
        QCoreApplication::processEvents();
        visited << FocusedStop(window, parts);
    }
    return visited;
}

// The stops from the first visit of `first` on, one round long.
QStringList FromFirst(const QStringList& visited, const QString& first, qsizetype length)
{
    const qsizetype at = visited.indexOf(first);
    return at < 0 ? QStringList() : visited.mid(at, length);
}

// The rows of the picture that differ between two renderings, inside `box`.
bool Differs(const QImage& a, const QImage& b, const QRect& box)
{
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return true;
    return false;
}

}  // namespace

class DialogTabOrderTest : public QObject {
    Q_OBJECT
private slots:
    void init() { f = std::make_unique<ManagerFixture>(); }
    void cleanup() { f.reset(); }

    // The close button first, the lists and the options' column, then the buttons below; a
    // round back with Shift+Tab is the same round reversed; the lists keep their current rows.
    void managerRoundInReadingOrder()
    {
        f->SetMacros({"Fast", "Slow"}, {"A   Dn", "A   Up"});
        QVERIFY(f->Open());
        CMacroProgramDialog& d = *f->dialog;
        if (!d.LoopField()->isEnabled())
            d.OnLoopCheck();
        QVERIFY(d.LoopField()->isEnabled());
        const int nameRow = d.NameList()->currentRow();
        const QStringList expected = {"Close",         "Select Macro", "Keystroke Sequence",
                                      "Start Recording", "Record delay between keystrokes", "Number of Loops",
                                      "Number of Loops", "New",          "Delete",
                                      "OK",            "Cancel"};
        const QStringList forward = Round(d, d, 3 * int(expected.size()), true);
        const QStringList round = FromFirst(forward, "Close", expected.size());
        QVERIFY2(round == expected, qPrintable(forward.join(", ")));
        QCOMPARE(FromFirst(forward.mid(forward.indexOf("Close") + 1), "Close", expected.size()),
                 expected);
        QStringList reversed = expected;
        std::reverse(reversed.begin(), reversed.end());
        const QStringList backward = Round(d, d, 3 * int(expected.size()), false);
        QCOMPARE(FromFirst(backward, "Cancel", expected.size()), reversed);
        QCOMPARE(d.NameList()->currentRow(), nameRow);
    }

    // Tab into a list leaves its arrows to it: Down moves the macro, not the focus.
    void arrowsStayWithTheLists()
    {
        f->SetMacros({"Fast", "Slow"});
        QVERIFY(f->Open());
        CMacroProgramDialog& d = *f->dialog;
        d.FocusPart(0);  // the close button, just before the name list
        QTest::keyClick(&d, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), d.NameList());
        const int before = d.Model().SelectedName();
        QTest::keyClick(d.NameList(), before == 0 ? Qt::Key_Down : Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), d.NameList());
        QVERIFY(d.Model().SelectedName() != before);
    }

    // The mark goes on the part the keyboard is on and on nothing while a child has the focus;
    // no key presses a painted button.
    void markOnTheFocusedPartOnly()
    {
        f->SetMacros({"Fast"});
        QVERIFY(f->Open());
        CMacroProgramDialog& d = *f->dialog;
        d.NameList()->setFocus(Qt::TabFocusReason);
        d.setAttribute(Qt::WA_KeyboardFocusChange);
        const QImage plain = d.Compose();
        d.FocusPart(3);  // New
        QCOMPARE(d.FocusedPart(), 3);
        const QImage marked = d.Compose();
        QVERIFY(Differs(plain, marked, kNew.adjusted(-3, -3, 3, 3)));
        QVERIFY(!Differs(plain, marked, kOk.adjusted(-3, -3, 3, 3)));
        for (const int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Escape})
            QTest::keyClick(&d, Qt::Key(key));
        QCOMPARE(f->FileNames().size(), std::size_t(1));
        QVERIFY(d.isVisible());
        QApplication::focusWidget()->clearFocus();
        d.NameList()->setFocus(Qt::TabFocusReason);
        QVERIFY(!Differs(plain, d.Compose(), kNew.adjusted(-3, -3, 3, 3)));
    }

    // The assignment dialog: close, the options and the drop-down by their lines, OK and
    // Cancel; the painted prompt is read, not visited; the arrows pick among the run modes.
    void assignmentDialogRoundAndRunModes()
    {
        SkinImages skins;
        CMacroDialog d(skins, "EN", {"Alpha", "beta"});
        d.show();
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        const QString once = "Macro runs one-time after pressing the button.";
        const QString anyButton = "Macro runs endless loop until any button is pressed.";
        const QString released = "Macro runs endless loop until button is released.";
        const QStringList expected = {"Close",  once, "Please select a macro!", anyButton,
                                      released, "OK", "Cancel"};
        const QStringList forward = Round(d, d, 3 * int(expected.size()), true);
        QVERIFY2(FromFirst(forward, "Close", expected.size()) == expected,
                 qPrintable(forward.join(", ")));
        QCOMPARE(FromFirst(forward.mid(forward.indexOf("Close") + 1), "Close", expected.size()),
                 expected);

        d.FocusPart(d.AccessiblePartCount() - 3);  // the first run mode
        QCOMPARE(d.RunMode(), 0);
        QTest::keyClick(&d, Qt::Key_Down);
        QCOMPARE(d.RunMode(), 1);
        QCOMPARE(FocusedStop(d, d), anyButton);
        QTest::keyClick(&d, Qt::Key_Down);
        QTest::keyClick(&d, Qt::Key_Down);  // the last stays
        QCOMPARE(d.RunMode(), 2);
        QTest::keyClick(&d, Qt::Key_Up);
        QCOMPARE(d.RunMode(), 1);
        QTest::keyClick(&d, Qt::Key_Return);
        QVERIFY(d.isVisible());
    }

private:
    std::unique_ptr<ManagerFixture> f;
};

}  // namespace brevak

QTEST_MAIN(brevak::DialogTabOrderTest)
#include "DialogTabOrderTest.moc"
