// apply on the real hidraw path: what the emulated kernel received is what the simulator's wire
// log shows for the same work, byte for byte and in order.
#include <QTest>

#include "HidrawSession.h"

using namespace brevak;
using namespace brevak::test;

class HidrawApplyTest : public QObject {
    Q_OBJECT

    static QStringList Sent(const QStringList& wire)
    {
        QStringList sent;
        for (const QString& line : wire)
            if (line.contains(" op=set_feature ") || line.contains(" op=output "))
                sent << line;
        return sent;
    }

private slots:
    void FullApplyEqualsTheSimulatorsWireLog_data()
    {
        QTest::addColumn<SimDevice>("mouse");
        QTest::addColumn<QString>("simulate");
        QTest::newRow("10800 and pad") << SimDevice::Mouse10800 << "10800,pad";
        QTest::newRow("3360 and pad") << SimDevice::Mouse3360 << "3360,pad";
    }
    void FullApplyEqualsTheSimulatorsWireLog()
    {
        QFETCH(SimDevice, mouse);
        QFETCH(QString, simulate);
        HidrawSession s;
        QVERIFY2(s.Error().isEmpty(), qPrintable(s.Error()));
        s.Kernel().Plug(mouse);
        s.Kernel().Plug(SimDevice::Pad);

        QVERIFY(s.Ctl({"set", "dpi", "2", "1600"}).exitCode == 0);
        const QStringList expected = s.SimulatedWire({"apply", "--full"}, simulate);
        QVERIFY(expected.size() > 20);
        const CliRun run = s.Ctl({"apply", "--full"});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QCOMPARE(s.Kernel().Transcript(), expected);

        // One setting changed: the delta path sends what it sends to the virtual devices. Their
        // answers differ (a fresh virtual mouse against one that kept the full upload), so only
        // what the host sent is compared.
        QVERIFY(s.Ctl({"set", "rate", "500"}).exitCode == 0);
        const QStringList delta = Sent(s.SimulatedWire({"apply"}, simulate));
        s.Kernel().ClearTranscript();
        QVERIFY(s.Ctl({"apply"}).exitCode == 0);
        QCOMPARE(Sent(s.Kernel().Transcript()), delta);
        QVERIFY(!delta.isEmpty());
    }
};

QTEST_GUILESS_MAIN(HidrawApplyTest)
#include "HidrawApplyTest.moc"
