// An imported profile survives in the real program under a real X server: New, Load through the
// file dialog, close the list, Apply, quit and start again; the import is still that line's
// record and labels, in its files and for brevakctl.
#include <QtTest>

#include "E2eSupport.h"
#include "ProfileFileDialog.h"
#include "app/MainWindowLayout.h"
#include "profile/FactoryDefaults.h"
#include "profile/RecordFile.h"

using brevak::e2e::AnswerFileDialog;
using brevak::e2e::E2eSession;
using brevak::e2e::OpenProfileFileDialog;
using brevak::e2e::ProfileListEntry;
using brevak::e2e::ReadAll;

class ImportE2eTest : public QObject {
    Q_OBJECT

private slots:
    void AnImportIntoANewLineSurvivesTheNextStart()
    {
        E2eSession session;
        if (!session.Error().isEmpty())
            QSKIP(qPrintable(session.Error()));
        QVERIFY2(session.StartProgram(), qPrintable(session.Error()));

        brevak::SettingsRecord imported{};
        brevak::ApplyFactoryDefaults(imported);
        imported.sensitivityX = 3;
        imported.sensitivityY = 17;
        const std::string bytes = brevak::EncodeRecordFile(imported);
        QTemporaryDir outside;
        const QString source = outside.filePath(QStringLiteral("mine.bin"));
        {
            QFile record(source);
            QVERIFY(record.open(QIODevice::WriteOnly));
            record.write(bytes.data(), static_cast<qint64>(bytes.size()));
            QFile labels(outside.filePath(QStringLiteral("mine.ini")));
            QVERIFY(labels.open(QIODevice::WriteOnly));
            labels.write(
                "[Setting-EN]\nItem1=Fire\nItem2=Menu\nItem3=Scroll\nItem4=Back\n"
                "Item5=Forward\nItem6=Up\nItem7=Down\n");
        }

        session.ClickAt(brevak::layout::kConfigButton.center());
        E2eSession::Settle();
        session.ClickAt(brevak::e2e::kProfileListNew);
        E2eSession::Settle();
        // Load, from the context menu of the new (selected) line.
        const unsigned long dialog = OpenProfileFileDialog(session, ProfileListEntry::Load);
        QVERIFY(dialog);
        QVERIFY(AnswerFileDialog(session, dialog, source));
        E2eSession::Settle(300);
        session.SaveShot(QStringLiteral("import-into-new-line"));
        session.ClickAt(brevak::e2e::kProfileListClose);
        E2eSession::Settle(300);
        session.ClickAt(brevak::layout::kApplyButton.center());

        const QString config1 = session.DataDir() + QStringLiteral("config1.bin");
        QTRY_COMPARE_WITH_TIMEOUT(ReadAll(config1), QByteArray::fromStdString(bytes), 10000);
        QCOMPARE(session.QuitProgram(), 0);

        // The next start keeps it: no factory settings over the import.
        QVERIFY2(session.StartProgram(), qPrintable(session.Error()));
        E2eSession::Settle(500);
        QCOMPARE(session.QuitProgram(), 0);
        QCOMPARE(ReadAll(config1), QByteArray::fromStdString(bytes));
        const QByteArray labels = ReadAll(session.DataDir() + QStringLiteral("str1.ini"));
        QVERIFY2(labels.contains("Item1=Fire") && labels.contains("Item7=Down"),
                 labels.constData());
        QVERIFY2(labels.contains("IsDefault=Y"), labels.constData());
        QByteArray out;
        QCOMPARE(
            session.Ctl({QStringLiteral("show"), QStringLiteral("--profile"), QStringLiteral("2")},
                        &out),
            0);
        QVERIFY2(out.contains("X 3, Y 17"), out.constData());
        QVERIFY2(out.contains("Fire"), out.constData());
    }
};

QTEST_GUILESS_MAIN(ImportE2eTest)
#include "ImportE2eTest.moc"
