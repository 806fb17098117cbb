// brevakctl devices on the real hidraw path: sysfs enumeration, descriptors, firmware versions.
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include "HidrawSession.h"
#include "device/DeviceIds.h"
#include "hid/DescriptorVectors.h"

using namespace brevak;
using namespace brevak::test;

class HidrawDevicesTest : public QObject {
    Q_OBJECT

private slots:
    void ListsExactlyOurDevicesWithTheirFirmware()
    {
        HidrawSession s;
        QVERIFY2(s.Error().isEmpty(), qPrintable(s.Error()));
        for (SimDevice d : {SimDevice::Mouse10800, SimDevice::Mouse3360, SimDevice::Pad})
            s.Kernel().Plug(d);
        // Broken descriptors of a device with our ids: no vendor collection, and one cut short
        // in the middle of an item.
        s.Kernel().PlugOther(kVendorId, kProduct10800, kMouse);
        Bytes cut = kVendorCommand;
        cut.resize(cut.size() - 6);
        s.Kernel().PlugOther(kVendorId, kProduct3360, cut);

        const CliRun run = s.Ctl({"devices", "--json"});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        const QJsonArray devices = run.Json()["devices"].toArray();
        QStringList seen;
        for (const auto& d : devices) {
            const QJsonObject o = d.toObject();
            seen << o["variant"].toString() + " " + o["firmware"].toString() + " " +
                        o["path"].toString();
        }
        QCOMPARE(seen, (QStringList{"10800 0x0400 " + s.Kernel().NodePath(SimDevice::Mouse10800, "command"),
                                    "3360 0x0200 " + s.Kernel().NodePath(SimDevice::Mouse3360, "command"),
                                    "pad 0x0400 " + s.Kernel().NodePath(SimDevice::Pad, "pad")}));
        QCOMPARE(run.Json()["denied"].toArray().size(), 0);
    }
};

QTEST_GUILESS_MAIN(HidrawDevicesTest)
#include "HidrawDevicesTest.moc"
