// The profile document in the real program under a real X server: Save through the profile
// panel's dialog with a ".json" name, then Load of that file into a new line, Apply; the line's
// record is the saved one, and the dialog opened in the home folder with the profile's name.
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>
#include <cstring>

#include "E2eSupport.h"
#include "ProfileFileDialog.h"
#include "app/MainWindowLayout.h"
#include "profile/RecordFile.h"

using brevak::e2e::AnswerFileDialog;
using brevak::e2e::E2eSession;
using brevak::e2e::OpenProfileFileDialog;
using brevak::e2e::ProfileListEntry;
using brevak::e2e::ReadAll;

namespace {

brevak::SettingsRecord Decoded(const QByteArray& bytes)
{
    brevak::SettingsRecord r{};
    uint8_t flag = 0;
    brevak::DecodeRecordFile(std::string_view(bytes.constData(), bytes.size()), r, flag);
    return r;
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
        const unsigned long save = OpenProfileFileDialog(session, ProfileListEntry::Save);
        QVERIFY(save);
        session.SaveShot(QStringLiteral("profile-save-dialog"));
        // The name offered is the profile's, in the home folder: Return saves it there.
        const QString offered = home.filePath(QStringLiteral("Profile 1.bin"));
        QVERIFY(AnswerFileDialog(session, save, document));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(document), 10000);
        E2eSession::Settle(200);
        session.SaveShot(QStringLiteral("profile-saved-overlay"));
        const QJsonObject root = QJsonDocument::fromJson(ReadAll(document)).object();
        QCOMPARE(root.value("format").toString(), QStringLiteral("brevak-profile"));
        QVERIFY(!QFile::exists(offered));
        QVERIFY(!QFile::exists(home.filePath(QStringLiteral("mine.json.ini"))));

        E2eSession::Settle(2000);  // the overlay's word goes
        session.ClickAt(brevak::e2e::kProfileListNew);
        E2eSession::Settle();
        const unsigned long load = OpenProfileFileDialog(session, ProfileListEntry::Load);
        QVERIFY(load);
        QVERIFY(AnswerFileDialog(session, load, document));
        E2eSession::Settle(300);
        session.ClickAt(brevak::e2e::kProfileListClose);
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
