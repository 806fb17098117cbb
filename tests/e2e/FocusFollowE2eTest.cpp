// Profiles that follow the application in front, on a real X server with an EWMH window manager
// (openbox) and two client windows of different classes (xeyes, xclock) activated with xdotool:
// the X11 backend's reports, settled on the Qt timer, switch the line once per settled focus.
#include <unistd.h>
#include <xcb/xcb.h>

#include <QElapsedTimer>
#include <QtTest>
#include <cstring>

#include "E2eSupport.h"
#include "FocusDesktop.h"
#include "FollowerProbe.h"
#include "QuickFocus.h"

using brevak::e2e::E2eSession;
using namespace brevak;

class FocusFollowE2eTest : public QObject {
    Q_OBJECT

private:
    bool Activate(const QString& window) { return desktop_->Activate(window); }

    std::unique_ptr<E2eSession> session_;
    std::unique_ptr<brevak::e2e::FocusDesktop> desktop_;
    QString eyesWindow_, clockWindow_;
    std::unique_ptr<brevak::e2e::FollowerProbe> probe_;
    xcb_connection_t* x_ = nullptr;

    // A mapped window of this process (as the program's own are) of class `cls` ("name\0name").
    template <std::size_t N>
    xcb_window_t OwnWindow(const char (&cls)[N])
    {
        const xcb_window_t w = xcb_generate_id(x_);
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x_)).data;
        xcb_create_window(x_, XCB_COPY_FROM_PARENT, w, screen->root, 10, 10, 200, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        const auto atom = [this](const char* name) {
            auto* r = xcb_intern_atom_reply(
                x_, xcb_intern_atom(x_, 0, static_cast<uint16_t>(strlen(name)), name), nullptr);
            const xcb_atom_t a = r->atom;
            free(r);
            return a;
        };
        const uint32_t pid = static_cast<uint32_t>(getpid());
        xcb_change_property(x_, XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL,
                            32, 1, &pid);
        xcb_change_property(x_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, N,
                            cls);
        xcb_map_window(x_, w);
        xcb_flush(x_);
        return w;
    }

private slots:
    void initTestCase()
    {
        if (const QString missing = brevak::e2e::FocusDesktop::Missing(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        session_ = std::make_unique<E2eSession>();
        if (!session_->Error().isEmpty())
            QSKIP(qPrintable(session_->Error()));
        desktop_ = std::make_unique<brevak::e2e::FocusDesktop>(*session_);
        const QString failed = desktop_->Start();
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        eyesWindow_ = desktop_->eyes;
        clockWindow_ = desktop_->clock;
        x_ = xcb_connect(qPrintable(session_->DisplayName()), nullptr);
        QVERIFY(!xcb_connection_has_error(x_));
    }

    void cleanupTestCase()
    {
        probe_.reset();
        if (x_)
            xcb_disconnect(x_);
        desktop_.reset();
        session_.reset();
    }

    void init()
    {
        probe_ = std::make_unique<brevak::e2e::FollowerProbe>();
        AppRules rules;
        std::string why;
        SetAppRule(rules, "xeyes", 2, why);
        SetAppRule(rules, "XClock.desktop", 3, why);
        probe_->follower->SetRules(rules);
        FocusStartConfig config;
        config.display = session_->DisplayName().toStdString();
        probe_->follower->Start(FocusBackendKind::X11, config);
        QVERIFY(probe_->follower->Backend()->Following());
        QCOMPARE(probe_->follower->Backend()->Kind(), FocusBackendKind::X11);
        // Start from the clock in front, settled on its line.
        probe_->current = 3;
        QVERIFY(Activate(clockWindow_));
        QTest::qWait(500);
        QVERIFY(probe_->switches.empty());
        probe_->reports.clear();
    }

    void cleanup() { probe_.reset(); }

    void ActivatingEachWindowSwitchesToItsProfile()
    {
        QElapsedTimer t;
        t.start();
        QVERIFY(Activate(eyesWindow_));
        QTRY_COMPARE_WITH_TIMEOUT(probe_->Switched(), QStringList{"2:XEyes"}, 15000);
        const qint64 eyesMs = t.elapsed();
        // The window manager may report no window for a moment in between.
        QVERIFY2(probe_->reports.contains(QStringList{"XEyes", "xeyes"}),
                 qPrintable(probe_->reports.value(0).join(',')));
        QVERIFY2(eyesMs >= 300, "switched before the focus settled");

        QVERIFY(Activate(clockWindow_));
        QTRY_COMPARE_WITH_TIMEOUT(probe_->Switched(), (QStringList{"2:XEyes", "3:XClock"}), 15000);
        qInfo("activation to switch: %lld ms", static_cast<long long>(eyesMs));
    }

    void FiveQuickActivationsSwitchOnce()
    {
        const qint64 longestGap = brevak::e2e::FocusQuickly(
            QStringList{eyesWindow_, clockWindow_, eyesWindow_, clockWindow_, eyesWindow_},
            [this](const QString& w) { return Activate(w); });
        QVERIFY(longestGap >= 0);
        if (longestGap >= brevak::e2e::kQuickGapMs)
            QSKIP("the machine is too slow for activations quicker than the settle wait");
        QTRY_VERIFY_WITH_TIMEOUT(probe_->reports.size() >= 5, 15000);
        QTest::qWait(800);
        QCOMPARE(probe_->Switched(), QStringList{"2:XEyes"});
    }

    void AnActivationDuringAnUploadIsTakenAfterIt()
    {
        probe_->follower->SetUploadRunning(true);
        QVERIFY(Activate(eyesWindow_));
        QTRY_VERIFY_WITH_TIMEOUT(!probe_->reports.isEmpty(), 15000);
        QTest::qWait(600);
        QVERIFY(probe_->switches.empty());
        probe_->follower->SetUploadRunning(false);
        QCOMPARE(probe_->Switched(), QStringList{"2:XEyes"});
    }

    void TheProgramsOwnWindowChangesNothing()
    {
        // A window that says it belongs to this process, as the main window does; its class
        // would otherwise take line 2.
        const xcb_window_t w = OwnWindow("xeyes\0xeyes");
        QVERIFY(Activate(QString::number(w)));
        QTRY_VERIFY_WITH_TIMEOUT(!probe_->reports.isEmpty(), 15000);
        QTest::qWait(600);
        QVERIFY(probe_->switches.empty());
        xcb_destroy_window(x_, w);
        xcb_flush(x_);
    }

    // Add offers what was in front and what has a window open, each once, never the program.
    void AddOffersTheOpenApplications()
    {
        QVERIFY(Activate(eyesWindow_));
        QTRY_VERIFY_WITH_TIMEOUT(!probe_->reports.isEmpty(), 15000);
        const xcb_window_t own = OwnWindow("owntool\0OwnTool");
        QTest::qWait(300);  // the window manager lists it
        const QStringList offered = probe_->follower->OfferedApplications();
        xcb_destroy_window(x_, own);
        xcb_flush(x_);
        QCOMPARE(offered.value(0), QString("XEyes"));  // in front last
        QCOMPARE(offered.filter("xclock", Qt::CaseInsensitive).size(), 1);
        QVERIFY2(offered.contains("XEyes"), qPrintable(offered.join(',')));
        QCOMPARE(offered.filter("xeyes", Qt::CaseInsensitive).size(), 1);
        QVERIFY2(offered.filter("owntool", Qt::CaseInsensitive).isEmpty(),
                 qPrintable(offered.join(',')));
    }
};

QTEST_MAIN(FocusFollowE2eTest)
#include "FocusFollowE2eTest.moc"
