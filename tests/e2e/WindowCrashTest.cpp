// Kills the real main program (SIGKILL) at random moments while its window creates, copies,
// deletes, renames, imports, applies and switches profiles, driven with synthetic input under
// Xvfb. Most kills are timed on the program's own file writes, so they land inside saves and
// journaled moves; a kill that leaves a temporary file or the journal behind interrupted one,
// and the test fails when none did. After every kill the program starts again (finishing what
// the kill left) and the data folder is checked: each line's name, record and labels belong
// together (see TaggedProfiles.h), the list and the files agree, and no saved record became
// factory settings. brevakctl must show the same.
// BREVAK_WINDOW_CRASH_SEED replays a run; BREVAK_WINDOW_CRASH_ROUNDS sets its length, shared among
// the shards that run side by side.
#include <QtTest>
#include <algorithm>
#include <random>

#include "E2eSupport.h"
#include "ProfileListPoints.h"
#include "FileEventKiller.h"
#include "FolderStates.h"
#include "TaggedProfiles.h"
#include "app/MainWindowLayout.h"

using brevak::e2e::E2eSession;
using brevak::e2e::FileEventKiller;
using brevak::e2e::WritesInProgress;
using brevak::e2e::TaggedFolder;

namespace {

constexpr QPoint kPanel = brevak::e2e::kProfileListAt;
constexpr QPoint kNew = brevak::e2e::kProfileListNew;
constexpr QPoint kDelete = brevak::e2e::kProfileListDelete;
constexpr QPoint kClose = brevak::e2e::kProfileListClose;
constexpr QPoint kListBelowLines = kPanel + QPoint(130, 400);
// Outside the list: a click there closes it the other way.
constexpr QPoint kElsewhere(560, 40);
constexpr int kListTop = 31;
constexpr int kLineHeight = 15;
const QRgb kSelection = qRgb(143, 32, 32);

QPoint LinePoint(int line)
{
    return kPanel + QPoint(60, kListTop + kLineHeight / 2 + line * kLineHeight);
}

int EnvInt(const char* name, int fallback)
{
    bool ok = false;
    const int v = qEnvironmentVariable(name).toInt(&ok);
    return ok ? v : fallback;
}

// Drives one run of the program; what it believes of the list is checked against the files
// before it is relied on.
class Driver {
public:
    Driver(E2eSession& session, std::mt19937& random, const QString& pool)
        : s_(session), random_(random), pool_(pool)
    {
    }

    bool Running() const { return s_.Program() && s_.Program()->state() == QProcess::Running; }

    // One randomly chosen operation; a short name of what it did.
    QString Step(int& nextTag)
    {
        DismissDialogs();
        if (!listOpen_)
            return OpenList() ? QStringLiteral("open") : QStringLiteral("open failed");
        switch (Pick(9)) {
            case 0:
                if (count_ >= 6)
                    return Switch();
                s_.ClickAt(kNew);
                E2eSession::Settle();
                names_.push_back({});
                ++count_;
                return QStringLiteral("new");
            case 1:
            case 2:
                return count_ >= 6 ? Delete() : Copy();
            case 3:
            case 4:
                return count_ <= 1 ? Copy() : Delete();
            case 5:
                return Rename(Pick(count_), nextTag);
            case 6:
                return ImportAndApply(nextTag);
            case 7:
                return Switch();
            default:
                // Closes the list without choosing: the names are written.
                s_.ClickAt(kElsewhere);
                E2eSession::Settle();
                listOpen_ = false;
                return Pick(2) ? QStringLiteral("close elsewhere") : Apply();
        }
    }

private:
    int Pick(int n) { return n <= 1 ? 0 : static_cast<int>(random_() % static_cast<unsigned>(n)); }

    // The names as the list file has them (the list writes it on Copy, Delete and closing).
    void ReadList()
    {
        TaggedFolder folder(s_.DataDir());
        folder.Check();
        names_.clear();
        for (const auto& line : folder.Lines()) names_.push_back(line.name);
        count_ = static_cast<int>(names_.size());
    }

    int SelectedLine()
    {
        const QImage window = s_.GrabWindow(s_.MainWindow());
        if (window.width() < 300 || window.height() < 200)
            return -1;
        for (int line = 0; line < 6; ++line)
            if (window.pixel(LinePoint(line) + QPoint(60, 0)) == kSelection)
                return line;
        return -1;
    }

    bool Select(int line)
    {
        if (SelectedLine() != line) {
            s_.ClickAt(LinePoint(line));
            E2eSession::Settle(100);
        }
        return SelectedLine() == line;
    }

    // Message boxes the run did not expect (a limit, a failure, a question) go with Escape.
    void DismissDialogs()
    {
        for (int i = 0; i < 3 && Running() && s_.VisibleTopLevels().size() > 1; ++i) {
            s_.Key(QStringLiteral("Escape"));
            E2eSession::Settle(200);
        }
    }

    bool WaitForDialog(const QList<unsigned long>& before, int ms = 3000)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms && Running()) {
            for (unsigned long w : s_.VisibleTopLevels())
                if (!before.contains(w))
                    return true;
            E2eSession::Settle(50);
        }
        return false;
    }

    bool OpenList()
    {
        ReadList();
        // An Apply that is still sending keeps the button from answering for a moment.
        for (int i = 0; i < 3 && !listOpen_ && Running(); ++i) {
            s_.ClickAt(brevak::layout::kConfigButton.center());
            E2eSession::Settle(200);
            listOpen_ = SelectedLine() >= 0;
        }
        return listOpen_;
    }

    void ContextCommand(int downs)
    {
        s_.ClickAt(kListBelowLines, 3);
        E2eSession::Settle(200);
        for (int i = 0; i < downs; ++i) s_.Key(QStringLiteral("Down"));
        s_.Key(QStringLiteral("Return"));
    }

    QString Copy()
    {
        if (!Select(Pick(count_)))
            return QStringLiteral("copy: no selection");
        ContextCommand(3);
        E2eSession::Settle(300);
        ReadList();
        return QStringLiteral("copy");
    }

    QString Delete()
    {
        if (!Select(Pick(count_)))
            return QStringLiteral("delete: no selection");
        const QList<unsigned long> before = s_.VisibleTopLevels();
        s_.ClickAt(kDelete);
        if (!WaitForDialog(before))
            return QStringLiteral("delete: no question");
        // The question's default is Cancel: the focus goes to OK, which takes it.
        s_.Key(QStringLiteral("shift+Tab"));
        s_.Key(QStringLiteral("space"));
        E2eSession::Settle(300);
        ReadList();
        return QStringLiteral("delete");
    }

    // Gives a line without a number a new one, or a numbered line a new name with its number.
    QString Rename(int line, int& nextTag)
    {
        if (!Select(line))
            return QStringLiteral("rename: no selection");
        const int tag = brevak::e2e::NameTag(names_[line]);
        const QString name = tag ? QStringLiteral("T%1 r%2").arg(tag).arg(nextTag++)
                                 : QStringLiteral("T%1 a").arg(nextTag++);
        s_.ClickAt(LinePoint(line));
        E2eSession::Settle(200);
        s_.Key(QStringLiteral("ctrl+a"));
        s_.Type(name);
        s_.Key(QStringLiteral("Return"));
        E2eSession::Settle(100);
        names_[line] = name;
        return QStringLiteral("rename");
    }

    // Load a saved pair into a numbered line (numbering one first), close the list on it and
    // Apply, once the list file shows the line's name.
    QString ImportAndApply(int& nextTag)
    {
        std::vector<int> numbered;
        for (int i = 0; i < count_; ++i)
            if (brevak::e2e::NameTag(names_[i]))
                numbered.push_back(i);
        int line =
            numbered.empty() ? Pick(count_) : numbered[Pick(static_cast<int>(numbered.size()))];
        if (numbered.empty() || Pick(3) == 0) {
            line = Pick(count_);
            Rename(line, nextTag);
        }
        const int tag = brevak::e2e::NameTag(names_[line]);
        if (!tag || !Select(line))
            return QStringLiteral("import: no line");
        const QString source = brevak::e2e::WriteTaggedPair(pool_, tag);
        const QList<unsigned long> before = s_.VisibleTopLevels();
        ContextCommand(4);
        if (!WaitForDialog(before))
            return QStringLiteral("import: no file dialog");
        E2eSession::Settle(300);
        s_.Type(source);
        s_.Key(QStringLiteral("Return"));
        E2eSession::Settle(300);
        s_.ClickAt(kClose);
        E2eSession::Settle(300);
        listOpen_ = false;
        TaggedFolder folder(s_.DataDir());
        folder.Check();
        const int current = folder.CurrentLine();
        if (current < 0 || brevak::e2e::NameTag(folder.Lines()[current].name) != tag) {
            // The run lost track: nothing unapplied may reach another line.
            unsure_ = true;
            return QStringLiteral("import: the list does not show the line");
        }
        return QStringLiteral("import ") + Apply();
    }

    QString Apply()
    {
        s_.ClickAt(brevak::layout::kApplyButton.center());
        E2eSession::Settle(500);
        return QStringLiteral("apply");
    }

    QString Switch()
    {
        Select(Pick(count_));
        s_.ClickAt(kClose);
        E2eSession::Settle(300);
        listOpen_ = false;
        return QStringLiteral("switch");
    }

public:
    bool unsure_ = false;

private:
    E2eSession& s_;
    std::mt19937& random_;
    QString pool_;
    bool listOpen_ = false;
    std::vector<QString> names_;
    int count_ = 0;
};

}  // namespace

class WindowCrashTest : public QObject {
    Q_OBJECT

private slots:
    void KillsWhileTheWindowWorksOnProfilesLoseNothing()
    {
        E2eSession session;
        if (!session.Error().isEmpty())
            QSKIP(qPrintable(session.Error()));
        session.SetEnvironment(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        // Shards run side by side, each its own share of the rounds from its own seed.
        const auto [shard, shards] = brevak::e2e::CurrentShard();
        const unsigned seed = static_cast<unsigned>(
            EnvInt("BREVAK_WINDOW_CRASH_SEED",
                   static_cast<int>(QDateTime::currentMSecsSinceEpoch() % 32768)) +
            shard - 1);
        const int allRounds = EnvInt("BREVAK_WINDOW_CRASH_ROUNDS", 30);
        const int rounds = (allRounds + shards - 1) / shards;
        std::printf("window crash test: shard %d of %d, %d rounds, seed %u (replay with "
                    "BREVAK_WINDOW_CRASH_SEED=%u BREVAK_WINDOW_CRASH_ROUNDS=%d and one shard)\n",
                    shard, shards, rounds, seed, seed, rounds);
        std::fflush(stdout);
        std::mt19937 random(seed);
        QTemporaryDir pool;
        FileEventKiller killer(session.DataDir());
        QVERIFY(killer.Usable());
        TaggedFolder folder(session.DataDir());
        int nextTag = 1;
        int inside = 0;
        int journals = 0;
        int timed = 0;

        const auto fail = [&](int round, const QString& what) {
            session.SaveShot(QStringLiteral("window-crash-%1").arg(round));
            return QStringLiteral("seed %1, round %2: %3").arg(seed).arg(round).arg(what);
        };
        for (int round = 1; round <= rounds + 1; ++round) {
            QElapsedTimer clock;
            clock.start();
            QVERIFY2(session.StartProgram(), qPrintable(fail(round, session.Error())));
            const qint64 started = clock.elapsed();
            // A box at start-up may be the only window shown so far (it has the window's name).
            if (session.VisibleTopLevels().size() > 1 ||
                session.MainRect().size() != brevak::e2e::kMainWindowSize)
                QFAIL(qPrintable(fail(round, QStringLiteral("a message came at start-up"))));
            const QStringList problems = folder.Check();
            QVERIFY2(problems.isEmpty(),
                     qPrintable(fail(round, problems.join(QStringLiteral("; ")))));
            CheckWithCtl(session, folder, round, seed);
            if (QTest::currentTestFailed())
                return;
            if (round > rounds)
                break;

            // Three kills in four come at a file event of the next operations, the rest at a
            // random moment of them.
            const bool onWrite = random() % 4 != 0;
            const int events = onWrite ? 1 + static_cast<int>(random() % 12) : 0;
            const int delayMs = onWrite ? 0 : 200 + static_cast<int>(random() % 4000);
            timed += onWrite ? 0 : 1;
            // Temporary files of a killed save go with the next write; the journal is gone.
            const QStringList before = WritesInProgress(session.DataDir());
            const qint64 checked = clock.elapsed();
            killer.Arm(static_cast<pid_t>(session.Program()->processId()), events, delayMs);
            Driver driver(session, random, pool.path());
            QStringList steps;
            for (int i = 0; i < 8 && driver.Running() && !driver.unsure_; ++i)
                steps << driver.Step(nextTag);
            const bool fired = killer.Disarm();
            if (!fired)
                session.Program()->kill();
            session.Program()->waitForFinished(10000);
            QStringList left = WritesInProgress(session.DataDir());
            for (const QString& name : before) left.removeAll(name);
            inside += left.isEmpty() ? 0 : 1;
            journals += left.contains(QStringLiteral(".changes.journal")) ? 1 : 0;
            std::printf("round %d (start %lld ms, check %lld ms, run %lld ms): %s; killed %s%s\n",
                        round, started, checked - started, clock.elapsed() - checked,
                        qPrintable(steps.join(QStringLiteral(", "))),
                        !fired    ? "after its last step"
                        : onWrite ? qPrintable(QStringLiteral("at file event %1").arg(events))
                                  : qPrintable(QStringLiteral("after %1 ms").arg(delayMs)),
                        left.isEmpty() ? ""
                                       : qPrintable(QStringLiteral(" inside a write (") +
                                                    left.join(u' ') + u')'));
            std::fflush(stdout);
        }
        QCOMPARE(session.QuitProgram(), 0);
        // The next write removes what the kills left.
        QCOMPARE(
            session.Ctl({QStringLiteral("set"), QStringLiteral("rate"), QStringLiteral("1000")}),
            0);
        QVERIFY2(WritesInProgress(session.DataDir()).isEmpty(),
                 qPrintable(WritesInProgress(session.DataDir()).join(u' ')));
        std::printf(
            "window crash test: %d kills, %d inside a write (%d with a journal pending), %d "
            "at a random moment; every line whole after each\n",
            rounds, inside, journals, timed);
        QVERIFY2(inside > 0,
                 qPrintable(QStringLiteral("seed %1: no kill landed inside a write").arg(seed)));
    }

private:
    // brevakctl reads the same folder: the same names, and each numbered line's record and
    // labels in `show`.
    static void CheckWithCtl(E2eSession& session, const TaggedFolder& folder, int round,
                             unsigned seed)
    {
        const auto where = [&](const QString& what) {
            return QStringLiteral("seed %1, round %2: %3").arg(seed).arg(round).arg(what);
        };
        QByteArray out;
        QByteArray err;
        QCOMPARE(session.Ctl({QStringLiteral("profiles")}, &out, &err), 0);
        const auto& lines = folder.Lines();
        for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
            const QString expected =
                QStringLiteral("%1 %2  %3")
                    .arg(i == folder.CurrentLine() ? QStringLiteral("*") : QStringLiteral(" "))
                    .arg(i + 1)
                    .arg(lines[i].name);
            QVERIFY2(
                QString::fromUtf8(out).contains(expected),
                qPrintable(where(
                    QStringLiteral("brevakctl profiles lacks \"%1\": %2").arg(expected, out))));
            if (!lines[i].recordTag)
                continue;
            QByteArray shown;
            QCOMPARE(session.Ctl({QStringLiteral("show"), QStringLiteral("--profile"),
                                  QString::number(i + 1)},
                                 &shown, &err),
                     0);
            const int tag = lines[i].recordTag;
            const QString colour = QStringLiteral("#a5%1").arg(tag, 4, 16, QLatin1Char('0'));
            QVERIFY2(shown.contains(colour.toUtf8()) &&
                         shown.contains(brevak::e2e::TaggedLabel(tag, 7).toUtf8()),
                     qPrintable(where(QStringLiteral("brevakctl show --profile %1 is not T%2's: %3")
                                          .arg(i + 1)
                                          .arg(tag)
                                          .arg(QString::fromUtf8(shown)))));
        }
    }
};

QTEST_GUILESS_MAIN(WindowCrashTest)
#include "WindowCrashTest.moc"
