// Profiles that follow the application in front on GNOME's real compositor: GNOME Shell 43
// (`--headless --wayland --virtual-monitor`) with the shipped extension for GNOME 43 and 44,
// enabled before its start, reporting each focused window; the program's backend says it
// follows only once the extension has reported.
#include <QtTest>

#include "RealDesktopProgram.h"

using brevak::e2e::RealDesktop;

class GnomeShellProgramE2eTest : public QObject {
    Q_OBJECT

    brevak::e2e::RealDesktopProgram program_{RealDesktop::Kind::GnomeShell};

private slots:
    void initTestCase() { program_.Start(); }
    void cleanupTestCase() { program_.Stop(); }

    void TheProfileFollowsOnceTheExtensionHasReported()
    {
        program_.FollowsOnlyOnceReported(
            "gnome: the GNOME Shell extension active-app-legacy@brevak.github.io is enabled; "
            "waiting for its first report",
            "gnome: following the focused window through the GNOME Shell extension "
            "active-app-legacy@brevak.github.io");
    }

    void FocusToSwitchTime() { program_.MedianFocusToSwitch(10); }
};

QTEST_MAIN(GnomeShellProgramE2eTest)
#include "GnomeShellProgramE2eTest.moc"
