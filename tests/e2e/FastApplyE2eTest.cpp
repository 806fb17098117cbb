// The real program: a second click on Apply sends no macro command (0x05), and a forced
// brevakctl apply in between makes the next one send all twelve again.
#include <QtTest>

#include "E2eSupport.h"
#include "app/MainWindowLayout.h"

using brevak::e2e::E2eSession;

class FastApplyE2eTest : public QObject {
    Q_OBJECT

private:
    // Clicks Apply and waits for the upload's last mouse command (0x06, the lighting mode).
    static bool ApplyAndWait(E2eSession& session)
    {
        const qsizetype before = session.WireLines("set_feature", "0006", "10800").size();
        session.ClickAt(brevak::layout::kApplyButton.center());
        return QTest::qWaitFor(
            [&] { return session.WireLines("set_feature", "0006", "10800").size() > before; },
            15000);
    }
    static qsizetype MacroCommands(E2eSession& session)
    {
        return session.WireLines("set_feature", "0005", "10800").size();
    }

private slots:
    void SecondApplySendsNoMacroUntilAForcedWrite()
    {
        E2eSession session;
        if (!session.Error().isEmpty())
            QSKIP(qPrintable(session.Error()));
        QVERIFY2(session.StartProgram(), qPrintable(session.Error()));

        QVERIFY(ApplyAndWait(session));
        QCOMPARE(MacroCommands(session), 12);
        QVERIFY(ApplyAndWait(session));
        QCOMPARE(MacroCommands(session), 12);

        QByteArray err;
        QCOMPARE(session.Ctl({"--simulate=10800", "--no-waits", "apply", "--force"}, nullptr, &err),
                 0);
        QVERIFY2(!err.contains("could not be told"), err.constData());
        E2eSession::Settle(300);
        QVERIFY(ApplyAndWait(session));
        QCOMPARE(MacroCommands(session), 24);

        QCOMPARE(session.QuitProgram(), 0);
    }
};

QTEST_GUILESS_MAIN(FastApplyE2eTest)
#include "FastApplyE2eTest.moc"
