// What a new user meets in the real program under X: the unapplied-edits question before a tray
// switch names the line that waits on it, and Help -> guide with no web browser says where the
// guide is instead of doing nothing.
#include <QtTest>

#include "E2eSupport.h"
#include "TrayHost.h"
#include "app/MainWindowLayout.h"
#include "panels/CDlgDPISetting.h"

using brevak::e2e::E2eSession;
using brevak::e2e::TrayHost;

class UserQuestionsE2eTest : public QObject {
    Q_OBJECT

private slots:
    void aSwitchFromTheTrayNamesTheLineThatWaits()
    {
        if (const QString missing = TrayHost::Missing(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        E2eSession session;
        if (!session.Error().isEmpty())
            QSKIP(qPrintable(session.Error()));
        QCOMPARE(session.Ctl({"switch", "2"}), 0);
        QCOMPARE(session.Ctl({"switch", "1"}), 0);
        session.SetEnvironment("BREVAK_TRACE", "1");
        TrayHost tray(session);
        QVERIFY(tray.Start() != 0);
        QVERIFY2(session.StartProgram(), qPrintable(session.Error()));

        // A DPI typed into stage 2's field: "DPI Setting" is the column's first header.
        const QPoint column = brevak::layout::kContainer.topLeft();
        session.ClickAt(column + QPoint(60, 12));
        E2eSession::Settle();
        session.ClickAt(column + QPoint(0, 22) + brevak::CDlgDPISetting::ValueRect(1).center());
        E2eSession::Settle();
        session.Type("3000");
        session.Key("Return");
        E2eSession::Settle(300);

        const int before = static_cast<int>(session.VisibleTopLevels().size());
        QVERIFY(tray.OpenMenu());
        tray.ChooseFromEnd(3);  // Exit, the rules window, then the last profile line: 2
        QTRY_VERIFY_WITH_TIMEOUT(session.ProgramStderr().contains("Asking about unapplied edits"),
                                 10000);
        const QByteArray said = session.ProgramStderr();
        QVERIFY2(said.contains("The switch to profile 2 ("), said.right(600).constData());
        QTRY_VERIFY_WITH_TIMEOUT(session.VisibleTopLevels().size() > before, 10000);
        session.SaveShot("unapplied-switch-question");
        // Keep editing: nothing is switched.
        session.Key("Escape");
        E2eSession::Settle(300);
        QByteArray out;
        QCOMPARE(session.Ctl({"profiles", "--json"}, &out), 0);
        QVERIFY2(out.contains("\"current\": 1"), out.constData());
    }

    void theGuideWithoutABrowserSaysWhereItIs()
    {
        E2eSession session;
        if (!session.Error().isEmpty())
            QSKIP(qPrintable(session.Error()));
        // xdg-open as Debian's does when no browser is installed: exit 3.
        QTemporaryDir bin;
        QFile opener(bin.filePath("xdg-open"));
        QVERIFY(opener.open(QIODevice::WriteOnly));
        opener.write("#!/bin/sh\necho 'xdg-open: no method available for opening' >&2\nexit 3\n");
        opener.close();
        opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        session.SetEnvironment("PATH", bin.path() + ":" + qEnvironmentVariable("PATH"));
        session.SetEnvironment("BREVAK_TRACE", "1");
        QVERIFY2(session.StartProgram(), qPrintable(session.Error()));

        const int before = static_cast<int>(session.VisibleTopLevels().size());
        session.ClickAt(brevak::layout::kHelpButton.center());
        QTRY_VERIFY_WITH_TIMEOUT(session.VisibleTopLevels().size() > before, 10000);
        QTest::qWait(300);
        session.Key("Down");  // the guide is the menu's first item
        session.Key("Return");
        QTRY_VERIFY_WITH_TIMEOUT(session.ProgramStderr().contains("No browser opened the user guide"),
                                 10000);
        QVERIFY(session.ProgramStderr().contains("README.html"));
        QTRY_VERIFY_WITH_TIMEOUT(session.VisibleTopLevels().size() > before, 10000);
        session.SaveShot("guide-without-browser");
        session.Key("Return");
    }
};

QTEST_MAIN(UserQuestionsE2eTest)
#include "UserQuestionsE2eTest.moc"
