// Profiles that follow the application in front on KDE Plasma's real compositor: KWin
// (`kwin_wayland --virtual`) loads the program's script from bin/kwin/, which reports each
// activated window; the program's backend says it follows only once the script has reported.
#include <QtTest>

#include "RealDesktopProgram.h"

using brevak::e2e::RealDesktop;

class KWinProgramE2eTest : public QObject {
    Q_OBJECT

    brevak::e2e::RealDesktopProgram program_{RealDesktop::Kind::KWin};

private slots:
    void initTestCase() { program_.Start(); }
    void cleanupTestCase() { program_.Stop(); }

    void TheProfileFollowsOnceTheScriptHasReported()
    {
        program_.FollowsOnlyOnceReported(
            "kwin: a KWin script (id 0) is loaded; waiting for its first report",
            "kwin: following the active window through a KWin script (id 0)");
    }

    void FocusToSwitchTime() { program_.MedianFocusToSwitch(10); }
};

QTEST_MAIN(KWinProgramE2eTest)
#include "KWinProgramE2eTest.moc"
