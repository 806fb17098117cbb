// Profiles that follow the application in front on a real wlroots compositor: headless sway run
// as an unprivileged user, foot windows with the app ids alpha, beta and gamma, focus moved with
// swaymsg. The wlroots backend's reports, settled on the Qt timer, switch the line once per
// settled focus; a compositor that goes away leaves the backend saying so.
#include <QElapsedTimer>
#include <QtTest>

#include "FollowerProbe.h"
#include "QuickFocus.h"
#include "SwaySupport.h"

using brevak::e2e::SwayCompositor;
using namespace brevak;

class WlrootsFollowE2eTest : public QObject {
    Q_OBJECT

    bool Focus(const QString& appId) { return sway_->Focus(appId); }

    std::unique_ptr<SwayCompositor> sway_;
    std::unique_ptr<brevak::e2e::FollowerProbe> probe_;

private slots:
    void initTestCase()
    {
        if (const QString missing = SwayCompositor::Missing(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        sway_ = std::make_unique<SwayCompositor>();
        const QString failed = sway_->Start();
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        for (const char* id : {"alpha", "beta", "gamma"}) QVERIFY2(sway_->Open(id), id);
    }

    void cleanupTestCase()
    {
        probe_.reset();
        sway_.reset();
    }

    void init()
    {
        probe_ = std::make_unique<brevak::e2e::FollowerProbe>();
        AppRules rules;
        std::string why;
        SetAppRule(rules, "alpha", 2, why);
        SetAppRule(rules, "Beta.desktop", 3, why);
        rules.defaultLine = 1;
        probe_->follower->SetRules(rules);
        FocusStartConfig config;
        config.waylandDisplay = sway_->WaylandDisplay().toStdString();
        probe_->follower->Start(FocusBackendKind::Wlroots, config);
        QCOMPARE(probe_->follower->Backend()->Kind(), FocusBackendKind::Wlroots);
        QVERIFY2(probe_->follower->Backend()->Following(),
                 probe_->follower->Backend()->State().c_str());
        // Start from gamma in front, on the default line.
        probe_->current = 1;
        QVERIFY(Focus("gamma"));
        QTest::qWait(500);
        probe_->Forget();
    }

    void cleanup() { probe_.reset(); }

    void EachApplicationTakesItsLineAndOneWithoutARuleTheDefault()
    {
        QCOMPARE(QString::fromStdString(probe_->follower->Backend()->State()),
                 QString("following sway"));
        QElapsedTimer t;
        t.start();
        QVERIFY(Focus("alpha"));
        QTRY_COMPARE_WITH_TIMEOUT(probe_->Switched(), QStringList{"2:alpha"}, 15000);
        const qint64 alphaMs = t.elapsed();
        QVERIFY2(alphaMs >= 300, "switched before the focus settled");
        QCOMPARE(probe_->reports.value(0), QStringList{"alpha"});
        QVERIFY(Focus("beta"));
        QTRY_COMPARE_WITH_TIMEOUT(probe_->Switched(), (QStringList{"2:alpha", "3:beta"}), 15000);
        QVERIFY(Focus("gamma"));
        QTRY_COMPARE_WITH_TIMEOUT(probe_->Switched(), (QStringList{"2:alpha", "3:beta", "1:gamma"}),
                                  15000);
        QVERIFY(!probe_->switches.back().byRule);
        qInfo("focus to switch: %lld ms", static_cast<long long>(alphaMs));
    }

    void FiveQuickFocusChangesSwitchOnce()
    {
        const qint64 longestGap =
            brevak::e2e::FocusQuickly(QStringList{"alpha", "beta", "alpha", "beta", "alpha"},
                                      [this](const QString& id) { return Focus(id); });
        QVERIFY(longestGap >= 0);
        if (longestGap >= brevak::e2e::kQuickGapMs)
            QSKIP("the machine is too slow for focus changes quicker than the settle wait");
        QTRY_VERIFY_WITH_TIMEOUT(
            !probe_->reports.isEmpty() && probe_->reports.last() == QStringList{"alpha"}, 15000);
        QTest::qWait(800);
        QCOMPARE(probe_->Switched(), QStringList{"2:alpha"});
    }

    // The rules window's list: the applications with a window open, as sway lists them.
    void TheOpenApplicationsAreOffered()
    {
        const QStringList offered = probe_->follower->OfferedApplications();
        for (const char* id : {"alpha", "beta", "gamma"})
            QVERIFY2(offered.count(id) == 1, qPrintable(offered.join(',')));
    }

    // The protocol's message limit is 4 KB: an app id just below it arrives, cut to what is kept
    // and shown as plain text; a window without a rule takes the default.
    void AnAppIdAtTheProtocolLimitIsCutAndTakesTheDefault()
    {
        const QString huge = QString("x").repeated(3900) + "<b>&amp;";
        QVERIFY(sway_->Open(huge));  // a new window is focused by sway
        QTRY_VERIFY_WITH_TIMEOUT(!probe_->reports.isEmpty(), 15000);
        const QString reported = probe_->reports.last().value(0);
        QCOMPARE(reported.size(), 255);
        QVERIFY(reported.startsWith("xxx"));
        QTest::qWait(600);
        QVERIFY(probe_->switches.empty());  // the default line is current already
        QVERIFY(probe_->follower->Backend()->Following());
        QVERIFY(Focus("alpha"));
        QTRY_COMPARE_WITH_TIMEOUT(probe_->Switched(), QStringList{"2:alpha"}, 15000);
    }

    // Last: the compositor is gone for good.
    void TheCompositorGoingAwayStopsTheBackendAndSaysSo()
    {
        sway_->Kill();
        QTRY_VERIFY_WITH_TIMEOUT(!probe_->follower->Backend()->Following(), 15000);
        QCOMPARE(QString::fromStdString(probe_->follower->Backend()->State()),
                 QString("stopped following sway: the compositor went away"));
    }
};

QTEST_MAIN(WlrootsFollowE2eTest)
#include "WlrootsFollowE2eTest.moc"
