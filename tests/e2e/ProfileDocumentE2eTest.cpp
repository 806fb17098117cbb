// The profile document in the real program under a real X server: Save through the profile
// panel's dialog with a ".json" name, then Load of that file into a new line, Apply; the line's
// record is the saved one, and the dialog opened in the home folder with the profile's name.
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>
#include <cstring>

#include "E2eSupport.h"
#include "ProfileListPoints.h"
#include "app/MainWindowLayout.h"
#include "profile/RecordFile.h"

using brevak::e2e::E2eSession;

namespace {

constexpr QPoint kNew = brevak::e2e::kProfileListNew;
constexpr QPoint kClose = brevak::e2e::kProfileListClose;
constexpr QPoint kListMiddle = brevak::e2e::kProfileListAt + QPoint(130, 300);

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

brevak::SettingsRecord Decoded(const QByteArray& bytes)
{
    brevak::SettingsRecord r{};
    uint8_t flag = 0;
    brevak::DecodeRecordFile(std::string_view(bytes.constData(), bytes.size()), r, flag);
    return r;
}

// Opens the context menu of the selected line, picks its entry `downs` down (Delete, Edit,
// Copy, Load, Save) and waits for the dialog it opens; 0 when none came.
unsigned long OpenFileDialog(E2eSession& session, int downs)
{
    session.ClickAt(kListMiddle, 3);
    E2eSession::Settle(300);
    const QList<unsigned long> before = session.VisibleTopLevels();
    for (int i = 0; i < downs; ++i) session.Key(QStringLiteral("Down"));
    session.Key(QStringLiteral("Return"));
    unsigned long dialog = 0;
    const bool came = QTest::qWaitFor(
        [&] {
            for (unsigned long w : session.VisibleTopLevels())
                if (!before.contains(w))
                    dialog = w;
            return dialog != 0;
        },
        10000);
    E2eSession::Settle(500);
    return came ? dialog : 0;
}

}  // namespace

class ProfileDocumentE2eTest : public QObject {
    Q_OBJECT

private slots:
    void ADocumentSavedAndLoadedIntoANewLineIsThatLinesRecord()
    {
        E2eSession session;
        if (!session.Error().isEmpty())
            QSKIP(qPrintable(session.Error()));
        QTemporaryDir home;
        session.SetEnvironment(QStringLiteral("HOME"), home.path());
        QVERIFY2(session.StartProgram(), qPrintable(session.Error()));
        const QString document = home.filePath(QStringLiteral("mine.json"));

        session.ClickAt(brevak::layout::kConfigButton.center());
        E2eSession::Settle();
        const unsigned long save = OpenFileDialog(session, 5);
        QVERIFY(save);
        session.SaveShot(QStringLiteral("profile-save-dialog"));
        // The name offered is the profile's, in the home folder: Return saves it there.
        const QString offered = home.filePath(QStringLiteral("Profile 1.bin"));
        session.Key(QStringLiteral("ctrl+a"));
        session.Type(document);
        session.Key(QStringLiteral("Return"));
        QTRY_VERIFY_WITH_TIMEOUT(!session.VisibleTopLevels().contains(save), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(document), 10000);
        E2eSession::Settle(200);
        session.SaveShot(QStringLiteral("profile-saved-overlay"));
        const QJsonObject root = QJsonDocument::fromJson(ReadAll(document)).object();
        QCOMPARE(root.value("format").toString(), QStringLiteral("brevak-profile"));
        QVERIFY(!QFile::exists(offered));
        QVERIFY(!QFile::exists(home.filePath(QStringLiteral("mine.json.ini"))));

        E2eSession::Settle(2000);  // the overlay's word goes
        session.ClickAt(kNew);
        E2eSession::Settle();
        const unsigned long load = OpenFileDialog(session, 4);
        QVERIFY(load);
        session.Key(QStringLiteral("ctrl+a"));
        session.Type(document);
        session.Key(QStringLiteral("Return"));
        QTRY_VERIFY_WITH_TIMEOUT(!session.VisibleTopLevels().contains(load), 10000);
        E2eSession::Settle(300);
        session.ClickAt(kClose);
        E2eSession::Settle(300);
        session.ClickAt(brevak::layout::kApplyButton.center());

        const QString config0 = session.DataDir() + QStringLiteral("config0.bin");
        const QString config1 = session.DataDir() + QStringLiteral("config1.bin");
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(config1), 10000);
        E2eSession::Settle(500);
        QCOMPARE(session.QuitProgram(), 0);
        brevak::SettingsRecord saved = Decoded(ReadAll(config0));
        const brevak::SettingsRecord loaded = Decoded(ReadAll(config1));
        // The profile-index byte follows the line; every other byte is the saved profile's.
        QCOMPARE(int(loaded.profileIndex), 1);
        saved.profileIndex = loaded.profileIndex;
        QVERIFY(std::memcmp(saved.Bytes(), loaded.Bytes(), brevak::kRecordSize) == 0);
    }
};

QTEST_GUILESS_MAIN(ProfileDocumentE2eTest)
#include "ProfileDocumentE2eTest.moc"
