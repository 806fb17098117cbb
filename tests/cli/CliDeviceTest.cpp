// brevakctl's device commands as a process against virtual devices: apply (byte for byte against
// the reviewed golden upload), apply without a mouse, reset, devices, and the running-program
// refusal, and the word a forced write leaves for the running main program.
#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>
#include <atomic>
#include <thread>

#include "CliSupport.h"
#include "platform/qt/AppChannel.h"
#include "platform/qt/SingleInstance.h"

using brevak::test::CliRun;
using brevak::test::CliSandbox;

namespace {

struct WireLine {
    QByteArray t, dev, op;
    QByteArray data;  // raw bytes
};

QList<WireLine> ParseWireLog(const QByteArray& text, const QByteArray& device)
{
    QList<WireLine> lines;
    for (const QByteArray& raw : text.split('\n')) {
        const QList<QByteArray> f = raw.split(' ');
        if (f.size() != 4 || f[1] != "dev=" + device)
            continue;
        lines.append({f[0], f[1], f[2], QByteArray::fromHex(f[3].mid(5))});
    }
    return lines;
}

bool IsAnswer(const WireLine& l)
{
    return l.op == "op=get_feature" || l.op == "op=input";
}

// The golden upload was recorded against a mouse whose memory differs from a fresh virtual one.
// A host line may differ from it only where it repeats, at the same position, what the device
// answered last (the read-back bytes the protocol sends unchanged), and in a feature report's
// checksum; every other byte, every wait and the order must be the same.
QString CompareWithGolden(const QList<WireLine>& got, const QList<WireLine>& golden)
{
    if (got.size() != golden.size())
        return QStringLiteral("%1 lines, the golden log has %2").arg(got.size()).arg(golden.size());
    QByteArray lastGot, lastGolden;
    for (int i = 0; i < got.size(); ++i) {
        const WireLine& a = got[i];
        const WireLine& b = golden[i];
        const QString where = QStringLiteral("line %1 (%2 %3)").arg(i + 1).arg(b.t, b.op);
        if (a.t != b.t || a.op != b.op || a.data.size() != b.data.size())
            return where + ": time, direction or length differ";
        if (IsAnswer(a)) {
            lastGot = a.data;
            lastGolden = b.data;
            continue;
        }
        const bool feature = a.op == "op=set_feature";
        for (int k = 0; k < a.data.size(); ++k) {
            if (a.data[k] == b.data[k])
                continue;
            if (feature && k == a.data.size() - 1)
                continue;
            const bool echo = k < lastGot.size() && k < lastGolden.size() &&
                              a.data[k] == lastGot[k] && b.data[k] == lastGolden[k];
            if (!echo)
                return where + QStringLiteral(": byte %1 differs").arg(k);
        }
    }
    return {};
}

}  // namespace

class CliDeviceTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CliSandbox> box_;

    QJsonObject View(const QStringList& extra = {})
    {
        return box_->Run(QStringList{"show", "--json"} + extra).Json().value("view").toObject();
    }

private slots:
    void init()
    {
        box_ = std::make_unique<CliSandbox>();
        QVERIFY(box_->IsValid());
    }

    void applyWritesTheReviewedBytesToThe10800Mouse()
    {
        const QString log = box_->Root() + "/wire.log";
        const CliRun run = box_->Run({"apply", "--wire-log", log, "--json"});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QCOMPARE(run.Json().value("failedTransfers").toInt(), 0);
        QCOMPARE(run.Json().value("devices").toArray(), (QJsonArray{"10800", "pad"}));

        const QString goldenPath = qEnvironmentVariable("BREVAK_SOURCE_DIR") +
                                   "/tests/device/golden/factory_upload_10800.log";
        const QList<WireLine> golden = ParseWireLog(brevak::test::ReadAll(goldenPath), "10800");
        QVERIFY2(golden.size() > 60, qPrintable(goldenPath));
        const QByteArray text = brevak::test::ReadAll(log);
        const QString difference = CompareWithGolden(ParseWireLog(text, "10800"), golden);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        QVERIFY(text.contains("dev=pad op=set_feature"));
    }

    void applyOfAGivenProfileUploadsThatProfile()
    {
        QCOMPARE(box_->Run({"switch", "2"}).exitCode, 0);
        QCOMPARE(box_->Run({"set", "rate", "125"}).exitCode, 0);
        const QString log = box_->Root() + "/wire.log";
        const CliRun run =
            box_->Run({"apply", "--profile", "1", "--wire-log", log, "--json"}, "10800");
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QCOMPARE(run.Json().value("profile").toInt(), 1);
        // The polling-rate command carries profile 1's code 2 (500 Hz), not profile 2's 8.
        const QByteArray text = brevak::test::ReadAll(log);
        QVERIFY(text.contains("op=set_feature data=000102"));
        QVERIFY(!text.contains("op=set_feature data=000108"));
        QCOMPARE(box_->Run({"profiles", "--json"}).Json().value("current").toInt(), 2);
    }

    void wireLogIsAppended()
    {
        const QString log = box_->Root() + "/wire.log";
        QVERIFY(brevak::test::WriteAll(log, "earlier line\n"));
        QCOMPARE(box_->Run({"apply", "--wire-log", log}, "pad").exitCode, 3);
        const QByteArray text = brevak::test::ReadAll(log);
        QVERIFY(text.startsWith("earlier line\n"));
        QVERIFY(text.contains("dev=pad"));
    }

    void applyWithoutAMouseSavesAndExits3()
    {
        QCOMPARE(box_->Run({"show"}).exitCode, 0);
        // A macro in the macro file: Apply rebuilds the slots, so the saved record must change.
        QVERIFY(brevak::test::WriteAll(
            box_->File("record.ini"),
            "[MacroName]\nMacroCount=1\n0=Tab\n[Tab]\nMacroLoopTimes=2\nItemCount=2\n"
            "Item0=Tab   Dn\nItem1=Tab   Up\n"));
        const QByteArray before = brevak::test::ReadAll(box_->File("config0.bin"));
        const CliRun run = box_->Run({"apply"}, "pad");
        QCOMPARE(run.exitCode, 3);
        QVERIFY(run.err.contains("No mouse"));
        const QByteArray after = brevak::test::ReadAll(box_->File("config0.bin"));
        QCOMPARE(after.size(), 1885);
        QVERIFY(after != before);
        // Slot 0 starts with the loop count, big-endian, after the file's flag byte.
        QCOMPARE(after.mid(1 + 323, 2), QByteArray::fromHex("0002"));
    }

    void resetRestoresTheFactorySettings()
    {
        QCOMPARE(box_->Run({"set", "rate", "1000"}).exitCode, 0);
        QCOMPARE(box_->Run({"set", "button", "3", "off"}).exitCode, 0);
        QCOMPARE(View().value("pollingRateHz").toInt(), 1000);
        const CliRun run = box_->Run({"reset"});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        const QJsonObject view = View();
        QCOMPARE(view.value("pollingRateHz").toInt(), 500);
        const QJsonObject button3 = view.value("buttons").toArray().at(2).toObject();
        QCOMPARE(button3.value("function").toString(), QStringLiteral("middle"));
        QCOMPARE(button3.value("label").toString(), QStringLiteral("Scroll "));
    }

    void devicesListsWhatIsConnected_data()
    {
        QTest::addColumn<QString>("simulate");
        QTest::addColumn<QStringList>("variants");
        QTest::newRow("all") << "10800,3360,pad" << QStringList{"10800", "3360", "pad"};
        QTest::newRow("fine only") << "3360" << QStringList{"3360"};
        QTest::newRow("pad only") << "pad" << QStringList{"pad"};
    }

    void devicesListsWhatIsConnected()
    {
        QFETCH(QString, simulate);
        QFETCH(QStringList, variants);
        const CliRun run = box_->Run({"devices", "--json"}, simulate);
        QCOMPARE(run.exitCode, 0);
        const QJsonArray devices = run.Json().value("devices").toArray();
        QStringList got;
        for (const QJsonValue& d : devices) {
            const QJsonObject o = d.toObject();
            got << o.value("variant").toString();
            QCOMPARE(o.value("productId").toString().size(), 4);
            QVERIFY(o.value("firmware").toString().startsWith("0x"));
            QVERIFY(!o.value("path").toString().isEmpty());
        }
        QCOMPARE(got, variants);
        QCOMPARE(run.Json().value("denied").toArray().size(), 0);
        // The fine variant alone puts DPI on the fine scale.
        if (simulate == "3360")
            QCOMPARE(box_->Run({"show", "--json"}, simulate)
                         .Json()
                         .value("view")
                         .toObject()
                         .value("scale")
                         .toString(),
                     QStringLiteral("fine"));
    }

    void aRunningMainProgramMakesWritesExit5()
    {
        QCOMPARE(box_->Run({"show"}).exitCode, 0);
        brevak::SingleInstance running("Brevak_Mutex", box_->RuntimeDir());
        QVERIFY(running.IsPrimary());
        const auto before = box_->Snapshot();
        for (const QStringList& args :
             {QStringList{"apply"}, QStringList{"reset"}, QStringList{"set", "rate", "1000"},
              QStringList{"switch", "2"}, QStringList{"import", box_->Root() + "/x.bin"}}) {
            const CliRun run = box_->Run(args);
            QVERIFY2(run.exitCode == 5, qPrintable(args.join(' ')));
            QVERIFY(run.err.contains("--force"));
        }
        QCOMPARE(box_->Snapshot(), before);
        // A refused value is reported first; reading is always allowed.
        QCOMPARE(box_->Run({"set", "rate", "300"}).exitCode, 2);
        QCOMPARE(box_->Run({"show"}).exitCode, 0);
        QCOMPARE(box_->Run({"set", "rate", "1000", "--force"}).exitCode, 0);
        QCOMPARE(View().value("pollingRateHz").toInt(), 1000);
    }

    // The main program's idea of what the devices hold is stale after a forced write to them.
    void aForcedWriteToTheMouseTellsTheMainProgram()
    {
        QCOMPARE(box_->Run({"show"}).exitCode, 0);
        brevak::SingleInstance running("Brevak_Mutex", box_->RuntimeDir());
        QVERIFY(running.IsPrimary());
        auto channel = std::make_unique<brevak::AppChannelServer>();
        QVERIFY(channel->Listen(brevak::AppChannelPath(box_->RuntimeDir())));
        channel->SetReady(true);
        QSignalSpy written(channel.get(), &brevak::AppChannelServer::devicesWritten);
        // The command waits for the channel's answer, which this thread's event loop gives.
        const auto run = [this](const QStringList& args, const QString& simulate) {
            CliRun result;
            std::atomic<bool> done{false};
            std::thread t([&] {
                result = box_->Run(args, simulate);
                done = true;
            });
            if (!QTest::qWaitFor([&] { return done.load(); }, 60000))
                qWarning("brevakctl hangs");
            t.join();
            return result;
        };
        struct Case {
            QStringList args;
            QString simulate;
            int told;
        };
        const Case cases[] = {
            {{"apply", "--force"}, "10800,pad", 1},
            {{"reset", "--force"}, "3360", 1},
            {{"set", "rate", "500", "--force"}, "10800", 0},  // the files only
            {{"apply", "--force", "--full"}, "pad", 1},  // the pad has a memory too
            {{"apply", "--force"}, "", 0},
        };
        for (const Case& c : cases) {
            const int before = written.size();
            const CliRun r = run(c.args, c.simulate);
            QVERIFY2(!r.err.contains("could not be told"), r.err.constData());
            QCoreApplication::processEvents();
            QCOMPARE(written.size() - before, c.told);
        }

        // Nobody listening: the write stands, and the user learns to restart the program.
        channel.reset();
        const CliRun alone = run({"apply", "--force"}, "10800");
        QCOMPARE(alone.exitCode, 0);
        QVERIFY2(alone.err.contains("could not be told"), alone.err.constData());
    }
};

QTEST_GUILESS_MAIN(CliDeviceTest)
#include "CliDeviceTest.moc"
