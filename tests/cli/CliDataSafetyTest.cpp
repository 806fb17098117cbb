// brevakctl against damaged, odd and contended data folders: nothing the user has is lost or
// shown wrongly, and every failure names its file.
#include <sys/stat.h>

#include <QJsonArray>
#include <QtTest>

#include "CliSupport.h"
#include "platform/qt/SingleInstance.h"

using brevak::test::CliRun;
using brevak::test::CliSandbox;
using brevak::test::ReadAll;
using brevak::test::WriteAll;

namespace {

QString Describe(const CliRun& run)
{
    return QStringLiteral("exit %1, stderr: %2").arg(run.exitCode).arg(QString::fromUtf8(run.err));
}

// Widens ASCII by adding a zero byte to each character: 'P' (0x50) becomes 50 00 in little endian
// and 00 50 in big endian. It writes no byte order mark; the callers put one in front where they
// want it.
QByteArray Utf16(const QByteArray& ascii, bool bigEndian)
{
    QByteArray out;
    for (char c : ascii) {
        out += bigEndian ? QByteArray(1, '\0') + c : QByteArray(1, c) + '\0';
    }
    return out;
}

const QByteArray kList =
    "[Profile]\r\nCurProfileName=Work\r\nItemCount=2\r\nItem0=Game\r\nItem1=Work\r\n";

}  // namespace

// Each test prepares a data folder in some awkward state, runs the command on it and compares
// files before and after. Most start with Customise, so that there is a user setting to lose; a
// test that leaves it out starts on a folder that has not been set up.
class CliDataSafetyTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CliSandbox> box_;

    // A provisioned folder whose profile 1 differs from the factory defaults.
    void Customise()
    {
        const CliRun set = box_->Run({"set", "rate", "1000"});
        QVERIFY2(set.exitCode == 0, qPrintable(Describe(set)));
    }

private slots:
    void init()
    {
        box_ = std::make_unique<CliSandbox>();
        QVERIFY(box_->IsValid());
    }

    void profileListInOtherEncodingsIsRead_data()
    {
        QTest::addColumn<QByteArray>("list");
        // Without a mark the encoding has to be recognised from the bytes themselves.
        QTest::newRow("utf-16le without bom") << Utf16(kList, false);
        QTest::newRow("utf-16be with bom") << QByteArray("\xFE\xFF") + Utf16(kList, true);
        QTest::newRow("utf-16le with bom") << QByteArray("\xFF\xFE") + Utf16(kList, false);
    }

    void profileListInOtherEncodingsIsRead()
    {
        QFETCH(QByteArray, list);
        Customise();
        QVERIFY(WriteAll(box_->File("str.ini"), list));
        // Taken after the list is replaced and before the command runs, so a profile that is set
        // up again because of a misread list would show as a change.
        const QByteArray record = ReadAll(box_->File("config0.bin"));
        const CliRun run = box_->Run({"profiles", "--json"});
        QVERIFY2(run.exitCode == 0, qPrintable(Describe(run)));
        QCOMPARE(run.Json().value("current").toInt(), 2);
        QCOMPARE(run.Json().value("profiles").toArray().size(), 2);
        QCOMPARE(ReadAll(box_->File("config0.bin")), record);
        QCOMPARE(ReadAll(box_->File("str.ini")), list);
    }

    void unusableProfileListIsReportedAndNothingIsWritten_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QString>("command");
        QByteArray garbage(600, '\0');
        // Binary noise that is the same on every run. 7919 leaves 138 when divided by 251, so the
        // bytes begin 0, 138, 25; as 251 is prime, the first 251 are all different.
        for (int i = 0; i < garbage.size(); ++i) garbage[i] = char((i * 7919) % 251);
        QTest::newRow("binary, profiles") << garbage << "profiles";
        QTest::newRow("binary, show") << garbage << "show";
        // Counts 7 and 0 lie just outside the possible 1 to 6 lines, in a file that is otherwise
        // readable text.
        QTest::newRow("item count 7, profiles")
            << QByteArray("[Profile]\nCurProfileName=A\nItemCount=7\nItem0=A\n") << "profiles";
        QTest::newRow("item count 0, show")
            << QByteArray("[Profile]\nCurProfileName=A\nItemCount=0\n") << "show";
        QTest::newRow("binary, set") << garbage << "set";
    }

    void unusableProfileListIsReportedAndNothingIsWritten()
    {
        QFETCH(QByteArray, list);
        QFETCH(QString, command);
        Customise();
        QVERIFY(WriteAll(box_->File("str.ini"), list));
        const auto before = box_->Snapshot();
        // The rate is 500 because Customise set 1000: if the refused command did save, the
        // snapshot would differ.
        const QStringList args =
            command == "set" ? QStringList{"set", "rate", "500"} : QStringList{command};
        const CliRun run = box_->Run(args);
        QVERIFY2(run.exitCode == 4, qPrintable(Describe(run)));
        QVERIFY2(run.err.contains("str.ini"), run.err.constData());
        // An unreadable list must not be passed off as a list or profile with nothing in it.
        QVERIFY(!run.out.contains("empty"));
        QCOMPARE(box_->Snapshot(), before);
    }

    void damagedRecordIsNeitherShownNorSent_data()
    {
        QTest::addColumn<QByteArray>("record");
        // Both are shorter than a whole record, which has 1885 bytes. The empty file is what an
        // interrupted write can leave behind.
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("short") << QByteArray(1000, '\0');
    }

    void damagedRecordIsNeitherShownNorSent()
    {
        QFETCH(QByteArray, record);
        Customise();
        QVERIFY(WriteAll(box_->File("config0.bin"), record));
        const auto before = box_->Snapshot();
        QList<int> wireLines;
        // The order matters: show fills wireLines[0] and apply wireLines[1], which are compared
        // below.
        for (const QString command : {"show", "apply"}) {
            // A log of its own for each command, so that their line counts can be compared.
            const QString wire = box_->Root() + "/" + command + ".log";
            const CliRun run = box_->Run({"--wire-log", wire, command});
            QVERIFY2(run.exitCode == 4, qPrintable(command + ": " + Describe(run)));
            QVERIFY(run.err.contains("config0.bin is damaged"));
            QVERIFY(run.err.contains("brevakctl reset"));
            QVERIFY(!run.out.contains("record"));
            wireLines << ReadAll(wire).count('\n');
        }
        QCOMPARE(box_->Snapshot(), before);
        // apply got no further than show: finding the devices, no upload.
        QCOMPARE(wireLines[1], wireLines[0]);
        // A reset rebuilds it from the base record.
        const CliRun reset = box_->Run({"reset"});
        QVERIFY2(reset.exitCode == 0, qPrintable(Describe(reset)));
        // A whole record again, not the 0 or 1000 bytes written above.
        QCOMPARE(QFileInfo(box_->File("config0.bin")).size(), 1885);
        QCOMPARE(box_->Run({"show"}).exitCode, 0);
    }

    // Killed between first use's two writes, the old order left the mark without the record.
    void missingRecordOfASetUpProfileStartsAgainAndSaysSo()
    {
        // Sets the profile up first; without that, the absent record would be an ordinary first
        // use and need no message.
        Customise();
        QVERIFY(QFile::remove(box_->File("config0.bin")));
        const CliRun show = box_->Run({"show", "--json"});
        QVERIFY2(show.exitCode == 0, qPrintable(Describe(show)));
        QVERIFY(show.err.contains("config0.bin was missing"));
        const QByteArray record =
            QByteArray::fromHex(show.Json().value("record").toString().toLatin1());
        // The first byte of config.bin is not part of the record, so the comparison starts at the
        // second. Equality also shows that the 1000 Hz setting is gone: the profile starts from
        // the base record.
        QCOMPARE(record, ReadAll(box_->File("config.bin")).mid(1));
        // Rules out two empty or all-zero records that would compare equal; for an empty one the
        // test is 0 < 0 and fails.
        QVERIFY(record.count('\0') < record.size());
    }

    // A run with a file-size limit cannot write the record: the summary must not claim it saved.
    void failedSaveIsNotReportedAsSaved()
    {
        Customise();
        QProcess p;
        p.setProcessEnvironment(box_->Environment());
        // The shell ignores SIGXFSZ, and an ignored signal stays ignored across exec, so a write
        // past the limit returns an error instead of killing the command. One block is 512 or 1024
        // bytes depending on the shell; the 1885-byte record exceeds both. The program path
        // arrives as $0 and its arguments as $@.
        p.start("/bin/sh", {"-c", "trap '' XFSZ; ulimit -f 1; exec \"$0\" \"$@\"",
                            CliSandbox::Program("brevakctl"), "--data-dir", box_->DataDir(),
                            "--simulate=10800", "--no-waits", "apply"});
        QVERIFY(p.waitForFinished(60000));
        const QByteArray out = p.readAllStandardOutput(), err = p.readAllStandardError();
        QCOMPARE(p.exitCode(), 4);
        QVERIFY2(out.contains("profile 1 could not be saved"), out.constData());
        // The full stop matters: the message for the failure contains the word "saved" too.
        QVERIFY(!out.contains("saved."));
        QVERIFY2(err.contains("config0.bin: File too large"), err.constData());
    }

    // A text file over the size cap is named, not the record file next to it.
    void failureNamesTheFileThatFailed()
    {
        Customise();
        QFile text(box_->File("str0.ini"));
        QVERIFY(text.open(QIODevice::ReadWrite));
        // 65 MiB, or 68157440 bytes.
        QVERIFY(text.resize(qint64(65) << 20));  // sparse: costs no disk space
        text.close();
        const CliRun run = box_->Run({"show"});
        QCOMPARE(run.exitCode, 4);
        QVERIFY2(run.err.contains("str0.ini"), run.err.constData());
        QVERIFY(!run.err.contains("config0.bin"));
    }

    // Profile 2 is current and was never used: the main program's start would set it up, a
    // reading command must not.
    void readingCommandsWriteNothing()
    {
        Customise();
        // Makes B, the second line, current. Its record would be config1.bin, as file numbers
        // start at 0.
        QVERIFY(WriteAll(box_->File("str.ini"),
                         "[Profile]\nCurProfileName=B\nItemCount=2\nItem0=A\nItem1=B\n"));
        const auto before = box_->Snapshot();
        for (const QString command : {"show", "profiles", "macros"}) {
            const CliRun run = box_->Run({command});
            QVERIFY2(run.exitCode == 0, qPrintable(command + ": " + Describe(run)));
        }
        QCOMPARE(box_->Snapshot(), before);
        QVERIFY(!QFileInfo::exists(box_->File("config1.bin")));
    }

    // The main program started from another session (another runtime folder) holds the data
    // folder's own lock: a writing command sees it.
    void mainProgramIsSeenFromAnotherRuntimeFolder()
    {
        const QString main = CliSandbox::Program("Brevak-10800dpi");
        if (!QFileInfo(main).isExecutable())
            QSKIP("the main program is not built");
        Customise();
        QProcessEnvironment other = box_->Environment();
        const QString otherRun = box_->Root() + "/other-run";
        QVERIFY(QDir().mkpath(otherRun));
        // A runtime folder is expected to be open to its owner alone.
        QFile::setPermissions(otherRun, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        other.insert("XDG_RUNTIME_DIR", otherRun);
        QProcess program;
        program.setProcessEnvironment(other);
        program.start(main, {"--simulate", "--no-waits", "--data-dir", box_->DataDir()});
        QVERIFY(program.waitForStarted());
        const QString socket = otherRun + "/Brevak-10800dpi-sim.socket";
        // The socket appears once the program is far enough in its start; waitForStarted only
        // tells that the process exists.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socket), 20000);

        // Taken after the start, so that files the main program writes while starting do not count
        // as changes by the refused command.
        const auto before = box_->Snapshot();
        const CliRun refused = box_->Run({"set", "rate", "500"});
        QCOMPARE(refused.exitCode, 5);
        QVERIFY2(refused.err.contains("main program"), refused.err.constData());
        QCOMPARE(box_->Snapshot(), before);
        // With --force the same command goes through although the main program is still running.
        const CliRun forced = box_->Run({"set", "rate", "500", "--force"});
        QVERIFY2(forced.exitCode == 0, qPrintable(Describe(forced)));

        program.terminate();
        QVERIFY(program.waitForFinished(15000));
        // No --force this time: once the main program has ended, its lock no longer stands in the
        // way.
        QCOMPARE(box_->Run({"set", "rate", "1000"}).exitCode, 0);
    }

    // Another brevakctl holding the lock is named as such, not blamed on the main program.
    void anotherCommandHoldingTheLockIsNamed()
    {
        Customise();
        // A process the kernel knows as "brevakctl" that does nothing.
        const QString fake = box_->Root() + "/fake/brevakctl";
        // Linux takes a process's name from the file it executes, so a copy of sleep under this
        // name is enough.
        QVERIFY(QDir().mkpath(box_->Root() + "/fake"));
        QVERIFY(QFile::copy("/bin/sleep", fake));
        QProcess holder;
        holder.start(fake, {"30"});
        QVERIFY(holder.waitForStarted());
        brevak::SingleInstance lock("Brevak_Mutex", box_->RuntimeDir());
        QVERIFY(lock.IsPrimary());
        // The test process holds the lock, but the file now names the sleeping process. The
        // command has to look up that pid to learn who is in the way.
        QVERIFY(WriteAll(lock.path(), QByteArray::number(holder.processId()) + "\n"));

        // Even --force is refused here: it gets past the main program, not past another command
        // that may be writing.
        const CliRun run = box_->Run({"set", "rate", "500", "--force"});
        QCOMPARE(run.exitCode, 5);
        QVERIFY2(run.err.contains(
                     QStringLiteral("another brevakctl (pid %1)").arg(holder.processId()).toUtf8()),
                 run.err.constData());
        // Advice to quit the main program would be useless against another command.
        QVERIFY(!run.err.contains("brevakctl quit"));
        holder.kill();
        holder.waitForFinished();
    }

    void importWithoutLabelFileTakesTheFunctionsCaptions()
    {
        // A media function and a key, so that captions of two different kinds have to be rebuilt.
        QCOMPARE(box_->Run({"set", "button", "3", "media", "next"}).exitCode, 0);
        QCOMPARE(box_->Run({"set", "button", "7", "key", "F5"}).exitCode, 0);
        const QJsonArray buttons = box_->Run({"show", "--json"})
                                       .Json()
                                       .value("view")
                                       .toObject()
                                       .value("buttons")
                                       .toArray();
        const QString base = box_->Root() + "/saved";
        QCOMPARE(box_->Run({"export", base}).exitCode, 0);
        // Export writes the labels to a separate .ini beside the .bin. With it removed, import has
        // to derive them from the functions.
        QVERIFY(QFile::remove(base + ".ini"));
        // Changes button 3 after the export; otherwise the final comparison would hold even if
        // import did nothing.
        QCOMPARE(box_->Run({"set", "button", "3", "middle"}).exitCode, 0);

        const CliRun in = box_->Run({"import", base + ".bin"});
        QVERIFY2(in.exitCode == 0, qPrintable(Describe(in)));
        QVERIFY(in.err.contains("saved.ini was not found"));
        const QJsonArray after = box_->Run({"show", "--json"})
                                     .Json()
                                     .value("view")
                                     .toObject()
                                     .value("buttons")
                                     .toArray();
        QCOMPARE(after, buttons);
        // Index 2 is button 3. Two lists that both lacked labels would have compared equal above.
        QVERIFY(!after.at(2).toObject().value("label").toString().isEmpty());
    }

    // Opening a FIFO for reading blocks until someone opens it for writing, and nobody does here.
    // The command therefore has to notice the file type before it waits for data, both for a file
    // named by the user and for the profile's own record.
    void fifosAreRefusedWithoutHanging()
    {
        Customise();
        const QString fifo = box_->Root() + "/pipe.bin";
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        CliRun run = box_->RunRaw({"--data-dir", box_->DataDir(), "import", fifo}, 10000);
        QVERIFY2(run.exitCode == 4, qPrintable(Describe(run)));
        QVERIFY(run.err.contains("pipe.bin"));
        // The second half puts the FIFO where the record belongs, so the ordinary loading path
        // meets it.
        QVERIFY(QFile::remove(box_->File("config0.bin")));
        QCOMPARE(::mkfifo(QFile::encodeName(box_->File("config0.bin")).constData(), 0600), 0);
        run = box_->RunRaw({"--data-dir", box_->DataDir(), "show"}, 10000);
        QVERIFY2(run.exitCode == 4, qPrintable(Describe(run)));
        QVERIFY(run.err.contains("not a regular file"));
    }

    void colourIsExactlySixHexDigits_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("exit");
        QTest::newRow("plain") << "12ab34" << 0;
        QTest::newRow("hash") << "#12AB34" << 0;
        // The refused values from here on are six characters long. A general number parser would
        // accept a prefix, sign or blank, and a check of the length alone would let them through;
        // "#fffff" has six characters but five digits.
        QTest::newRow("0x prefix") << "0x1234" << 2;
        QTest::newRow("plus sign") << "+12345" << 2;
        QTest::newRow("leading blank") << " fffff" << 2;
        QTest::newRow("trailing blank") << "fffff " << 2;
        QTest::newRow("five digits") << "#fffff" << 2;
    }

    void colourIsExactlySixHexDigits()
    {
        QFETCH(QString, value);
        QFETCH(int, exit);
        QCOMPARE(box_->Run({"set", "color", "1", value}).exitCode, exit);
    }

    void unwritableWireLogIsRefusedFirst()
    {
        const CliRun run =
            box_->Run({"--wire-log", box_->Root() + "/no/such/dir/wire.log", "show"});
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.err.contains("wire.log"));
        // Nothing was set up before in this test, so an absent data folder proves that the log is
        // opened before any other work.
        QVERIFY(!QFileInfo::exists(box_->DataDir()));
    }

    void savingKeepsASymlinkedProfileFile()
    {
        Customise();
        const QString dotfiles = box_->Root() + "/dotfiles";
        QVERIFY(QDir().mkpath(dotfiles));
        // Moves the record elsewhere and leaves a link in its place, as people do who keep their
        // settings in one folder.
        QVERIFY(QFile::rename(box_->File("config0.bin"), dotfiles + "/config0.bin"));
        QVERIFY(QFile::link(dotfiles + "/config0.bin", box_->File("config0.bin")));
        QCOMPARE(box_->Run({"set", "rate", "500"}).exitCode, 0);
        // Saving by renaming a new file over the link would replace it with a regular file and
        // leave the linked record out of date.
        QVERIFY(QFileInfo(box_->File("config0.bin")).isSymLink());
        const QJsonObject view = box_->Run({"show", "--json"}).Json().value("view").toObject();
        // Reading back through the link shows that the new rate was really stored.
        QCOMPARE(view.value("pollingRateHz").toInt(), 500);
    }
};

QTEST_GUILESS_MAIN(CliDataSafetyTest)
#include "CliDataSafetyTest.moc"
