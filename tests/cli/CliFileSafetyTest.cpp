// Files brevakctl must never misread or clobber: device nodes and FIFOs behind the profile files,
// exports over the program's own files, the wire log, an unknown language, an unreadable macro
// file, the current profile line, and refused values.
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QtTest>

#include "CliSupport.h"
#include "platform/fs/DataFolderLock.h"

using brevak::test::CliRun;
using brevak::test::CliSandbox;
using brevak::test::ReadAll;
using brevak::test::WriteAll;

namespace {

// Text for a failed check. The stderr text goes in last, so a "%1" inside it stays as it is and is
// not taken for a placeholder.
QString Describe(const CliRun& run)
{
    return QStringLiteral("exit %1, stderr: %2").arg(run.exitCode).arg(QString::fromUtf8(run.err));
}

// The data tables carry this as an int column, and each test casts it back with Node(kind).
enum class Node { CharDevice, Fifo };

// A character device (the null device's numbers) or a FIFO at `path`; false when this user may
// not make one.
bool MakeNode(const QString& path, Node kind)
{
    const QByteArray p = QFile::encodeName(path);
    if (kind == Node::Fifo)
        return ::mkfifo(p.constData(), 0600) == 0;
    // Making a character device normally needs a privilege that an ordinary user lacks, while a
    // FIFO does not. Tests with device rows therefore skip on false instead of failing.
    return ::mknod(p.constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
}

// Uses lstat, so a link at `path` does not count as the node it points to, and a FIFO is never
// opened, which could block. A missing path gives false as well, so a deleted node is noticed just
// like a replaced one.
bool IsNode(const QString& path, Node kind)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return kind == Node::Fifo ? S_ISFIFO(st.st_mode) : S_ISCHR(st.st_mode);
}

// Drops the lock file from a snapshot so that comparisons cover only the other files. The map is
// taken by value, so the caller's snapshot keeps its entry; a snapshot without a lock file passes
// through unchanged.
QMap<QString, QByteArray> WithoutLock(QMap<QString, QByteArray> files)
{
    files.remove(".brevak.lock");
    return files;
}

}  // namespace

// The exit codes checked here form a contract: 0 for success, 2 for a refused argument or value, 4
// for a file that cannot be read or written, 5 while another holder has the writer lock. Most
// tests also check that the files on disk were left alone, since an error code by itself does not
// prove that.
class CliFileSafetyTest : public QObject {
    Q_OBJECT

private:
    // Replaced in init(), which Qt Test runs before every test function and every data row, so no
    // row sees the files of another.
    std::unique_ptr<CliSandbox> box_;

    // Lets `show` fill the data folder, so a test can then edit or replace single files. It does
    // not make config0.bin; refusedSetWritesNothing relies on that.
    void Provision()
    {
        const CliRun show = box_->Run({"show"});
        QVERIFY2(show.exitCode == 0, qPrintable(Describe(show)));
    }

    // Gives -1 when the answer holds no number, a value that no expected line can equal, since
    // lines count from 1.
    int CurrentOfProfiles()
    {
        return box_->Run({"profiles", "--json"}).Json().value("current").toInt(-1);
    }

    // Asks the same question as CurrentOfProfiles through another command, so a test can see
    // whether both read the profile list alike.
    int CurrentOfShow()
    {
        return box_->Run({"show", "--json"})
            .Json()
            .value("view")
            .toObject()
            .value("profile")
            .toInt(-1);
    }

private slots:
    void init()
    {
        box_ = std::make_unique<CliSandbox>();
        QVERIFY(box_->IsValid());
    }

    // A save through a link to a device or a FIFO (or onto one) replaces nothing.
    void saveOntoNodeIsRefused_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("throughLink");
        QTest::addColumn<QString>("command");
        // The command is one string that the test splits at the blanks, so no argument in it may
        // contain a blank.
        QTest::newRow("link to a device, reset") << int(Node::CharDevice) << true << "reset";
        QTest::newRow("link to a device, set") << int(Node::CharDevice) << true << "set rate 500";
        QTest::newRow("link to a FIFO, reset") << int(Node::Fifo) << true << "reset";
        QTest::newRow("link to a FIFO, set") << int(Node::Fifo) << true << "set rate 500";
        QTest::newRow("the file is a FIFO, set") << int(Node::Fifo) << false << "set rate 500";
    }

    // Puts a node, or a link to one, where profile 1's record belongs and runs a command that
    // saves. The save has to fail with the record's name in the message and leave both the node
    // and the link in place.
    void saveOntoNodeIsRefused()
    {
        QFETCH(int, kind);
        QFETCH(bool, throughLink);
        QFETCH(QString, command);
        Provision();
        const QString record = box_->File("config0.bin");
        const QString node = throughLink ? box_->Root() + "/node" : record;
        // mkfifo, mknod and link all fail on a path that exists, so the record has to go first.
        // The result is not checked because `show` may have left no record to remove.
        QFile::remove(record);
        if (!MakeNode(node, Node(kind)))
            QSKIP("this user may not make the node");
        if (throughLink)
            QVERIFY(QFile::link(node, record));
        const CliRun run = box_->Run(command.split(' '));
        QVERIFY2(run.exitCode == 4, qPrintable(Describe(run)));
        QVERIFY2(run.err.contains("config0.bin"), qPrintable(Describe(run)));
        // A save that renames a finished temporary file over the path would succeed and leave a
        // regular file here, so the exit code is not enough.
        QVERIFY2(IsNode(node, Node(kind)), "the node was replaced");
        // With a link, the link itself must also survive; without one, the check above already
        // covers the record's path.
        QVERIFY(!throughLink || QFileInfo(record).isSymLink());
    }

    // Temporary files a killed save left beside a link's target go at the next write.
    void staleTemporaryFileBesideLinkTargetIsRemoved()
    {
        // This first write makes config0.bin, which is then moved away and linked back, as a user
        // with a dotfiles folder might have it.
        QVERIFY(box_->Run({"set", "rate", "1000"}).exitCode == 0);
        QDir().mkpath(box_->Root() + "/dotfiles");
        const QString target = box_->Root() + "/dotfiles/config0.bin";
        QVERIFY(QFile::rename(box_->File("config0.bin"), target));
        QVERIFY(QFile::link(target, box_->File("config0.bin")));
        // A pid that no longer runs: a child that has ended.
        QProcess gone;
        gone.start("true");
        QVERIFY(gone.waitForStarted());
        // The pid has to be read while the child runs, as QProcess reports 0 once it has ended.
        // Waiting for the end also reaps the child, so the pid no longer names a process.
        const qint64 pid = gone.processId();
        QVERIFY(gone.waitForFinished());
        // The name is built from the target's file name and the pid of the writer: pid 4321 gives
        // ".config0.bin.tmp-4321-0-0". It lies beside the link's target, not in the data folder.
        const QString stale =
            box_->Root() + QStringLiteral("/dotfiles/.config0.bin.tmp-%1-0-0").arg(pid);
        // Has the same shape but belongs to another file name, so a cleanup that matched only
        // ".tmp-" would wrongly delete it.
        const QString unrelated = box_->Root() + "/dotfiles/.notes.tmp-1-0-0";
        QVERIFY(WriteAll(stale, "half"));
        QVERIFY(WriteAll(unrelated, "mine"));
        const CliRun run = box_->Run({"set", "rate", "500"});
        QVERIFY2(run.exitCode == 0, qPrintable(Describe(run)));
        QVERIFY(!QFile::exists(stale));
        QVERIFY(QFile::exists(unrelated));
        QVERIFY(QFileInfo(box_->File("config0.bin")).isSymLink());
    }

    // An export never writes over one of the program's own files, however the path is spelled.
    void exportOverOwnFileIsRefused_data()
    {
        // The names have no extension, because the export adds one itself:
        // exportIntoDataFolderTakesTheWriterLock passes "backup" and finds "backup.bin".
        QTest::addColumn<QString>("name");  // relative to the sandbox root
        QTest::newRow("another profile's record") << "data/config1";
        QTest::newRow("the profile list") << "data/str";
        QTest::newRow("a profile's labels") << "data/str1";
        QTest::newRow("the macro file") << "data/record";
        QTest::newRow("another spelling") << "data/./config1";
        QTest::newRow("through a linked folder") << "alias/config1";
        QTest::newRow("a record not made yet") << "data/config4";
    }

    void exportOverOwnFileIsRefused()
    {
        QFETCH(QString, name);
        Provision();
        // Goes to profile 2 and back, so that profile 1 is the one exported and config1 belongs to
        // another profile.
        QVERIFY(box_->Run({"switch", "2"}).exitCode == 0);
        QVERIFY(box_->Run({"switch", "1"}).exitCode == 0);
        // A second way into the data folder from outside it. Comparing path text would miss it;
        // the folder has to be resolved.
        QVERIFY(QFile::link(box_->DataDir(), box_->Root() + "/alias"));
        const auto before = box_->Snapshot();
        const CliRun run = box_->Run({"export", box_->Root() + "/" + name});
        QVERIFY2(run.exitCode == 2, qPrintable(Describe(run)));
        QVERIFY2(run.err.contains("own files"), qPrintable(Describe(run)));
        QCOMPARE(WithoutLock(box_->Snapshot()), WithoutLock(before));
    }

    // An export into the data folder is a write there: it waits for the writer lock.
    void exportIntoDataFolderTakesTheWriterLock()
    {
        Provision();
        // The test process holds the lock itself, in the place of another program that is writing.
        brevak::DataFolderLock lock(box_->DataDir().toStdString() + "/");
        brevak::LockHolder holder;
        QVERIFY(lock.LockWriter(std::chrono::milliseconds(0), holder).ok);
        const CliRun held = box_->Run({"export", box_->File("backup")});
        QVERIFY2(held.exitCode == 5, qPrintable(Describe(held)));
        QVERIFY(!QFile::exists(box_->File("backup.bin")));
        // Must come before the second export, which would otherwise be refused like the first. The
        // same command succeeding now shows that the lock alone caused the refusal.
        lock.UnlockWriter();
        const CliRun free = box_->Run({"export", box_->File("backup")});
        QVERIFY2(free.exitCode == 0, qPrintable(Describe(free)));
        // The same 1885 bytes that CliDeviceTest expects of a saved config0.bin, so the export is
        // a whole record.
        QCOMPARE(QFileInfo(box_->File("backup.bin")).size(), 1885);
    }

    // A wire log that is a FIFO or a device is refused at once, by every program.
    void wireLogThatIsNoFileIsRefused_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("program");
        QTest::newRow("FIFO, brevakctl") << int(Node::Fifo) << "brevakctl";
        QTest::newRow("device, brevakctl") << int(Node::CharDevice) << "brevakctl";
        QTest::newRow("FIFO, main program") << int(Node::Fifo) << "Brevak-10800dpi";
    }

    // Starts the program through QProcess instead of the sandbox's Run, because it needs its own
    // time limit and one row runs the main program.
    void wireLogThatIsNoFileIsRefused()
    {
        QFETCH(int, kind);
        QFETCH(QString, program);
        const QString log = box_->Root() + "/log";
        if (!MakeNode(log, Node(kind)))
            QSKIP("this user may not make the node");
        QProcess p;
        p.setProcessEnvironment(box_->Environment());
        QStringList args{"--data-dir", box_->DataDir(), "--simulate", "--wire-log", log};
        // Only brevakctl takes a command word; the main program gets the options alone.
        if (program == "brevakctl")
            args << "show";
        p.start(CliSandbox::Program(program), args);
        // Opening a FIFO for writing normally blocks until a reader comes, and none ever does
        // here. The time limit turns such a hang into a failure, and the kill below ends the
        // process before the check can return from the test.
        const bool ended = p.waitForFinished(10000);
        if (!ended) {
            p.kill();
            p.waitForFinished();
        }
        QVERIFY2(ended, "the program waited on the wire log");
        QCOMPARE(p.exitCode(), 2);
        QVERIFY(p.readAllStandardError().contains("wire log"));
        QVERIFY(IsNode(log, Node(kind)));
    }

    // An unknown language code or an unreadable text file: English, said, and no nameless
    // section; labels a build wrote under [] are read as English ones.
    void unknownLanguageFallsBackToEnglish_data()
    {
        // "en" counts as unknown just like "XX", so the language code is matched with its case.
        QTest::addColumn<QByteArray>("lan");
        QTest::newRow("XX") << QByteArray("XX");
        QTest::newRow("lower case") << QByteArray("en");
        QTest::newRow("empty") << QByteArray("");
    }

    void unknownLanguageFallsBackToEnglish()
    {
        QFETCH(QByteArray, lan);
        Provision();
        // Button 1's label stands under the nameless section, so the test can tell whether old
        // labels are still found after the fall back to English.
        QVERIFY(WriteAll(box_->File("str0.ini"), "[Skins]\r\nLan=" + lan +
                                                     "\r\n[Profile]\r\nIsDefault=Y\r\n"
                                                     "[]\r\nItem1=Old left\r\n"));
        const CliRun show = box_->Run({"show", "--json"});
        QVERIFY2(show.exitCode == 0, qPrintable(Describe(show)));
        QVERIFY2(show.err.contains("str0.ini") && show.err.contains("EN"),
                 qPrintable(Describe(show)));
        const QJsonArray buttons =
            show.Json().value("view").toObject().value("buttons").toArray();
        QCOMPARE(buttons.at(0).toObject().value("label").toString(), QStringLiteral("Old left"));
        // Changing a button makes the program write labels, which shows the section it picks: a
        // new [Setting-EN], with the old [] neither reused nor doubled.
        const CliRun set = box_->Run({"set", "button", "2", "middle"});
        QVERIFY2(set.exitCode == 0, qPrintable(Describe(set)));
        const QByteArray text = ReadAll(box_->File("str0.ini"));
        QVERIFY2(text.contains("[Setting-EN]"), text.constData());
        QCOMPARE(text.count("[]"), 1);  // the old one, left as it was
    }

    void unreadableTextFileIsNamedInEnglish()
    {
        Provision();
        QFile::remove(box_->File("str0.ini"));
        // A folder in the file's place cannot be read as a file by any user, root included, which
        // removing read permission would not ensure.
        QVERIFY(QDir().mkdir(box_->File("str0.ini")));
        const CliRun show = box_->Run({"show"});
        QCOMPARE(show.exitCode, 4);
        QVERIFY2(show.err.contains("str0.ini") && show.err.contains("directory"),
                 qPrintable(Describe(show)));
    }

    // A macro file that cannot be read is no empty one.
    void unreadableMacroFileIsReported_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder") << "folder";
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("binary") << "binary";
        QTest::newRow("UTF-16 without BOM, not ASCII") << "utf16";
    }

    // First applies a good macro, so that the saved record holds it, then makes the macro file
    // unreadable. Apply rebuilds the macro slots from that file, so taking it for an empty one
    // would wipe the macro from the record.
    void unreadableMacroFileIsReported()
    {
        QFETCH(QString, kind);
        Provision();
        const QString macros = box_->File("record.ini");
        QVERIFY(WriteAll(macros, "[MacroName]\r\nMacroCount=1\r\n0=Hello\r\n[Hello]\r\n"
                                 "DelayTimeSelStatus=1\r\nMacroLoopTimes=1\r\nItemCount=2\r\n"
                                 "Item0=C   Dn\r\nItem1=C   Up\r\n"));
        const CliRun listed = box_->Run({"macros", "--json"});
        QCOMPARE(listed.Json().value("macros").toArray().size(), 1);
        QVERIFY(box_->Run({"apply"}).exitCode == 0);
        const QByteArray record = ReadAll(box_->File("config0.bin"));
        QFile::remove(macros);
        if (kind == "folder")
            QVERIFY(QDir().mkdir(macros));
        else if (kind == "fifo")
            QVERIFY(MakeNode(macros, Node::Fifo));
        else if (kind == "binary")
            QVERIFY(WriteAll(macros, QByteArray("[Macro1]\0\x01\x02", 11)));
        else
            QVERIFY(WriteAll(macros, QByteArray("[\0M\0a\0\xE4\0]\0", 12)));
        // Only the two regular files are read back. Reading the FIFO would wait for a writer, and
        // a folder has no bytes; for those the value stays empty and the last check is left out.
        const QByteArray macroBytes = kind == "binary" || kind == "utf16" ? ReadAll(macros) : "";

        // One command that only reads and one that writes, since both have to tell an unreadable
        // file from an empty one.
        for (const QStringList& command : {QStringList{"macros"}, QStringList{"apply"}}) {
            const CliRun run = box_->Run(command);
            QVERIFY2(run.exitCode == 4, qPrintable(command[0] + ": " + Describe(run)));
            QVERIFY2(run.err.contains("record.ini"), qPrintable(Describe(run)));
            QVERIFY2(!run.out.contains("No macros"), run.out.constData());
        }
        QCOMPARE(ReadAll(box_->File("config0.bin")), record);
        if (!macroBytes.isEmpty())
            QCOMPARE(ReadAll(macros), macroBytes);
    }

    // A macro name that is not UTF-8 is assigned by the name `macros` shows for it.
    void macroNameNotInUtf8CanBeAssigned()
    {
        Provision();
        // The single byte E9 is "é" in Latin-1 but not valid UTF-8 when a line break or "]"
        // follows it.
        QVERIFY(WriteAll(box_->File("record.ini"),
                         "[MacroName]\r\nMacroCount=1\r\n0=Caf\xE9\r\n[Caf\xE9]\r\n"
                         "DelayTimeSelStatus=1\r\nMacroLoopTimes=1\r\nItemCount=2\r\n"
                         "Item0=C   Dn\r\nItem1=C   Up\r\n"));
        const QString shown = box_->Run({"macros", "--json"})
                                  .Json()
                                  .value("macros")
                                  .toArray()
                                  .at(0)
                                  .toObject()
                                  .value("name")
                                  .toString();
        // Four characters: "Caf" and one that stands for the odd byte. Which one it is does not
        // matter, as long as `set` accepts the shown name in the next step.
        QVERIFY2(shown.startsWith("Caf") && shown.size() == 4, qPrintable(shown));
        const CliRun run = box_->Run({"set", "button", "3", "macro", shown});
        QVERIFY2(run.exitCode == 0, qPrintable(Describe(run)));
        const QJsonObject view = box_->Run({"show", "--json"}).Json().value("view").toObject();
        QCOMPARE(view.value("buttons").toArray().at(2).toObject().value("function").toString(),
                 "macro " + shown + " once");
    }

    // One rule for the current line, whatever the command.
    void everyCommandAgreesOnTheCurrentLine_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<int>("current");
        QTest::newRow("name in another case")
            << QByteArray("CurProfileName=WORK\r\nItemCount=2\r\nItem0=Game\r\nItem1=Work\r\n")
            << 2;
        // "Gaming 10" comes first and also begins with "gaming 1", but the equal name in Item1 has
        // to win over it.
        QTest::newRow("exact name before a longer one")
            << QByteArray("CurProfileName=gaming 1\r\nItemCount=2\r\nItem0=Gaming 10\r\n"
                          "Item1=Gaming 1\r\n")
            << 2;
        // No item equals "Gam", so the one that begins with it is taken.
        QTest::newRow("a prefix only")
            << QByteArray("CurProfileName=Gam\r\nItemCount=2\r\nItem0=Work\r\nItem1=Gaming\r\n")
            << 2;
        QTest::newRow("the same name twice")
            << QByteArray("CurProfileName=Same\r\nItemCount=3\r\nItem0=A\r\nItem1=Same\r\n"
                          "Item2=SAME\r\n")
            << 2;
    }

    void everyCommandAgreesOnTheCurrentLine()
    {
        QFETCH(QByteArray, list);
        QFETCH(int, current);
        Provision();
        QVERIFY(WriteAll(box_->File("str.ini"), "[Profile]\r\n" + list));
        QCOMPARE(CurrentOfProfiles(), current);
        QCOMPARE(CurrentOfShow(), current);
        // A set changes the line both name.
        QVERIFY(box_->Run({"set", "rate", "250"}).exitCode == 0);
        // Reads the profile back by its number, so this check does not depend on the rule for the
        // current line. The rate 250 differs from the factory 500, so it shows that the set
        // reached this profile.
        const QJsonObject view =
            box_->Run({"show", "--json", "--profile", QString::number(current)})
                .Json()
                .value("view")
                .toObject();
        QCOMPARE(view.value("pollingRateHz").toInt(), 250);
    }

    // A switch never leaves two lines with one name, so the list and the commands still agree.
    void switchNeverMakesTwoLinesWithOneName_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<int>("line");
        QTest::newRow("a renamed line has the new line's name")
            << QByteArray("CurProfileName=Profile 1\r\nItemCount=2\r\nItem0=Profile 1\r\n"
                          "Item1=Profile 6\r\n")
            << 6;
        QTest::newRow("switch to the second of two equal names")
            << QByteArray("CurProfileName=A\r\nItemCount=2\r\nItem0=A\r\nItem1=a\r\n") << 2;
    }

    void switchNeverMakesTwoLinesWithOneName()
    {
        QFETCH(QByteArray, list);
        QFETCH(int, line);
        Provision();
        QVERIFY(WriteAll(box_->File("str.ini"), "[Profile]\r\n" + list));
        const CliRun run = box_->Run({"switch", QString::number(line)});
        QVERIFY2(run.exitCode == 0, qPrintable(Describe(run)));
        const QJsonArray names =
            box_->Run({"profiles", "--json"}).Json().value("profiles").toArray();
        QSet<QString> distinct;
        // Names are compared in lower case, as the current line is looked up without regard to
        // case: "A" and "a" leave one entry for two names, and the size check fails.
        for (const auto& n : names) distinct.insert(n.toString().toLower());
        QCOMPARE(distinct.size(), names.size());
        QCOMPARE(CurrentOfProfiles(), line);
        QCOMPARE(CurrentOfShow(), line);
    }

    // A refused value leaves the folder as `show` leaves it.
    void refusedSetWritesNothing_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("DPI out of range") << QStringList{"set", "dpi", "1", "20000"};
        QTest::newRow("function not offered") << QStringList{"set", "button", "2", "fn"};
        QTest::newRow("no such macro") << QStringList{"set", "button", "3", "macro", "Nope"};
        QTest::newRow("the last click") << QStringList{"set", "button", "1", "off"};
        // A lenient number parser would read this and the next row as 800, and the hex row as
        // 1000, a valid rate. They are refused for their spelling, not their value.
        QTest::newRow("plus sign") << QStringList{"set", "dpi", "1", "+800"};
        QTest::newRow("blank") << QStringList{"set", "dpi", "1", " 800"};
        QTest::newRow("hex") << QStringList{"set", "rate", "0x3e8"};
    }

    void refusedSetWritesNothing()
    {
        QFETCH(QStringList, args);
        Provision();
        const auto afterShow = WithoutLock(box_->Snapshot());
        // Makes sure the comparison below means something: a refused command that still saved a
        // default record would add config0.bin and be caught.
        QVERIFY(!afterShow.contains("config0.bin"));
        const CliRun run = box_->Run(args);
        QVERIFY2(run.exitCode == 2, qPrintable(Describe(run)));
        QCOMPARE(WithoutLock(box_->Snapshot()), afterShow);
    }

    // Every number on the command line follows one rule: digits, leading zeros allowed.
    void numbersFollowOneRule_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exit");
        // Read as decimal 500. Taking the leading zero for octal would give 320.
        QTest::newRow("leading zero DPI") << QStringList{"set", "dpi", "1", "0500"} << 0;
        // Refused for its value, not its zero: 7 is above the highest level, while "06" in the
        // next row is accepted.
        QTest::newRow("leading zero level") << QStringList{"set", "light", "neon", "07"} << 2;
        QTest::newRow("leading zero level in range")
            << QStringList{"set", "light", "neon", "06"} << 0;
        QTest::newRow("leading zero stage") << QStringList{"set", "stage", "02", "on"} << 0;
        QTest::newRow("leading zero line") << QStringList{"switch", "02"} << 0;
        QTest::newRow("plus line") << QStringList{"switch", "+2"} << 2;
        QTest::newRow("plus profile option") << QStringList{"show", "--profile", "+1"} << 2;
        QTest::newRow("blank sensitivity") << QStringList{"set", "sensitivity", " 3", "4"} << 2;
    }

    // Runs without Provision, so each command is the first one in a new sandbox and has to work,
    // or refuse, from there.
    void numbersFollowOneRule()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exit);
        const CliRun run = box_->Run(args);
        QVERIFY2(run.exitCode == exit, qPrintable(Describe(run)));
    }
};

QTEST_GUILESS_MAIN(CliFileSafetyTest)
#include "CliFileSafetyTest.moc"
