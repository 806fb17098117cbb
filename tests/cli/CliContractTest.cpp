// brevakctl's exit codes as scripts see them: each code alone, and for every pair of conditions
// the one that wins (2, 5, 4, 3, 6), with the JSON object's `exit` and `errors`.
#include <QJsonArray>
#include <QProcess>
#include <QtTest>

#include "CliSupport.h"
#include "platform/qt/SingleInstance.h"

using brevak::test::CliRun;
using brevak::test::CliSandbox;

namespace {

// What holds while the command runs, besides its arguments.
enum Condition {
    kNone = 0,
    kRunning = 1,        // the main program holds its lock
    kDamagedRecord = 2,  // the current profile's record file is cut short
    kFileLimit = 4,      // no file of more than one block can be written
};

// Messages expected in `errors`, in this order (each contains its text); others may come
// between them.
using Errors = QStringList;

const QString kUnwritableLog = QStringLiteral("/nonexistent-folder/wire.log");

}  // namespace

class CliContractTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CliSandbox> box_;

    // Under a file-size limit with the signal ignored: writes fail with EFBIG, as on a full disk.
    CliRun RunLimited(const QStringList& args) const
    {
        QProcess p;
        p.setProcessEnvironment(box_->Environment());
        p.start("/bin/sh", QStringList{"-c", "trap '' XFSZ; ulimit -f 1; exec \"$0\" \"$@\"",
                                       CliSandbox::Program("brevakctl")} +
                               args);
        CliRun run;
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            return run;
        }
        run.out = p.readAllStandardOutput();
        run.err = p.readAllStandardError();
        run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        return run;
    }

private slots:
    void init()
    {
        box_ = std::make_unique<CliSandbox>();
        QVERIFY(box_->IsValid());
        // A data folder set up as a first run leaves it.
        QCOMPARE(box_->Run({"show"}).exitCode, 0);
    }

    void exitCodeAndJson_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("simulate");
        QTest::addColumn<int>("conditions");
        QTest::addColumn<int>("exit");
        QTest::addColumn<Errors>("errors");

        const QStringList apply{"apply"};
        const QString dropBlock = QStringLiteral("--sim-fail=10800:05:2");
        const QString noMouse = QStringLiteral("No mouse is connected");
        const QString running = QStringLiteral("The main program is running");
        const QString damaged = QStringLiteral("config0.bin is damaged");
        const QString tooLarge = QStringLiteral("config0.bin: File too large");
        const QString macroBlock = QStringLiteral(
            "1 of 71 transfers failed: the 10800 mouse failed at step 6 of 21 (Macro 1)");
        const QString padFailed = QStringLiteral("the pad failed at step");

        // Each code alone.
        QTest::newRow("0 done") << apply << "10800,pad" << +kNone << 0 << Errors{};
        QTest::newRow("2 refused value")
            << QStringList{"set", "rate", "300"} << "10800,pad" << +kNone << 2
            << Errors{"The polling rate is 125, 250, 500 or 1000 Hz"};
        // A fault that could never show would let the run pass.
        QTest::newRow("2 fault on an absent device")
            << QStringList{"--sim-fail", "3360:05", "apply"} << "10800,pad" << +kNone << 2
            << Errors{"--sim-fail names 3360, which --simulate does not connect"};
        QTest::newRow("2 --apply on another command")
            << QStringList{"apply", "--apply"} << "10800,pad" << +kNone << 2
            << Errors{"--apply belongs to switch"};
        QTest::newRow("0 switch --apply uploads")
            << QStringList{"switch", "2", "--apply"} << "10800,pad" << +kNone << 0 << Errors{};
        QTest::newRow("3 switch --apply without a mouse")
            << QStringList{"switch", "2", "--apply"} << "pad" << +kNone << 3 << Errors{noMouse};
        QTest::newRow("3 no mouse") << apply << "pad" << +kNone << 3 << Errors{noMouse};
        QTest::newRow("4 file") << apply << "10800,pad" << +kDamagedRecord << 4 << Errors{damaged};
        QTest::newRow("5 running") << apply << "10800,pad" << +kRunning << 5 << Errors{running};
        // The seeded fault: the mouse drops the first block of the first macro.
        QTest::newRow("6 transfer")
            << QStringList{dropBlock, "apply"} << "10800,pad" << +kNone << 6 << Errors{macroBlock};

        // Every pair: both conditions hold, the higher one wins.
        // Names are refused before the profile or the running program is looked at.
        QTest::newRow("2 over 5") << QStringList{"set", "light", "sparkle"} << "10800,pad"
                                  << +kRunning << 2 << Errors{"Unknown effect \"sparkle\""};
        QTest::newRow("2 over 4") << QStringList{"set", "button", "3", "bogus"} << "10800,pad"
                                  << +kDamagedRecord << 2 << Errors{"Unknown function \"bogus\""};
        QTest::newRow("2 over 3") << QStringList{"--wire-log", kUnwritableLog, "apply"} << "pad"
                                  << +kNone << 2 << Errors{"Cannot write the wire log"};
        QTest::newRow("2 over 6") << QStringList{dropBlock, "apply", "--profile", "7"}
                                  << "10800,pad" << +kNone << 2
                                  << Errors{"--profile takes a profile line 1..6"};
        QTest::newRow("2 full elsewhere")
            << QStringList{"show", "--full"} << "10800,pad" << +kNone << 2
            << Errors{"--full belongs to apply"};
        QTest::newRow("5 over 4") << apply << "10800,pad" << (kRunning | kDamagedRecord) << 5
                                  << Errors{running};
        QTest::newRow("5 over 3") << apply << "pad" << +kRunning << 5 << Errors{running};
        QTest::newRow("5 over 6") << QStringList{dropBlock, "apply"} << "10800,pad" << +kRunning
                                  << 5 << Errors{running};
        // These go on after the first failure: all of them are reported.
        QTest::newRow("4 over 3") << apply << "pad" << +kFileLimit << 4
                                  << Errors{tooLarge, noMouse};
        QTest::newRow("4 over 6") << QStringList{dropBlock, "apply"} << "10800,pad" << +kFileLimit
                                  << 4 << Errors{tooLarge, macroBlock};
        QTest::newRow("3 over 6") << QStringList{"--sim-fail", "pad:08", "apply"} << "pad" << +kNone
                                  << 3 << Errors{noMouse, padFailed};
    }

    void exitCodeAndJson()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, simulate);
        QFETCH(int, conditions);
        QFETCH(int, exit);
        QFETCH(Errors, errors);

        if (conditions & kDamagedRecord)
            QVERIFY(brevak::test::WriteAll(box_->File("config0.bin"), QByteArray(1000, '\0')));
        std::unique_ptr<brevak::SingleInstance> mainProgram;
        if (conditions & kRunning) {
            mainProgram =
                std::make_unique<brevak::SingleInstance>("Brevak_Mutex", box_->RuntimeDir());
            QVERIFY(mainProgram->IsPrimary());
        }
        const QStringList all = QStringList{"--data-dir", box_->DataDir(), "--simulate=" + simulate,
                                            "--no-waits", "--json"} +
                                args;
        const CliRun run = conditions & kFileLimit ? RunLimited(all) : box_->RunRaw(all);

        const QString what = QString::fromUtf8(run.err);
        QVERIFY2(run.exitCode == exit,
                 qPrintable(QStringLiteral("exit %1: %2").arg(run.exitCode).arg(what)));
        const QJsonObject json = run.Json();
        QVERIFY2(!json.isEmpty(), run.out.constData());
        QCOMPARE(json.value("exit").toInt(-1), exit);
        QCOMPARE(json.contains("errors"), !errors.isEmpty());
        const QJsonArray got = json.value("errors").toArray();
        int next = 0;
        for (const QJsonValue& e : got) {
            const QString message = e.toString();
            // The same words reach standard error.
            QVERIFY2(what.contains("brevakctl: " + message), qPrintable(what));
            if (next < errors.size() && message.contains(errors[next]))
                ++next;
        }
        QVERIFY2(
            next == errors.size(),
            qPrintable(QStringLiteral("\"%1\" not in errors: %2").arg(errors.value(next), what)));
    }

    void devicesGivesProductIdsAndFirmware()
    {
        const CliRun run = box_->Run({"devices", "--json"}, "pad,3360,10800");
        QCOMPARE(run.exitCode, 0);
        const QJsonObject json = run.Json();
        QCOMPARE(json.value("exit").toInt(-1), 0);
        QVERIFY(!json.contains("errors"));
        QStringList got;
        for (const QJsonValue& d : json.value("devices").toArray()) {
            const QJsonObject o = d.toObject();
            got << QStringList{o.value("variant").toString(), o.value("productId").toString(),
                               o.value("firmware").toString(), o.value("path").toString()}
                       .join(' ');
        }
        QCOMPARE(got,
                 (QStringList{"10800 a11d 0x0400 sim:10800:command",
                              "3360 a1dc 0x0200 sim:3360:command", "pad a1c9 0x0400 sim:pad:pad"}));
        QCOMPARE(json.value("denied").toArray(), QJsonArray());
    }
};

QTEST_GUILESS_MAIN(CliContractTest)
#include "CliContractTest.moc"
