// brevakctl's profile commands as a process: provisioning, set/show, refusals, export/import,
// switching, macros.
#include <QJsonArray>
#include <QtTest>

#include "CliSupport.h"

using brevak::test::CliRun;
using brevak::test::CliSandbox;

namespace {

// Runs brevakctl as a separate process for each command and checks its exit code, its error text,
// its JSON and the files it leaves. Commands within a test share nothing but the sandbox, so a
// later `show` proves that an earlier `set`, `import` or `switch` reached the disk. Refusal tests
// take a Snapshot() before the command and expect the same one after it. Exit code 2 goes with
// arguments or changes that are turned down, 4 with a file or profile that cannot be used.
const QByteArray kMacroFile =
    "[MacroName]\r\nMacroCount=2\r\n0=Copy\r\n1=Burst\r\n"
    "[Copy]\r\nDelayTimeSelStatus=1\r\nMacroLoopTimes=3\r\nItemCount=5\r\n"
    "Item0=Left Ctrl   Dn\r\nItem1=C   Dn\r\nItem2=80 ms\r\nItem3=C   Up\r\nItem4=Left Ctrl   "
    "Up\r\n"
    "[Burst]\r\nDelayTimeSelStatus=0\r\nMacroLoopTimes=abc\r\nItemCount=0\r\n";

// "dpi/2/dpi" walks objects by key and arrays by index.
QJsonValue At(const QJsonValue& root, const QString& path)
{
    // A part that parses as a number is taken as an array index, so an object key made of digits
    // cannot be reached. A missing key or an index past the end gives an undefined value, and the
    // walk goes on from there without crashing.
    QJsonValue v = root;
    for (const QString& part : path.split('/')) {
        bool index = false;
        const int i = part.toInt(&index);
        v = index ? v.toArray().at(i) : v.toObject().value(part);
    }
    return v;
}

QString Describe(const CliRun& run)
{
    return QStringLiteral("exit %1, stderr: %2").arg(run.exitCode).arg(QString::fromUtf8(run.err));
}

}  // namespace

class CliProfileTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CliSandbox> box_;

    QJsonObject Show(const QStringList& extra = {}, const QString& simulate = "10800,pad")
    {
        // The global choice of simulated devices is passed apart from the arguments. A failed run
        // is only logged, with its error text; the caller's own comparison on the returned JSON
        // then has to report the failure.
        const CliRun run = box_->Run(QStringList{"show", "--json"} + extra, simulate);
        if (run.exitCode != 0)
            qWarning() << Describe(run);
        return run.Json();
    }

private slots:
    void init()
    {
        // Qt Test calls init() before every test function and every data row, so no row sees files
        // that another one wrote.
        box_ = std::make_unique<CliSandbox>();
        QVERIFY(box_->IsValid());
    }

    void showProvisionsANewDataFolderAndThenWritesNothing()
    {
        QVERIFY(!QFileInfo::exists(box_->DataDir()));
        const CliRun first = box_->Run({"show", "--json"});
        QCOMPARE(first.exitCode, 0);
        for (const char* name : {"config.bin", "str.ini", "str0.ini", "str5.ini"})
            QVERIFY2(QFileInfo::exists(box_->File(name)), name);
        // The file is one byte longer than the 1884-byte record that `show` prints as hex below.
        QCOMPARE(QFileInfo(box_->File("config.bin")).size(), 1885);

        const QJsonObject json = first.Json();
        const QByteArray record = QByteArray::fromHex(json.value("record").toString().toLatin1());
        QCOMPARE(record.size(), 1884);
        // The decoded fields are the record's own bytes.
        const QJsonArray standard = json.value("decoded").toObject().value("dpiStandard").toArray();
        QCOMPARE(standard.size(), 7);
        // Bytes 7 to 13 hold the seven standard codes. The cast matters where char is signed: a
        // code of 152 would otherwise read as -104 and never match the JSON number.
        for (int i = 0; i < 7; ++i) QCOMPARE(standard.at(i).toInt(), uint8_t(record.at(7 + i)));
        QCOMPARE(json.value("decoded").toObject().value("reportInterval").toInt(),
                 uint8_t(record.at(5)));
        QCOMPARE(At(json, "decoded/dpiColor/1").toArray().size(), 3);
        QCOMPARE(At(json, "view/profile").toInt(), 1);
        QCOMPARE(At(json, "view/profileName").toString(), QStringLiteral("Profile 1"));
        QCOMPARE(At(json, "view/buttons/0/function").toString(), QStringLiteral("click"));
        QCOMPARE(At(json, "view/buttons/0/label").toString(), QStringLiteral("Click"));

        // The folder is set up by now, so a further `show` must leave the snapshot as it is.
        const auto before = box_->Snapshot();
        QCOMPARE(box_->Run({"show"}).exitCode, 0);
        QCOMPARE(box_->Snapshot(), before);
    }

    void setThenShowRoundTrip_data()
    {
        QTest::addColumn<QStringList>("set");
        QTest::addColumn<QString>("simulate");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QVariant>("expected");
        // The setting is split at single spaces into separate arguments, so no argument in these
        // rows can hold a space itself. A row names its simulated devices only when it needs
        // others than the default pair.
        const auto row = [](const char* name, const QString& set, const QString& path,
                            const QVariant& expected, const QString& simulate = "10800,pad") {
            QTest::newRow(name) << set.split(' ') << simulate << path << expected;
        };
        // Stages count from 1 on the command line and from 0 in the JSON: stage 3 is read back at
        // index 2. Buttons follow the same rule, so button 7 is found at index 6.
        row("dpi low range", "dpi 3 1650", "view/dpi/2/dpi", 1650);
        row("dpi high range", "dpi 2 8000", "view/dpi/1/dpi", 8000);
        // Same command as the row above, but this one looks at the stored code: 8000 is kept as
        // 152 and turned back into 8000 for the view.
        row("dpi stored code", "dpi 2 8000", "decoded/dpiStandard/1", 152);
        row("dpi typed rule rounds down", "dpi 1 1234", "view/dpi/0/dpi", 1200);
        // 12000 is accepted only because this row simulates the 3360 mouse; with the default
        // devices the same command is refused, as a row of the refusal test checks.
        row("dpi fine scale", "dpi 1 12000", "view/dpi/0/dpi", 12000, "3360");
        row("dpi fine code", "dpi 4 250", "decoded/dpiFine/3", 2, "3360");
        row("stage off", "stage 4 off", "view/dpi/3/enabled", false);
        row("colour", "color 2 12ab34", "view/dpi/1/color", "12ab34");
        row("rate 1000", "rate 1000", "view/pollingRateHz", 1000);
        row("rate 125 code", "rate 125", "decoded/reportInterval", 8);
        row("sensitivity x", "sensitivity 3 11", "view/sensitivity/x", 3);
        row("sensitivity y", "sensitivity 3 11", "view/sensitivity/y", 11);
        row("media", "button 3 media next", "view/buttons/2/function", "media next");
        row("office", "button 5 office copy", "view/buttons/4/function", "office copy");
        row("command", "button 6 command run", "view/buttons/5/function", "command run");
        row("key", "button 7 key F5", "view/buttons/6/function", "key F5");
        row("key label", "button 7 key F5", "view/buttons/6/label", "-F5");
        row("double click", "button 2 double-click", "view/buttons/1/function", "double-click");
        row("dpi loop", "button 4 dpi-loop", "view/buttons/3/function", "dpi-loop");
        row("off", "button 3 off", "view/buttons/2/function", "off");
        // The name is typed in lower case and must still find "Burst", and the view must show it
        // as the macro file spells it.
        row("macro", "button 5 macro burst while-held", "view/buttons/4/function",
            "macro Burst while-held");
        row("macro default mode", "button 5 macro Copy", "decoded/buttonMacroMode/4", 0);
        // The profile stores the macro's slot, not its name: kMacroFile lists Copy as 0 and Burst
        // as 1.
        row("macro slot", "button 5 macro Burst", "decoded/buttonMacroIndex/4", 1);
        row("macro label", "button 5 macro Copy", "view/buttons/4/label", ":Copy");
        row("light effect", "light stream 5", "view/light/effect", "stream");
        row("light level", "light stream 5", "view/light/level", 5);
        row("light off", "light off", "view/light/effect", "off");
        row("pad effect", "pad respiration 2", "view/pad/effect", "respiration");
        row("pad level", "pad respiration 2", "view/pad/level", 2);
        // Changes the pad and then reads the mouse's light, which must still show the effect it
        // has in a new profile.
        row("pad leaves mouse", "pad respiration 2", "view/light/effect", "neon");
    }

    void setThenShowRoundTrip()
    {
        QFETCH(QStringList, set);
        QFETCH(QString, simulate);
        QFETCH(QString, path);
        QFETCH(QVariant, expected);
        // The data folder does not exist until a command sets it up, so it has to be made before
        // the macro file can be put there.
        QDir().mkpath(box_->DataDir());
        QVERIFY(brevak::test::WriteAll(box_->File("record.ini"), kMacroFile));

        // `set` and the `show` after it must simulate the same devices, since the accepted DPI
        // range depends on the mouse.
        const CliRun run = box_->Run(QStringList{"set"} + set, simulate);
        QVERIFY2(run.exitCode == 0, qPrintable(Describe(run)));
        const QJsonValue got = At(Show({}, simulate), path);
        // Only the end of a label is compared, so the rows do not fix what stands in front of
        // "-F5" or ":Copy".
        if (path.endsWith("label")) {
            QVERIFY2(got.toString().endsWith(expected.toString()), qPrintable(got.toString()));
        } else {
            // The variants are compared by numeric value, so a row's int matches the number type
            // that JSON hands back.
            QCOMPARE(got.toVariant(), expected);
        }
    }

    void refusedValuesExit2AndLeaveEveryFileAlone_data()
    {
        QTest::addColumn<QStringList>("args");
        const auto row = [](const char* name, const QString& args) {
            QTest::newRow(name) << args.split(' ');
        };
        row("dpi 0", "set dpi 1 0");
        row("dpi 20000", "set dpi 1 20000");
        // Differs from 20000 above in that the value is valid on another mouse: the simulated
        // device decides, not a fixed limit.
        row("dpi 12000 on the standard scale", "set dpi 1 12000");
        row("dpi not a number", "set dpi 1 fast");
        row("stage 9", "set stage 9 on");
        row("dpi stage 0", "set dpi 0 800");
        row("stage neither on nor off", "set stage 2 maybe");
        row("rate 300", "set rate 300");
        row("sensitivity 12", "set sensitivity 5 12");
        row("colour not hex", "set color 1 zz0000");
        row("unknown function", "set button 2 teleport");
        row("unknown media", "set button 2 media rewind");
        row("button 8", "set button 8 click");
        row("fn on button 2", "set button 2 fn");
        row("unknown key", "set button 3 key NoSuchKey");
        row("unknown macro", "set button 3 macro Nope");
        // Copy does exist in the macro file, so it is the run mode that causes the refusal. The
        // row before it covers an unknown name.
        row("unknown run mode", "set button 3 macro Copy forever");
        row("finger on the pad", "set pad finger");
        row("level without a bar", "set light off 3");
        row("level 7", "set light neon 7");
        row("unknown setting", "set volume 3");
        row("switch 7", "switch 7");
        row("unknown command", "frobnicate");
        row("unknown option", "show --colour");
        row("sim stage 8", "sim dpi 8");
        // Refused with 2 because of the file name. A .bin name whose file is missing or has the
        // wrong size exits with 4 instead, as the import test below checks.
        row("import without .bin", "import profile.txt");
    }

    void refusedValuesExit2AndLeaveEveryFileAlone()
    {
        QFETCH(QStringList, args);
        // show writes nothing now: apply sets the profile up, as the main program's start would.
        QCOMPARE(box_->Run({"apply"}).exitCode, 0);
        // Written before the snapshot, so the file counts as part of the state that must not
        // change.
        QVERIFY(brevak::test::WriteAll(box_->File("record.ini"), kMacroFile));
        const auto before = box_->Snapshot();
        const CliRun run = box_->Run(args);
        QCOMPARE(run.exitCode, 2);
        QVERIFY(!run.err.isEmpty());
        QCOMPARE(box_->Snapshot(), before);
    }

    void colourOfAStageThatIsOffIsRefused()
    {
        // Colours can be set only on a stage that is on. The error has to name the command that
        // turns this stage on again.
        QCOMPARE(box_->Run({"set", "stage", "3", "off"}).exitCode, 0);
        const auto before = box_->Snapshot();
        const CliRun run = box_->Run({"set", "color", "3", "00ff00"});
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.err.contains("set stage 3 on"));
        QCOMPARE(box_->Snapshot(), before);
    }

    void setOnADamagedProfileFileWritesNothing()
    {
        QCOMPARE(box_->Run({"show"}).exitCode, 0);
        // 100 bytes cannot hold a profile of 1885. `set` has to stop there with 4 and name the
        // file, rather than replace it with defaults plus the new rate.
        QVERIFY(brevak::test::WriteAll(box_->File("config0.bin"), QByteArray(100, '\1')));
        const auto before = box_->Snapshot();
        const CliRun run = box_->Run({"set", "rate", "1000"});
        QCOMPARE(run.exitCode, 4);
        QVERIFY(run.err.contains("config0.bin"));
        QCOMPARE(box_->Snapshot(), before);
    }

    void exportToAMissingFolderExits4()
    {
        // The target has no extension. The error must speak of "saved.bin", the name that export
        // builds from it, and carry the system's reason.
        const QString target = box_->Root() + "/no/such/folder/saved";
        const CliRun run = box_->Run({"export", target});
        QCOMPARE(run.exitCode, 4);
        QVERIFY(run.err.contains("saved.bin"));
        QVERIFY(run.err.contains("No such file"));
    }

    void clickGuardKeepsOneClickButton()
    {
        // At least one button must keep the click function. Button 1 holds the only one at first,
        // so turning it off is refused; once button 2 has a click as well, the same command
        // passes.
        CliRun run = box_->Run({"set", "button", "1", "off"});
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.err.contains("only button"));
        QCOMPARE(box_->Run({"set", "button", "2", "click"}).exitCode, 0);
        QCOMPARE(box_->Run({"set", "button", "1", "off"}).exitCode, 0);
        // Button 2 now holds the only click.
        QCOMPARE(box_->Run({"set", "button", "2", "menu"}).exitCode, 2);
        // Reads the profile back to show that the refused "menu" did not replace button 2's click.
        const QJsonObject view = Show().value("view").toObject();
        QCOMPARE(At(view, "buttons/0/function").toString(), QStringLiteral("off"));
        QCOMPARE(At(view, "buttons/1/function").toString(), QStringLiteral("click"));
    }

    void exportImportRoundTrip()
    {
        QCOMPARE(box_->Run({"set", "rate", "1000"}).exitCode, 0);
        QCOMPARE(box_->Run({"set", "button", "3", "media", "next"}).exitCode, 0);
        const QJsonObject exported = Show();
        const QString base = box_->Root() + "/saved";
        const CliRun out = box_->Run({"export", base});
        QVERIFY2(out.exitCode == 0, qPrintable(Describe(out)));
        QCOMPARE(QFileInfo(base + ".bin").size(), 1885);
        QVERIFY(QFileInfo::exists(base + ".ini"));

        // Both settings are moved away from the exported values first. Otherwise the comparison
        // below would pass even if the import did nothing.
        QCOMPARE(box_->Run({"set", "rate", "125"}).exitCode, 0);
        QCOMPARE(box_->Run({"set", "button", "3", "middle"}).exitCode, 0);
        const CliRun in = box_->Run({"import", base + ".bin"});
        QVERIFY2(in.exitCode == 0, qPrintable(Describe(in)));
        // Saved into the current profile: a fresh run reads it back.
        const QJsonObject imported = Show();
        // The hex string covers the whole record, so a change in any stored byte shows up, not
        // just in the two settings edited here.
        QCOMPARE(imported.value("record"), exported.value("record"));
        QCOMPARE(At(imported, "view/buttons"), At(exported, "view/buttons"));
        QCOMPARE(At(imported, "view/pollingRateHz").toInt(), 1000);
    }

    void importOfABrokenFileChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("exists");
        QTest::newRow("too short") << QByteArray(100, 'x') << true;
        // One byte over the valid 1885, so a check for a minimum size alone would not catch it.
        QTest::newRow("too long") << QByteArray(1886, '\0') << true;
        QTest::newRow("missing") << QByteArray() << false;
    }

    void importOfABrokenFileChangesNothing()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, exists);
        QCOMPARE(box_->Run({"apply"}).exitCode, 0);  // sets the profile up; show writes nothing
        const QString file = box_->Root() + "/broken.bin";
        // The "missing" row writes nothing and leaves its content unused; the import then meets a
        // path with no file.
        if (exists)
            QVERIFY(brevak::test::WriteAll(file, content));
        const auto before = box_->Snapshot();
        const CliRun run = box_->Run({"import", file});
        QCOMPARE(run.exitCode, 4);
        QVERIFY(run.err.contains("broken.bin"));
        QCOMPARE(box_->Snapshot(), before);
    }

    void switchMovesEditsToTheNewProfile()
    {
        QCOMPARE(box_->Run({"switch", "2"}).exitCode, 0);
        QJsonObject list = box_->Run({"profiles", "--json"}).Json();
        QCOMPARE(list.value("current").toInt(), 2);
        QCOMPARE(list.value("profiles").toArray().size(), 2);
        // Goes to profile 2, which is now the current one. Profile 1 must keep its 500, which the
        // --profile reads below confirm without switching back.
        QCOMPARE(box_->Run({"set", "rate", "1000"}).exitCode, 0);
        QCOMPARE(At(Show(), "view/pollingRateHz").toInt(), 1000);
        QCOMPARE(At(Show({"--profile", "1"}), "view/pollingRateHz").toInt(), 500);
        QCOMPARE(At(Show({"--profile", "1"}), "view/profile").toInt(), 1);

        QCOMPARE(box_->Run({"switch", "1"}).exitCode, 0);
        QCOMPARE(box_->Run({"profiles", "--json"}).Json().value("current").toInt(), 1);
        QCOMPARE(At(Show(), "view/pollingRateHz").toInt(), 500);
        QCOMPARE(At(Show({"--profile", "2"}), "view/pollingRateHz").toInt(), 1000);
        // A number that names no existing profile exits with 4 here, while `switch 7` in the
        // refusal rows exits with 2.
        QCOMPARE(box_->Run({"show", "--profile", "5"}).exitCode, 4);
    }

    void macrosListsTheMacroFile()
    {
        QDir().mkpath(box_->DataDir());
        // No macro file exists yet: the list is empty rather than an error.
        QCOMPARE(box_->Run({"macros", "--json"}).Json().value("macros").toArray().size(), 0);
        QVERIFY(brevak::test::WriteAll(box_->File("record.ini"), kMacroFile));
        const CliRun run = box_->Run({"macros", "--json"});
        QCOMPARE(run.exitCode, 0);
        const QJsonArray macros = run.Json().value("macros").toArray();
        QCOMPARE(macros.size(), 2);
        QCOMPARE(At(macros, "0/slot").toInt(), 0);
        QCOMPARE(At(macros, "0/name").toString(), QStringLiteral("Copy"));
        QCOMPARE(At(macros, "0/loops").toInt(), 3);
        QCOMPARE(At(macros, "0/items").toArray().size(), 5);
        QCOMPARE(At(macros, "0/items/2").toString(), QStringLiteral("80 ms"));
        QCOMPARE(At(macros, "1/slot").toInt(), 1);
        // Burst's loop count is the text "abc" in the file; a value that is not a number is read
        // as 1.
        QCOMPARE(At(macros, "1/loops").toInt(), 1);
    }
};

// A core application without a GUI is enough, so these tests need no display.
QTEST_GUILESS_MAIN(CliProfileTest)
#include "CliProfileTest.moc"
