// The button-function menu in the real program: a drop-down's menu opens beside it, a submenu
// entry is picked with the pointer, and Apply sends the new code in the button block.
#include <QtTest>

#include "E2eSupport.h"
#include "app/MainWindowLayout.h"
#include "device/ButtonBlock.h"
#include "profile/SettingsRecord.h"

using brevak::e2e::E2eSession;

namespace {

constexpr int kFrame = 3;        // the menus' frame
constexpr int kItemHeight = 20;  // every command and submenu entry

QPoint ItemCentre(const QRect& menu, int row)
{
    return {menu.left() + 30, menu.top() + kFrame + row * kItemHeight + kItemHeight / 2};
}

// The window that opened after `before` top-levels were there; 0 after a while without one.
unsigned long NewTopLevel(E2eSession& session, qsizetype before)
{
    for (int k = 0; k < 50; ++k) {
        const QList<unsigned long> windows = session.VisibleTopLevels();
        if (windows.size() > before)
            return windows.last();
        E2eSession::Settle(100);
    }
    return 0;
}

}  // namespace

class ButtonMenuE2eTest : public QObject {
    Q_OBJECT

private slots:
    void SubmenuCommandReachesTheButtonBlock()
    {
        E2eSession session;
        if (!session.Error().isEmpty())
            QSKIP(qPrintable(session.Error()));
        QVERIFY2(session.StartProgram(), qPrintable(session.Error()));
        session.ClickAt(brevak::layout::kButtonHeader.center());
        E2eSession::Settle();

        // Button 6 (index 5): its menu opens at the control's right edge + 5, top edge.
        const int button = 5;
        const QRect control = brevak::layout::Dropdown(button);
        qsizetype before = session.VisibleTopLevels().size();
        session.ClickAt(control.center());
        const unsigned long menu = NewTopLevel(session, before);
        QVERIFY(menu);
        const QRect menuRect = session.WindowRect(menu);
        const QPoint mainTopLeft = session.MainRect().topLeft();
        QCOMPARE(menuRect.topLeft(), mainTopLeft + QPoint(control.right() + 1 + 5, control.top()));
        session.SaveShot(QStringLiteral("button-menu"));

        // Row 9 is "Multimedia Commands +" (Fn is offered for this button); its row 6 is
        // "Volume Up".
        before = session.VisibleTopLevels().size();
        session.MoveTo(ItemCentre(menuRect, 9));
        const unsigned long submenu = NewTopLevel(session, before);
        QVERIFY(submenu);
        const QRect subRect = session.WindowRect(submenu);
        session.MoveTo(QPoint(subRect.left() + 30, ItemCentre(menuRect, 9).y()));
        session.ClickScreen(ItemCentre(subRect, 6));
        QTRY_COMPARE_WITH_TIMEOUT(session.VisibleTopLevels().size(), qsizetype(1), 15000);

        session.ClickAt(brevak::layout::kApplyButton.center());
        QTRY_VERIFY_WITH_TIMEOUT(!session.WireLines("set_feature", "0006", "10800").isEmpty(),
                                 10000);

        // The block after the button command (0x03) carries the consumer code of Volume Up
        // in the button's slot.
        brevak::SettingsRecord record{};
        record.buttonType[button] = 7;
        record.buttonMediaCode[button] = 0xE9;
        const brevak::ButtonCodeBytes code = brevak::ButtonCode(record, button);
        const QString expected = QByteArray(reinterpret_cast<const char*>(code.data()), 4).toHex();
        const QStringList log = session.WireLog();
        QString block;
        for (qsizetype k = 0; k + 1 < log.size(); ++k) {
            if (log[k].contains(" dev=10800 op=set_feature data=0003") &&
                log[k + 1].contains(" dev=10800 op=output data=")) {
                block = log[k + 1].section(QStringLiteral("data="), 1);
            }
        }
        QVERIFY(!block.isEmpty());
        // The report id first, then four bytes per slot.
        QCOMPARE(block.mid(2 + 8 * button, 8), expected);
        QCOMPARE(session.QuitProgram(), 0);
    }
};

QTEST_GUILESS_MAIN(ButtonMenuE2eTest)
#include "ButtonMenuE2eTest.moc"
