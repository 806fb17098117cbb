// The real program on a screen scaled to 125 %: clicks at the scaled places of the polling
// dial and Apply reach the virtual mouse and the profile's record file, as they do at 100 %.
#include <QtTest>

#include "E2eSupport.h"
#include "app/MainWindowLayout.h"
#include "panels/ColumnLayout.h"

using brevak::e2e::E2eSession;

namespace {

constexpr qreal kScale = 1.25;  // the window (1250 x 800 pixels) fits the test screen

// A logical point of the main window where the X server has it at kScale.
QPoint Scaled(QPoint logical)
{
    return (QPointF(logical) * kScale).toPoint();
}

QPoint InColumn(QPoint p)
{
    return brevak::layout::kContainer.topLeft() + p;
}

}  // namespace

class HiDpiE2eTest : public QObject {
    Q_OBJECT

private slots:
    void ScaledClicksReachTheMouse()
    {
        E2eSession session;
        if (!session.Error().isEmpty())
            QSKIP(qPrintable(session.Error()));
        qputenv("QT_SCALE_FACTOR", QByteArray::number(kScale));
        const bool started = session.StartProgram({}, QStringLiteral("10800"));
        qunsetenv("QT_SCALE_FACTOR");
        QVERIFY2(started, qPrintable(session.Error()));
        QCOMPARE(session.MainRect().size(), (QSizeF(1000, 640) * kScale).toSize());

        // With every section closed and no pad, "Polling Rate" is the third header; the dial's
        // upper left quadrant is 125 Hz.
        const int pollingHeader = 2 * 25;
        session.ClickAt(Scaled(InColumn(QPoint(60, pollingHeader + 10))));
        E2eSession::Settle();
        session.ClickAt(Scaled(InColumn(QPoint(121 - 45, pollingHeader + 20 + 66 - 20))));
        E2eSession::Settle();
        session.SaveShot(QStringLiteral("hidpi-125"));

        QVERIFY(session.WireLines("set_feature", "0001", "10800").isEmpty());
        session.ClickAt(Scaled(brevak::layout::kApplyButton.center()));
        QTRY_VERIFY_WITH_TIMEOUT(!session.WireLines("set_feature", "0006", "10800").isEmpty(),
                                 10000);
        const QStringList rate = session.WireLines("set_feature", "0001", "10800");
        QCOMPARE(rate.size(), 1);
        const QString data = rate[0].mid(rate[0].indexOf(QStringLiteral("data=")) + 5);
        QCOMPARE(QByteArray::fromHex(data.section(' ', 0, 0).toLatin1()).at(2), char(8));

        QCOMPARE(session.QuitProgram(), 0);
        QFile record(session.DataDir() + QStringLiteral("config0.bin"));
        QVERIFY(record.open(QIODevice::ReadOnly));
        // One flag byte, then the record: reportInterval at 5.
        QCOMPARE(int(uint8_t(record.readAll().at(1 + 5))), 8);
    }
};

QTEST_GUILESS_MAIN(HiDpiE2eTest)
#include "HiDpiE2eTest.moc"
