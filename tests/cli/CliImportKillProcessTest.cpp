// brevakctl import FILE.json killed (SIGKILL) at each of its file events in the data folder, one
// run a kill: the record, its labels and the macros the document brings are one save, so after
// the next start the folder is the one before the import or the one after it, byte for byte,
// and brevakctl shows that profile.
#include <signal.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QtTest>

#include "CliSupport.h"
#include "e2e/FileEventKiller.h"
#include "e2e/FolderStates.h"
#include "e2e/KillTally.h"

using brevak::e2e::FileEventKiller;
using brevak::e2e::FolderDifference;
using brevak::e2e::FolderState;
using brevak::e2e::KillTally;
using brevak::e2e::PutFolderState;
using brevak::e2e::TakeFolderState;
using brevak::test::CliRun;
using brevak::test::CliSandbox;
using brevak::test::ReadAll;
using brevak::test::WriteAll;

namespace {

const QByteArray kCopyMacro =
    "[MacroName]\r\nMacroCount=1\r\n0=Copy\r\n"
    "[Copy]\r\nDelayTimeSelStatus=0\r\nMacroLoopTimes=1\r\nItemCount=1\r\nItem0=X   Dn\r\n";
const QByteArray kComboMacro =
    "[MacroName]\r\nMacroCount=1\r\n0=Combo\r\n"
    "[Combo]\r\nDelayTimeSelStatus=1\r\nMacroLoopTimes=3\r\nItemCount=3\r\n"
    "Item0=C   Dn\r\nItem1=80 ms\r\nItem2=C   Up\r\n";

bool Stopped(qint64 pid)
{
    const QByteArray stat = ReadAll(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype end = stat.lastIndexOf(')');
    return end > 0 && stat.size() > end + 2 && stat[end + 2] == 'T';
}

// brevakctl with `args`, started stopped so that the killer is armed before its first write;
// the process keeps its id through the exec.
class HeldCtl {
public:
    HeldCtl(const CliSandbox& box, const QStringList& args)
    {
        p_.setProcessEnvironment(box.Environment());
        p_.setWorkingDirectory(box.Root());
        p_.start(
            QStringLiteral("sh"),
            QStringList{QStringLiteral("-c"), QStringLiteral("kill -STOP $$; exec \"$0\" \"$@\""),
                        CliSandbox::Program(QStringLiteral("brevakctl")),
                        QStringLiteral("--data-dir"), box.DataDir(),
                        QStringLiteral("--simulate=10800,pad"), QStringLiteral("--no-waits")} +
                args);
    }
    ~HeldCtl()
    {
        if (p_.state() != QProcess::NotRunning) {
            p_.kill();
            p_.waitForFinished();
        }
    }
    // Waits until it stopped itself; its id, or 0.
    qint64 Held()
    {
        if (!p_.waitForStarted(10000))
            return 0;
        const qint64 pid = p_.processId();
        return QTest::qWaitFor([pid] { return Stopped(pid); }, 10000) ? pid : 0;
    }
    // Lets it go on and waits for its end; true when it ended by itself with exit 0.
    bool Finish()
    {
        ::kill(static_cast<pid_t>(p_.processId()), SIGCONT);
        if (!p_.waitForFinished(60000))
            return false;
        return p_.exitStatus() == QProcess::NormalExit && p_.exitCode() == 0;
    }

private:
    QProcess p_;
};

// What brevakctl shows of the current profile: the fields the import changes.
QString Shown(const CliRun& show)
{
    const QJsonObject view = show.Json()["view"].toObject();
    const QJsonObject fourth = view["buttons"].toArray()[3].toObject();
    return QStringLiteral("%1 Hz, stage 2 %2 DPI, button 4 %3 \"%4\"")
        .arg(view["pollingRateHz"].toInt())
        .arg(view["dpi"].toArray()[1].toObject()["dpi"].toInt())
        .arg(fourth["function"].toString(), fourth["label"].toString());
}

// The main program started on the folder and ended: its start makes whole what a kill left.
bool StartAndEndProgram(const CliSandbox& box)
{
    QProcess program;
    program.setProcessEnvironment(box.Environment());
    program.start(CliSandbox::Program(QStringLiteral("Brevak-10800dpi")),
                  {"--simulate", "--no-waits", "--data-dir", box.DataDir()});
    if (!program.waitForStarted(10000))
        return false;
    const bool up = QTest::qWaitFor(
        [&] { return QFileInfo::exists(box.RuntimeDir() + "/Brevak-10800dpi-sim.socket"); }, 30000);
    const bool ended = box.Run({"quit"}).exitCode == 0 && program.waitForFinished(30000);
    if (!ended) {
        program.kill();
        program.waitForFinished();
    }
    return up && ended && program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0;
}

QString Describe(const CliRun& run)
{
    return QStringLiteral("exit %1, stderr: %2").arg(run.exitCode).arg(QString::fromUtf8(run.err));
}

}  // namespace

class CliImportKillProcessTest : public QObject {
    Q_OBJECT

private slots:
    void AKilledImportLeavesTheOldFolderOrTheNew()
    {
        // The document: another rate and stage, a macro the folder lacks on button 4, a label.
        CliSandbox from;
        QCOMPARE(from.Run({"set", "rate", "250"}).exitCode, 0);
        QCOMPARE(from.Run({"set", "dpi", "2", "2250"}).exitCode, 0);
        QVERIFY(WriteAll(from.File("record.ini"), kComboMacro));
        QCOMPARE(from.Run({"set", "button", "4", "macro", "Combo", "once"}).exitCode, 0);
        const QString exported = from.Root() + "/Game.json";
        QCOMPARE(from.Run({"export", exported}).exitCode, 0);
        QJsonObject doc = QJsonDocument::fromJson(ReadAll(exported)).object();
        QJsonArray buttons = doc["buttons"].toArray();
        QJsonObject fourth = buttons[3].toObject();
        fourth["label"] = QStringLiteral("Fire");
        buttons[3] = fourth;
        doc["buttons"] = buttons;

        // The folder it goes into: a macro of its own, which the import keeps beside the new one.
        CliSandbox box;
        QVERIFY(box.IsValid());
        const QString file = box.Root() + "/Game.json";
        QVERIFY(WriteAll(file, QJsonDocument(doc).toJson()));
        QCOMPARE(box.Run({"set", "rate", "1000"}).exitCode, 0);
        QVERIFY(WriteAll(box.File("record.ini"), kCopyMacro));
        QVERIFY(StartAndEndProgram(box));
        const FolderState before = TakeFolderState(box.DataDir());
        const QString shownBefore = Shown(box.Run({"--json", "show"}));

        // The whole import once, for the folder after it and the number of its file events.
        int events = 0;
        {
            FileEventKiller counter(box.DataDir());
            QVERIFY(counter.Usable());
            HeldCtl whole(box, {"import", file});
            const qint64 pid = whole.Held();
            QVERIFY(pid > 0);
            counter.Arm(static_cast<pid_t>(pid), 0, 0);
            QVERIFY(whole.Finish());
            counter.Disarm();
            events = counter.EventsSeen();
        }
        const QString shownAfter = Shown(box.Run({"--json", "show"}));
        QVERIFY(StartAndEndProgram(box));
        const FolderState after = TakeFolderState(box.DataDir());
        const QStringList changed = FolderDifference(before, after);
        QVERIFY2(changed.contains("config0.bin") && changed.contains("str0.ini") &&
                     changed.contains("record.ini"),
                 qPrintable(changed.join(' ')));
        QVERIFY2(shownAfter.contains("250 Hz") && shownAfter.contains("Fire"),
                 qPrintable(shownAfter));
        QVERIFY2(events >= 3, qPrintable(QString::number(events)));

        KillTally tally(before, after, events);
        for (int n = 1; n <= events; ++n) {
            if (!tally.Takes(n))
                continue;
            QVERIFY(PutFolderState(box.DataDir(), before));
            FileEventKiller killer(box.DataDir());
            HeldCtl ctl(box, {"import", file});
            const qint64 pid = ctl.Held();
            QVERIFY(pid > 0);
            killer.Arm(static_cast<pid_t>(pid), n, 0);
            ctl.Finish();
            if (!killer.Disarm())
                continue;
            const QString at = tally.Killed(n, box.DataDir());

            // A reader sees one profile or the other, never a mix.
            const CliRun show = box.Run({"--json", "show"});
            QVERIFY2(show.exitCode == 0, qPrintable(at + ": " + Describe(show)));
            const QString shown = Shown(show);
            QVERIFY2(shown == shownBefore || shown == shownAfter, qPrintable(at + ": " + shown));
            // The next start of the program finishes or drops what the kill left.
            QVERIFY2(StartAndEndProgram(box), qPrintable(at));
            const FolderState now = TakeFolderState(box.DataDir());
            const QString wrong = tally.Settled(now);
            QVERIFY2(wrong.isEmpty(), qPrintable(at + ": " + wrong));
            QCOMPARE(Shown(box.Run({"--json", "show"})), now == after ? shownAfter : shownBefore);
        }
        qInfo("%s", qPrintable(tally.Summary()));
        QVERIFY2(tally.Missing().isEmpty(), qPrintable(tally.Missing()));
    }
};

QTEST_GUILESS_MAIN(CliImportKillProcessTest)
#include "CliImportKillProcessTest.moc"
