// The lighting panel in the real program: "Respiration" at level 2 and a user colour set by a
// double click on a swatch, applied to a virtual mouse and pad, reach the wire.
#include <QtTest>

#include "E2eSupport.h"
#include "app/MainWindowLayout.h"

using brevak::e2e::E2eSession;

namespace {

QPoint InColumn(QPoint p)
{
    return brevak::layout::kContainer.topLeft() + p;
}

// A basic colour cell of the colour chooser, found in its picture.
QPoint FindColorCell(const QImage& dialog, QColor color)
{
    for (int y = 0; y < dialog.height(); ++y) {
        for (int x = 0; x < dialog.width(); ++x) {
            if (dialog.pixelColor(x, y) == color && x + 4 < dialog.width() &&
                dialog.pixelColor(x + 4, y + 4) == color)
                return QPoint(x + 4, y + 4);
        }
    }
    return QPoint(-1, -1);
}

}  // namespace

class LightingE2eTest : public QObject {
    Q_OBJECT

private slots:
    void RespirationAndAUserColourReachTheMouse()
    {
        E2eSession session;
        if (!session.Error().isEmpty())
            QSKIP(qPrintable(session.Error()));
        QVERIFY2(session.StartProgram({}, QStringLiteral("10800,pad")),
                 qPrintable(session.Error()));

        // "Lighting" is the second header, one pitch below the first; its panel opens below it.
        session.ClickAt(InColumn(QPoint(60, 27 + 10)));
        E2eSession::Settle();
        const int panelTop = 27 + 20;
        session.ClickAt(InColumn(QPoint(14, panelTop + 49 + 4)));  // "Respiration"
        E2eSession::Settle();
        // Level 2: 1 + 5 * (x - 100) / 128 on the bar from x = 100.
        session.ClickAt(InColumn(QPoint(135, panelTop + 49 + 4)));
        E2eSession::Settle();
        // Swatch 3 (user colour 2): a double click selects it and opens the colour chooser.
        const QPoint swatch = InColumn(QPoint(100 + 2 * 22 + 9, panelTop + 166 + 8));
        session.DoubleClickAt(swatch);
        const unsigned long chooser = session.WaitForWindow(QStringLiteral("Mouse Color"));
        QVERIFY2(chooser != 0, "the colour chooser did not open");
        E2eSession::Settle(300);
        const QColor wanted(255, 0, 0);
        const QImage dialog = session.GrabWindow(chooser);
        if (!qEnvironmentVariable("BREVAK_E2E_SHOTS").isEmpty())
            dialog.save(qEnvironmentVariable("BREVAK_E2E_SHOTS") + "/chooser.png");
        const QPoint cell = FindColorCell(dialog, wanted);
        QVERIFY2(cell.x() >= 0, "no basic colour cell found in the chooser");
        session.ClickScreen(session.WindowRect(chooser).topLeft() + cell);
        E2eSession::Settle();
        session.Key(QStringLiteral("Return"));
        E2eSession::Settle(300);
        session.SaveShot(QStringLiteral("lighting-panel"));

        session.ClickAt(brevak::layout::kApplyButton.center());
        // Respiration (1), a user colour (0), 0x32, speed 12 - 2.
        QTRY_VERIFY_WITH_TIMEOUT(
            !session.WireLines("set_feature", "00060100320a", "10800").isEmpty(), 10000);
        const QStringList log = session.WireLog();
        int block = -1;
        for (int i = 0; i < log.size(); ++i) {
            if (log[i].contains(" dev=10800 op=set_feature data=000c"))
                block = i;
        }
        QVERIFY(block >= 0);
        int written = -1;
        for (int i = block + 1; i < log.size() && written < 0; ++i) {
            if (log[i].contains(" dev=10800 op=output "))
                written = i;
        }
        QVERIFY(written >= 0);
        QVERIFY2(log[written].contains(" data=00ff0000"), qPrintable(log[written]));

        QCOMPARE(session.QuitProgram(), 0);
        QFile record(session.DataDir() + QStringLiteral("config0.bin"));
        QVERIFY(record.open(QIODevice::ReadOnly));
        const QByteArray bytes = record.readAll();
        // One flag byte, then the record: lightEffect at 63, lightParam[1] at 65, user colour
        // 2 at 94, the selected colour at 112.
        QCOMPARE(int(uint8_t(bytes.at(1 + 63))), 2);
        QCOMPARE(int(uint8_t(bytes.at(1 + 65))), 2);
        QCOMPARE(bytes.mid(1 + 94, 3), QByteArray("\xff\x00\x00", 3));
        QCOMPARE(int(uint8_t(bytes.at(1 + 112))), 2);
    }
};

QTEST_GUILESS_MAIN(LightingE2eTest)
#include "LightingE2eTest.moc"
