// The running program killed (SIGKILL) at each file event of a change brevakctl asked of it, one
// run a kill: the change's record and labels are one save, so after the program's next start the
// folder is the one before the change or the one after it, byte for byte, and brevakctl reports
// success only when the change is there.
#include <QtTest>

#include "QueueClients.h"
#include "e2e/FileEventKiller.h"
#include "e2e/FolderStates.h"
#include "e2e/KillTally.h"

using brevak::e2e::FileEventKiller;
using brevak::e2e::FolderDifference;
using brevak::e2e::FolderState;
using brevak::e2e::KillTally;
using brevak::e2e::PutFolderState;
using brevak::e2e::TakeFolderState;
using namespace brevak::test;

class QueueKilledChangeProcessTest : public QObject, public QueueClients {
    Q_OBJECT

public:
    // A dozen starts: without the protocol's waits, which a change does not reach.
    QueueKilledChangeProcessTest() { programArgs_ = {"--no-waits"}; }

private:
    // Ends the program the way a kill does, so that nothing of its own end is written.
    void KillProgram()
    {
        program_->kill();
        program_->waitForFinished();
    }
    // Button 3's function and label and the rate, as brevakctl shows line 1.
    QString Shown()
    {
        const QJsonObject view = Line(1);
        const QJsonObject third = view["buttons"].toArray()[2].toObject();
        return QStringLiteral("%1 Hz, button 3 %2 \"%3\"")
            .arg(view["pollingRateHz"].toInt())
            .arg(third["function"].toString(), third["label"].toString());
    }

private slots:
    void init() { SetUp(); }
    void cleanup() { TearDown(); }

    void AKilledChangeLeavesTheOldFolderOrTheNew()
    {
        const QStringList change = {"set", "button", "3", "media", "next"};
        QCOMPARE(Brevakctl({"set", "rate", "1000"}).code, 0);
        KillProgram();
        QVERIFY(StartProgram({}));
        const QString shownBefore = Shown();
        KillProgram();
        const FolderState before = TakeFolderState(Data());

        // The whole change once, for the folder after it and the number of its file events.
        QVERIFY(StartProgram({}));
        int events = 0;
        {
            FileEventKiller counter(Data());
            QVERIFY(counter.Usable());
            counter.Arm(static_cast<pid_t>(program_->processId()), 0, 0);
            const Run whole = Brevakctl(change);
            QVERIFY2(whole.code == 0, qPrintable(whole.err));
            counter.Disarm();
            events = counter.EventsSeen();
        }
        const QString shownAfter = Shown();
        KillProgram();
        QVERIFY(StartProgram({}));
        KillProgram();
        const FolderState after = TakeFolderState(Data());
        const QStringList changed = FolderDifference(before, after);
        QVERIFY2(changed.contains("config0.bin") && changed.contains("str0.ini"),
                 qPrintable(changed.join(' ')));
        QVERIFY2(shownAfter != shownBefore && shownAfter.contains("media next"),
                 qPrintable(shownAfter));
        QVERIFY2(events >= 3, qPrintable(QString::number(events)));

        KillTally tally(before, after, events);
        for (int n = 1; n <= events; ++n) {
            if (!tally.Takes(n))
                continue;
            QVERIFY(PutFolderState(Data(), before));
            QVERIFY(StartProgram({}));
            FileEventKiller killer(Data());
            killer.Arm(static_cast<pid_t>(program_->processId()), n, 0);
            const Run asked = Brevakctl(change);
            if (!killer.Disarm()) {
                KillProgram();
                continue;
            }
            program_->waitForFinished(10000);
            const QString at =
                tally.Killed(n, Data()) +
                QStringLiteral(", brevakctl exit %1: %2").arg(asked.code).arg(asked.err.trimmed());

            // The next start of the program finishes or drops what the kill left.
            QVERIFY2(StartProgram({}), qPrintable(at));
            const QString shown = Shown();
            KillProgram();
            const FolderState now = TakeFolderState(Data());
            const QString wrong = tally.Settled(now);
            QVERIFY2(wrong.isEmpty(), qPrintable(at + ": " + wrong));
            QCOMPARE(shown, now == after ? shownAfter : shownBefore);
            // A change reported done is there.
            QVERIFY2(asked.code != 0 || now == after, qPrintable(at));
        }
        qInfo("%s", qPrintable(tally.Summary()));
        QVERIFY2(tally.Missing().isEmpty(), qPrintable(tally.Missing()));
    }
};

QTEST_GUILESS_MAIN(QueueKilledChangeProcessTest)
#include "QueueKilledChangeProcessTest.moc"
