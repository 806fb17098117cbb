// The profile list of the real program under a real X server: Config opens it, New adds a line,
// the close button makes that line current with its files, and brevakctl sees it.
#include <QtTest>

#include "E2eSupport.h"
#include "ProfileListPoints.h"
#include "app/MainWindowLayout.h"

using brevak::e2e::E2eSession;

namespace {

constexpr QPoint kNew = brevak::e2e::kProfileListNew;
constexpr QPoint kClose = brevak::e2e::kProfileListClose;

}  // namespace

class ProfilesE2eTest : public QObject {
    Q_OBJECT

private slots:
    void NewProfileFromTheListBecomesCurrent()
    {
        E2eSession session;
        if (!session.Error().isEmpty())
            QSKIP(qPrintable(session.Error()));
        QVERIFY2(session.StartProgram(), qPrintable(session.Error()));

        session.ClickAt(brevak::layout::kConfigButton.center());
        E2eSession::Settle();
        session.ClickAt(kNew);
        E2eSession::Settle();
        session.SaveShot(QStringLiteral("profile-list"));
        session.ClickAt(kClose);
        const QString config1 = session.DataDir() + QStringLiteral("config1.bin");
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(config1), 10000);
        QCOMPARE(QFileInfo(config1).size(), 1885);

        QByteArray out;
        QCOMPARE(session.Ctl({QStringLiteral("profiles")}, &out), 0);
        QVERIFY2(out.contains("* 2  Profile 2"), out.constData());
        QVERIFY2(out.contains("  1  Profile 1"), out.constData());
        QCOMPARE(session.QuitProgram(), 0);
    }
};

QTEST_GUILESS_MAIN(ProfilesE2eTest)
#include "ProfilesE2eTest.moc"
