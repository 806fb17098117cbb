// The settings column in the real program: a DPI value typed into a stage and a quadrant of the
// polling dial, applied to the virtual mouse, reach the wire and the profile's record file.
#include <QtTest>

#include "E2eSupport.h"
#include "app/MainWindowLayout.h"
#include "panels/CDlgDPISetting.h"
#include "panels/ColumnLayout.h"

using brevak::CDlgDPISetting;
using brevak::e2e::E2eSession;

namespace {

// A point of the column's content (no scrolling yet) in main window coordinates.
QPoint InColumn(QPoint p)
{
    return brevak::layout::kContainer.topLeft() + p;
}

// The bytes of a wire log line's data.
QByteArray Data(const QString& line)
{
    const int at = line.indexOf(QStringLiteral("data="));
    return QByteArray::fromHex(line.mid(at + 5).section(' ', 0, 0).toLatin1());
}

}  // namespace

class SettingsColumnE2eTest : public QObject {
    Q_OBJECT

private slots:
    void TypedDpiAndDialClickReachTheMouse()
    {
        E2eSession session;
        if (!session.Error().isEmpty())
            QSKIP(qPrintable(session.Error()));
        QVERIFY2(session.StartProgram({}, QStringLiteral("10800")), qPrintable(session.Error()));

        // "DPI Setting" is the first header; its panel opens below it.
        session.ClickAt(InColumn(QPoint(60, 12)));
        E2eSession::Settle();
        const QPoint dpiPanel(0, 22);
        session.ClickAt(InColumn(dpiPanel + CDlgDPISetting::ValueRect(1).center()));
        E2eSession::Settle();
        session.Type(QStringLiteral("3000"));
        session.Key(QStringLiteral("Return"));
        E2eSession::Settle();

        // With the DPI section open and no pad, "Polling Rate" comes right after "Lighting":
        // 5 below the DPI panel, one header pitch further. The dial's upper left is 125 Hz.
        const int pollingHeader = 22 + 232 + 5 + 25;
        session.ClickAt(InColumn(QPoint(60, pollingHeader + 10)));
        E2eSession::Settle();
        session.ClickAt(InColumn(QPoint(121 - 45, pollingHeader + 20 + 66 - 20)));
        E2eSession::Settle();
        session.SaveShot(QStringLiteral("settings-column"));

        QVERIFY(session.WireLines("set_feature", "0001", "10800").isEmpty());
        session.ClickAt(brevak::layout::kApplyButton.center());
        QTRY_VERIFY_WITH_TIMEOUT(!session.WireLines("set_feature", "0006", "10800").isEmpty(),
                                 10000);

        const QStringList rate = session.WireLines("set_feature", "0001", "10800");
        QCOMPARE(rate.size(), 1);
        QCOMPARE(int(Data(rate[0]).at(2)), 8);  // 125 Hz
        const QStringList stages = session.WireLines("set_feature", "0007", "10800");
        QVERIFY(!stages.isEmpty());
        const QByteArray packet = Data(stages.last());
        // Stage codes go out 0-based: 3000 DPI is code 60, stage 1 keeps its default 600 (12).
        QCOMPARE(int(uint8_t(packet.at(4))), 11);
        QCOMPARE(int(uint8_t(packet.at(5))), 59);

        QCOMPARE(session.QuitProgram(), 0);
        QFile record(session.DataDir() + QStringLiteral("config0.bin"));
        QVERIFY(record.open(QIODevice::ReadOnly));
        const QByteArray bytes = record.readAll();
        // One flag byte, then the record: reportInterval at 5, dpiStandard at 7.
        QCOMPARE(int(uint8_t(bytes.at(1 + 5))), 8);
        QCOMPARE(int(uint8_t(bytes.at(1 + 7 + 1))), 60);
    }
};

QTEST_GUILESS_MAIN(SettingsColumnE2eTest)
#include "SettingsColumnE2eTest.moc"
