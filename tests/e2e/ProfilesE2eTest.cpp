// The profile list of the real program under a real X server: Config opens it, New adds a line,
// the close button makes that line current with its files, and brevakctl sees it; Delete leaves
// the files a new line needs.
#include <QtTest>

#include "E2eSupport.h"
#include "ProfileListPoints.h"
#include "app/MainWindowLayout.h"

using brevak::e2e::E2eSession;

namespace {

constexpr QPoint kNew = brevak::e2e::kProfileListNew;
constexpr QPoint kClose = brevak::e2e::kProfileListClose;
constexpr QPoint kDelete = brevak::e2e::kProfileListDelete;

QString LanguageOf(const QString& textFile)
{
    return QSettings(textFile, QSettings::IniFormat).value(QStringLiteral("Skins/Lan")).toString();
}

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

    // Deleting the last line once took its text file away, language code and all: a new line
    // made there afterwards started the program in no known language, with a box.
    void ANewLineWhereOneWasDeletedKeepsTheLanguage()
    {
        E2eSession session;
        if (!session.Error().isEmpty())
            QSKIP(qPrintable(session.Error()));
        QVERIFY2(session.StartProgram(), qPrintable(session.Error()));
        const QString text1 = session.DataDir() + QStringLiteral("str1.ini");
        session.ClickAt(brevak::layout::kConfigButton.center());
        E2eSession::Settle();
        // New selects its line; a click on it would start renaming it.
        session.ClickAt(kNew);
        E2eSession::Settle();
        const QList<unsigned long> before = session.VisibleTopLevels();
        session.ClickAt(kDelete);
        QTRY_VERIFY_WITH_TIMEOUT(session.VisibleTopLevels().size() > before.size(), 15000);
        // The question's default is Cancel.
        session.Key(QStringLiteral("shift+Tab"));
        session.Key(QStringLiteral("space"));
        QTRY_COMPARE_WITH_TIMEOUT(session.VisibleTopLevels().size(), before.size(), 15000);
        QCOMPARE(LanguageOf(text1), QStringLiteral("EN"));

        session.ClickAt(kNew);
        E2eSession::Settle();
        session.ClickAt(kClose);
        const QString config1 = session.DataDir() + QStringLiteral("config1.bin");
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(config1), 15000);
        QCOMPARE(session.QuitProgram(), 0);
        QCOMPARE(LanguageOf(text1), QStringLiteral("EN"));

        QVERIFY2(session.StartProgram(), qPrintable(session.Error()));
        session.SaveShot(QStringLiteral("new-line-after-delete"));
        QCOMPARE(session.MainRect().size(), brevak::e2e::kMainWindowSize);
        QCOMPARE(session.VisibleTopLevels().size(), 1);
        QByteArray out;
        QCOMPARE(session.Ctl({QStringLiteral("profiles")}, &out), 0);
        QVERIFY2(out.contains("* 2  Profile 2"), out.constData());
        QCOMPARE(session.QuitProgram(), 0);
    }
};

QTEST_GUILESS_MAIN(ProfilesE2eTest)
#include "ProfilesE2eTest.moc"
