// Profiles that follow the application in front, through the real program: Brevak-10800dpi on
// the virtual devices, with the device's real waits, under Xvfb with openbox, xeyes and xclock,
// on a private session bus. The rules are set with brevakctl apps while it runs; xdotool
// activates the clients; the current line (brevakctl profiles) and the wire log show what the
// program did.
#include <QRegularExpression>
#include <QtTest>

#include "../app/PrivateSessionBus.h"
#include "E2eSupport.h"
#include "FollowingProgram.h"
#include "FocusDesktop.h"
#include "QuickFocus.h"
#include "RulesWindow.h"
#include "app/ApplyProgressOverlay.h"
#include "app/MainWindowLayout.h"
#include "panels/CDlgDPISetting.h"

using brevak::e2e::E2eSession;
using brevak::e2e::CurrentLine;
using brevak::e2e::Switches;
using brevak::e2e::Uploads;
using brevak::e2e::FocusDesktop;
using brevak::test::PrivateSessionBus;

class FocusProgramE2eTest : public QObject {
    Q_OBJECT

    std::unique_ptr<PrivateSessionBus> bus_;
    std::unique_ptr<E2eSession> session_;
    std::unique_ptr<FocusDesktop> desktop_;
    QString eyesWindow_, clockWindow_;
    QProcess tray_;
    unsigned long trayWindow_ = 0;

    bool Activate(const QString& window) { return desktop_->Activate(window); }
    // The clock in front, its line current, no upload running. The clock may be in front
    // already, with another line taken over the bus since.
    bool OnClocksLineAndIdle()
    {
        if (!Activate(eyesWindow_))
            return false;
        QTest::qWait(500);
        if (!Activate(clockWindow_) ||
            !QTest::qWaitFor([this] { return CurrentLine(*session_) == 3; }, 15000))
            return false;
        for (int before = -1; before != Uploads(*session_);) {
            before = Uploads(*session_);
            QTest::qWait(500);
        }
        return true;
    }
    // The pixels of the main window's note line in the amber of a notice.
    int NoticePixels()
    {
        const QRect note(194, brevak::layout::kResetButton.top(),
                         brevak::layout::kResetButton.left() - 12 - 194,
                         brevak::layout::kResetButton.height());
        const QImage image = session_->GrabWindow(session_->MainWindow()).copy(note);
        int amber = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                amber += c.red() > 200 && c.green() > 140 && c.green() < 230 && c.blue() < 150;
            }
        return amber;
    }

private slots:
    void initTestCase()
    {
        if (const QString missing = FocusDesktop::Missing(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        if (QStandardPaths::findExecutable("dbus-run-session").isEmpty() ||
            QStandardPaths::findExecutable("gdbus").isEmpty())
            QSKIP("dbus-run-session and gdbus are not installed (scripts/deps)");
        bus_ = std::make_unique<PrivateSessionBus>();
        if (bus_->Address().isEmpty())
            QSKIP("no private session bus");
        session_ = std::make_unique<E2eSession>();
        if (!session_->Error().isEmpty())
            QSKIP(qPrintable(session_->Error()));
        session_->SetEnvironment("DBUS_SESSION_BUS_ADDRESS", bus_->Address());
        session_->SetEnvironment("XDG_SESSION_TYPE", "x11");
        session_->SetEnvironment("BREVAK_TRACE", "1");
        // Uploads as long as the mouse's: an activation can come while one runs.
        session_->SetRealWaits(true);
        desktop_ = std::make_unique<FocusDesktop>(*session_);
        const QString failed = desktop_->Start();
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        eyesWindow_ = desktop_->eyes;
        clockWindow_ = desktop_->clock;

        // Three lines that differ (so each switch has something to send), the first current,
        // before the program starts.
        QVERIFY(brevak::e2e::PrepareFollowedLines(*session_));
        // The tray menu opens the rules window; the icon docks in a tray that is there first.
        if (!QStandardPaths::findExecutable("trayer").isEmpty())
            trayWindow_ = brevak::e2e::StartTrayHost(*session_, tray_);
        QVERIFY2(session_->StartProgram(), qPrintable(session_->Error()));
        QVERIFY(QTest::qWaitFor(
            [this] { return session_->ProgramStderr().contains("Focus backend: x11"); }, 15000));
        // Set through the running program: no restart, taken at the next activation.
        QByteArray out, err;
        QCOMPARE(session_->Ctl({"apps", "set", "xeyes", "2"}, &out, &err), 0);
        QCOMPARE(session_->Ctl({"apps", "set", "XClock.desktop", "3"}), 0);
        QCOMPARE(session_->Ctl({"apps", "--json"}, &out), 0);
        const QJsonObject apps = QJsonDocument::fromJson(out).object();
        QCOMPARE(apps.value("backend").toString(), QString("x11"));
        QVERIFY2(apps.value("backendStatus").toString().contains("display"), out.constData());
        QCOMPARE(apps.value("rules").toArray().size(), 2);
        QCOMPARE(CurrentLine(*session_), 1);
    }

    // A test function a shard: each shard starts the desktop and the program for its own.
    void init()
    {
        BREVAK_SKIP_OTHER_SHARDS();
    }

    void cleanup()
    {
        if (QTest::currentTestFailed() && session_)
            for (const QByteArray& line : session_->ProgramStderr().split('\n'))
                if (line.contains("pplication") || line.contains("Switch"))
                    qInfo("%s", line.constData());
    }

    void cleanupTestCase()
    {
        if (session_)
            session_->QuitProgram();
        brevak::e2e::StopProcess(tray_);
        desktop_.reset();
        session_.reset();
        bus_.reset();
    }

    void ActivatingEachClientSwitchesToItsProfileAndUploads()
    {
        const int uploads = Uploads(*session_);
        QVERIFY(Activate(eyesWindow_));
        QTRY_COMPARE_WITH_TIMEOUT(CurrentLine(*session_), 2, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(Uploads(*session_) > uploads, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(
            session_->ProgramStderr().contains("Application in front \"XEyes\": profile 2"), 15000);

        const int afterEyes = Uploads(*session_);
        QVERIFY(Activate(clockWindow_));
        QTRY_COMPARE_WITH_TIMEOUT(CurrentLine(*session_), 3, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(Uploads(*session_) > afterEyes, 15000);
    }

    void FiveQuickActivationsSwitchOnce()
    {
        QVERIFY(Activate(clockWindow_));
        QTRY_COMPARE_WITH_TIMEOUT(CurrentLine(*session_), 3, 15000);
        QTest::qWait(500);
        const int before = Switches(*session_);
        const qint64 longestGap = brevak::e2e::FocusQuickly(
            QStringList{eyesWindow_, clockWindow_, eyesWindow_, clockWindow_, eyesWindow_},
            [this](const QString& w) { return Activate(w); });
        QVERIFY(longestGap >= 0);
        if (longestGap >= brevak::e2e::kQuickGapMs)
            QSKIP("the machine is too slow for activations quicker than the settle wait");
        QTRY_COMPARE_WITH_TIMEOUT(CurrentLine(*session_), 2, 15000);
        QTest::qWait(1000);
        QCOMPARE(Switches(*session_) - before, 1);
    }

    // The rules window offers the applications with an open window, not only the tray host.
    void TheRulesWindowOffersTheOpenApplications()
    {
        if (QStandardPaths::findExecutable("trayer").isEmpty())
            QSKIP("trayer is not installed (scripts/deps)");
        QVERIFY(trayWindow_ != 0);
        const auto seen = brevak::e2e::OpenRulesWindow(*session_, trayWindow_);
        QVERIFY2(seen.window, session_->ProgramStderr().right(800).constData());
        if (!qEnvironmentVariable("BREVAK_E2E_SHOTS").isEmpty())
            seen.picture.save(qEnvironmentVariable("BREVAK_E2E_SHOTS") + "/rules-window-x11.png");
        for (const char* app : {"XEyes", "XClock"})
            QVERIFY2(seen.offered.contains(app), qPrintable(seen.offered.join(',')));
        QVERIFY(QTest::qWaitFor(
            [&] { return !session_->WaitForWindow("^Profiles for applications$", 100); }, 5000));
    }

    void TheProgramsOwnWindowChangesNothing()
    {
        QVERIFY(Activate(clockWindow_));
        QTRY_COMPARE_WITH_TIMEOUT(CurrentLine(*session_), 3, 15000);
        QTest::qWait(500);
        const int before = Switches(*session_);
        const int uploads = Uploads(*session_);
        // A default line would move any other window to line 1; the program's own does not.
        QCOMPARE(session_->Ctl({"apps", "default", "1"}), 0);
        QVERIFY(Activate(QString::number(session_->MainWindow())));
        QTest::qWait(1000);
        QCOMPARE(CurrentLine(*session_), 3);
        QCOMPARE(Switches(*session_), before);
        QCOMPARE(Uploads(*session_), uploads);
        QCOMPARE(session_->Ctl({"apps", "default", "none"}), 0);
    }

    void SetActiveApplicationOverTheBusSwitches()
    {
        QVERIFY(Activate(clockWindow_));
        QTRY_COMPARE_WITH_TIMEOUT(CurrentLine(*session_), 3, 15000);
        QProcess gdbus;
        gdbus.setProcessEnvironment(session_->Environment());
        gdbus.start("gdbus", {"call", "--session", "--dest", "org.brevak.Manager1", "--object-path",
                              "/org/brevak/Manager1", "--method",
                              "org.brevak.Manager1.SetActiveApplication", "xeyes.desktop"});
        QVERIFY(gdbus.waitForFinished(10000));
        QCOMPARE(gdbus.exitCode(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(CurrentLine(*session_), 2, 15000);
        QProcess bad;
        bad.setProcessEnvironment(session_->Environment());
        bad.start("gdbus", {"call", "--session", "--dest", "org.brevak.Manager1", "--object-path",
                            "/org/brevak/Manager1", "--method",
                            "org.brevak.Manager1.SetActiveApplication", "1", "2"});
        QVERIFY(bad.waitForFinished(10000));
        QVERIFY(bad.exitCode() != 0);
    }

    // A switch never starts while an upload runs; the application in front is taken after it.
    void AnActivationDuringAnUploadIsTakenAfterIt()
    {
        QVERIFY(OnClocksLineAndIdle());
        const int uploads = Uploads(*session_);
        QProcess apply;
        apply.setProcessEnvironment(session_->Environment());
        apply.start(E2eSession::ProgramPath("brevakctl"),
                    {"--data-dir", session_->DataDir(), "apply", "--full"});
        QTRY_VERIFY_WITH_TIMEOUT(Uploads(*session_) > uploads, 15000);
        QVERIFY(Activate(eyesWindow_));
        QTest::qWait(800);  // well past the settle wait
        if (apply.state() == QProcess::NotRunning)
            QSKIP("the whole upload ended before the focus settled");
        QCOMPARE(CurrentLine(*session_), 3);
        QVERIFY(apply.state() == QProcess::NotRunning || apply.waitForFinished(30000));
        QCOMPARE(apply.exitCode(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(CurrentLine(*session_), 2, 15000);
    }

    // With unapplied edits in the window nothing is switched or sent; the window says why.
    void AnActivationWithUnappliedEditsIsHeldAndToldInTheWindow()
    {
        QVERIFY(OnClocksLineAndIdle());
        // The switch's outcome covers the window for a while.
        QTest::qWait(brevak::ApplyProgressOverlay::kDoneShownMs + 300);
        QVERIFY(Activate(QString::number(session_->MainWindow())));
        QTest::qWait(300);
        // A DPI typed into stage 2's field: "DPI Setting" is the column's first header.
        const QPoint column = brevak::layout::kContainer.topLeft();
        session_->ClickAt(column + QPoint(60, 12));
        E2eSession::Settle();
        session_->ClickAt(column + QPoint(0, 22) + brevak::CDlgDPISetting::ValueRect(1).center());
        E2eSession::Settle();
        session_->Type("3000");
        session_->Key("Return");
        E2eSession::Settle(300);
        QCOMPARE(session_->Ctl({"switch", "1"}), 5);  // the window holds the edit
        QCOMPARE(NoticePixels(), 0);

        const int uploads = Uploads(*session_);
        QVERIFY(Activate(eyesWindow_));
        QTRY_VERIFY_WITH_TIMEOUT(session_->ProgramStderr().contains("held back (unapplied edits)"),
                                 5000);
        QTRY_VERIFY_WITH_TIMEOUT(NoticePixels() > 20, 15000);
        session_->SaveShot("focus-held-notice");
        QCOMPARE(CurrentLine(*session_), 3);
        QCOMPARE(Uploads(*session_), uploads);

        // Cancel drops the edit (and closes the window to the tray); the next activation is
        // taken.
        QVERIFY(Activate(QString::number(session_->MainWindow())));
        session_->ClickAt(brevak::layout::kCancelButton.center());
        E2eSession::Settle(300);
        QVERIFY(Activate(eyesWindow_));
        QTRY_COMPARE_WITH_TIMEOUT(CurrentLine(*session_), 2, 15000);
    }
};

QTEST_MAIN(FocusProgramE2eTest)
#include "FocusProgramE2eTest.moc"
