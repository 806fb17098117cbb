// The six lighting and pointer panels in each language, side by side on one sheet (written out
// for a look when BREVAK_SCREENSHOT_DIR is set); every caption has glyphs in its font.
#include <QDir>
#include <QFontMetrics>
#include <QPainter>
#include <QtTest>

#include "PointerPanelSupport.h"
#include "panels/SettingsPanel.h"

namespace brevak::test {

class PanelScreenshotsTest : public QObject {
    Q_OBJECT

private slots:
    void Sheet_data()
    {
        QTest::addColumn<QString>("code");
        for (const char* code : {"EN", "DE", "CHS", "CHT"}) QTest::newRow(code) << code;
    }

    void Sheet()
    {
        QFETCH(QString, code);
        PanelFixture f(qPrintable(code));
        PartialPointer partial;
        // A desktop without speed and wheel lines, so that the note shows.
        partial.taken.erase(PointerSetting::Speed);
        partial.taken.erase(PointerSetting::WheelLines);
        f.Working().lightEffect = 2;
        f.Working().lightColorIndex = 1;
        QList<QImage> shots;
        for (int section : {2, 3, 5, 6, 7, 8}) {
            std::unique_ptr<SettingsPanel> panel(
                MakeLightingPointerPanel(section, ContextWith(f, partial), nullptr));
            QVERIFY(panel);
            QCOMPARE(panel->Section(), section);
            panel->RefreshFromRecord();
            shots << Render(*panel);
        }
        QVERIFY(!MakeLightingPointerPanel(1, ContextWith(f, partial), nullptr));
        QVERIFY(!MakeLightingPointerPanel(4, ContextWith(f, partial), nullptr));

        const QString out = qEnvironmentVariable("BREVAK_SCREENSHOT_DIR");
        if (!out.isEmpty()) {
            QImage sheet(3 * 250, 2 * 200, QImage::Format_RGB32);
            sheet.fill(Qt::gray);
            QPainter p(&sheet);
            for (int i = 0; i < shots.size(); ++i)
                p.drawImage((i % 3) * 250, (i / 3) * 200, shots[i]);
            p.end();
            QVERIFY(sheet.save(QDir(out).filePath("lighting-pointer-panels-" + code + ".png")));
        }
        QFont font(QString::fromUtf8(InterfaceFontFamily(f.language.LanguageCode())));
        font.setPixelSize(11);
        const QFontMetrics metrics(font);
        for (TextId id :
             {TextId::TextFingerTapping, TextId::TextMouseColor, TextId::TextScrollOneScreen,
              TextId::TextNotOnThisDesktop, TextId::TextSlow}) {
            const QString text = QString::fromStdString(f.language.Text(id));
            QVERIFY(!text.isEmpty());
            for (const QChar c : text) QVERIFY2(metrics.inFontUcs4(c.unicode()), qPrintable(text));
        }
        // The longest captions fit the boxes they are drawn in.
        QVERIFY(metrics.horizontalAdvance(
                    QString::fromStdString(f.language.Text(TextId::TextFingerTapping))) <= 72);
        QVERIFY(metrics.horizontalAdvance(
                    QString::fromStdString(f.language.Text(TextId::TextNotOnThisDesktop))) <= 212);
    }
};

}  // namespace brevak::test

QTEST_MAIN(brevak::test::PanelScreenshotsTest)
#include "PanelScreenshotsTest.moc"
