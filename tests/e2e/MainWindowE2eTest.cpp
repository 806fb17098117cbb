// The whole program under a real X server: its window comes up from the tray with --show, a
// click on Apply reaches the virtual mouse and pad, and a quit ends it cleanly.
#include <QtTest>

#include "E2eSupport.h"
#include "app/MainWindowLayout.h"

using brevak::e2e::E2eSession;

class MainWindowE2eTest : public QObject {
    Q_OBJECT

private slots:
    void ApplyClickReachesMouseAndPad()
    {
        E2eSession session;
        if (!session.Error().isEmpty())
            QSKIP(qPrintable(session.Error()));
        QVERIFY2(session.StartProgram(), qPrintable(session.Error()));
        QCOMPARE(session.MainRect().size(), QSize(1000, 640));
        QVERIFY(session.WireLines("set_feature", "0001").isEmpty());

        session.ClickAt(brevak::layout::kApplyButton.center());
        // The upload ends with the lighting mode (0x06) to the mouse and a report to the pad.
        QTRY_VERIFY_WITH_TIMEOUT(!session.WireLines("set_feature", "0006", "10800").isEmpty(),
                                 10000);
        QCOMPARE(session.WireLines("set_feature", "0001", "10800").size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!session.WireLog().filter(" dev=pad ").isEmpty(), 10000);
        session.SaveShot(QStringLiteral("main-window"));

        QCOMPARE(session.QuitProgram(), 0);
        QVERIFY(QFileInfo::exists(session.DataDir() + QStringLiteral("config0.bin")));
    }
};

QTEST_GUILESS_MAIN(MainWindowE2eTest)
#include "MainWindowE2eTest.moc"
