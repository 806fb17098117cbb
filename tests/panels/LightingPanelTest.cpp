// The lighting panels through their widgets: option rows, bars, swatches and user colours.
#include <QtTest>
#include <memory>

#include "PointerPanelSupport.h"
#include "panels/CDlgLighting.h"
#include "skin/CDMarker.h"

namespace brevak::test {
namespace {

constexpr int kRowY[] = {20, 49, 78, 107, 136};  // Standard, Respiration, Neon, Stream, Finger
// Control ids of the bars, in the same order as kRowY, so one index serves both. They are not
// sorted: Stream is 2045 and stands before Finger tapping, 2040.
const int kAllBars[] = {2037, 2038, 2039, 2045, 2040};

// A point on the row's radio image: row 1 gives (14, 53).
QPoint RowPoint(int row)
{
    return QPoint(14, kRowY[row] + 4);
}

}  // namespace

// Runs the mouse panel and the pad panel side by side on one fixture, so a test can also show that
// they keep separate fields in the same record.
class LightingPanelTest : public QObject {
    Q_OBJECT

    std::unique_ptr<PanelFixture> f;
    std::unique_ptr<CDlgLighting> mouse;
    // Holds a CDlgLightingPad through the base type, so the helpers below take either panel.
    std::unique_ptr<CDlgLighting> pad;
    QList<QColor> chooserAsked;
    std::optional<QColor> chooserAnswer;

    void Click(CDlgLighting& panel, QPoint p) { QTest::mouseClick(&panel, Qt::LeftButton, {}, p); }
    // A plain click goes first, as with a real mouse, so the swatch is already selected when the
    // double click arrives.
    void DoubleClick(CDlgLighting& panel, QPoint p)
    {
        QTest::mouseClick(&panel, Qt::LeftButton, {}, p);
        QTest::mouseDClick(&panel, Qt::LeftButton, {}, p);
    }
    QPoint Swatch(CDlgLighting& panel, int k) { return panel.SwatchRect(k).center(); }
    // A panel without a given bar returns null, which is skipped. The result keeps the order of
    // kAllBars.
    QList<int> EnabledBars(CDlgLighting& panel)
    {
        QList<int> enabled;
        for (int id : kAllBars) {
            if (CDMarker* bar = panel.Bar(id); bar && bar->isEnabled())
                enabled << id;
        }
        return enabled;
    }
    // The white ring drawn one pixel outside the swatch.
    bool Outlined(CDlgLighting& panel, int k)
    {
        // Renders the panel anew and samples one pixel just left of the swatch, at half its
        // height; it must be pure white.
        const QRect r = panel.SwatchRect(k);
        return Render(panel).pixelColor(r.left() - 1, r.center().y()) == QColor(Qt::white);
    }

private slots:
    void init()
    {
        f = std::make_unique<PanelFixture>();
        mouse = std::make_unique<CDlgLighting>(f->Context(), nullptr);
        pad = std::make_unique<CDlgLightingPad>(f->Context(), nullptr);
        chooserAsked.clear();
        chooserAnswer.reset();
        // Both panels share one log and one answer. An answer without a value counts as cancelled.
        for (CDlgLighting* panel : {mouse.get(), pad.get()}) {
            panel->SetColorChooser([this](const QColor& initial) {
                chooserAsked << initial;
                return chooserAnswer;
            });
        }
    }

    void PanelsTakeTheirBackgroundsSize()
    {
        QCOMPARE(mouse->Section(), 2);
        QCOMPARE(pad->Section(), 3);
        QCOMPARE(mouse->ImageSize(), QSize(242, 190));
        QCOMPARE(pad->ImageSize(), QSize(242, 162));
    }

    void OptionRowsPickTheirEffectAndItsBar_data()
    {
        QTest::addColumn<bool>("onPad");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("effect");
        QTest::addColumn<int>("bar");
        // Effect values by row. They do not follow the row numbers: Stream, row 3, stores 9, and
        // Finger tapping, row 4, stores 4. The pad gets just the first four rows.
        const int effects[] = {1, 2, 3, 9, 4};
        for (int row = 0; row < 5; ++row) {
            QTest::addRow("mouse row %d", row) << false << row << effects[row] << kAllBars[row];
            if (row < 4)
                QTest::addRow("pad row %d", row) << true << row << effects[row] << kAllBars[row];
        }
    }

    void OptionRowsPickTheirEffectAndItsBar()
    {
        QFETCH(bool, onPad);
        QFETCH(int, row);
        QFETCH(int, effect);
        QFETCH(int, bar);
        CDlgLighting& panel = onPad ? *pad : *mouse;
        // References into the working record, so the later checks read what the click stored.
        uint8_t& stored = onPad ? f->Working().padEffect : f->Working().lightEffect;
        uint8_t& spare = onPad ? f->Working().padSpare : f->Working().lightSpare;
        // A value other than 0, so that the reset to 0 caused by choosing an option can be seen.
        spare = 0x5A;
        // Effect 7 belongs to no row, so the test starts with no bar enabled and the click has to
        // enable exactly one.
        stored = 7;
        panel.RefreshFromRecord();
        QCOMPARE(EnabledBars(panel), QList<int>{});
        Click(panel, RowPoint(row));
        QCOMPARE(int(stored), effect);
        QCOMPARE(int(spare), 0);
        QCOMPARE(EnabledBars(panel), QList<int>{bar});
        // The caption belongs to its option too.
        stored = 7;
        // x = 40 is on the caption, right of the radio image; the effect was set to 7 again, so
        // this click must store it anew.
        Click(panel, QPoint(40, kRowY[row] + 4));
        QCOMPARE(int(stored), effect);
    }

    void PadHasNoFingerTappingRow()
    {
        QVERIFY(!pad->Bar(2040));
        f->Working().padEffect = 3;
        // Row 4 is where the mouse panel has Finger tapping. On the pad a click there must leave
        // effect 3 alone.
        Click(*pad, RowPoint(4));
        QCOMPARE(int(f->Working().padEffect), 3);
        // Effect 4 from a profile lights no row and enables no bar on the pad.
        f->Working().padEffect = 4;
        pad->RefreshFromRecord();
        QCOMPARE(EnabledBars(*pad), QList<int>{});
    }

    // Swatches 0 to 4 are user colours and swatch 5 is the multi-colour one. Respiration allows
    // all six; Standard allows the user colours alone.
    void SwatchesFollowTheEffect()
    {
        SettingsRecord& r = f->Working();
        Click(*mouse, RowPoint(1));  // Respiration: all six swatches
        Click(*mouse, Swatch(*mouse, 5));
        QCOMPARE(int(r.lightColorIndex), 5);
        QVERIFY(Outlined(*mouse, 5));
        Click(*mouse, RowPoint(0));  // Standard has no multi-colour: back to colour 0
        QCOMPARE(int(r.lightColorIndex), 0);
        QVERIFY(Outlined(*mouse, 0));
        // Under Standard a click on swatch 5 is ignored: the index stays 0 and is not replaced by
        // some nearby colour.
        Click(*mouse, Swatch(*mouse, 5));
        QCOMPARE(int(r.lightColorIndex), 0);
        Click(*mouse, Swatch(*mouse, 3));
        QCOMPARE(int(r.lightColorIndex), 3);
        QVERIFY(Outlined(*mouse, 3));
        QVERIFY(!Outlined(*mouse, 5));
        // Between swatches nothing changes.
        Click(*mouse, mouse->SwatchRect(3).topRight() + QPoint(2, 0));
        QCOMPARE(int(r.lightColorIndex), 3);
    }

    void OtherEffectsLockTheSwatches_data()
    {
        QTest::addColumn<int>("row");
        QTest::newRow("Neon") << 2;
        QTest::newRow("Stream") << 3;
        QTest::newRow("Finger tapping") << 4;
    }

    void OtherEffectsLockTheSwatches()
    {
        QFETCH(int, row);
        // With 2 stored, the test can tell what is drawn from what is kept: these effects outline
        // swatch 5 on screen while the record still holds 2, ready for an effect that uses it.
        f->Working().lightColorIndex = 2;
        const SettingsRecord before = f->Working();
        Click(*mouse, RowPoint(row));
        QVERIFY(Outlined(*mouse, 5));
        QVERIFY(!Outlined(*mouse, 2));
        Click(*mouse, Swatch(*mouse, 1));
        chooserAnswer = QColor(1, 2, 3);
        // An answer is waiting, so if the chooser opened, the colour would change. Neither the
        // click nor the double click may get that far.
        DoubleClick(*mouse, Swatch(*mouse, 1));
        QVERIFY(chooserAsked.isEmpty());
        QCOMPARE(int(f->Working().lightColorIndex), 2);
        // Five user colours of three bytes each make the 15 bytes compared.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(f->Working().lightColor), 15),
                 QByteArray(reinterpret_cast<const char*>(before.lightColor), 15));
    }

    void DoubleClickEditsAUserColourStartingAtIt()
    {
        SettingsRecord& r = f->Working();
        // Respiration unlocks the swatches; under a locked effect the double click would do
        // nothing.
        Click(*pad, RowPoint(1));
        r.padColor[2][0] = 10;
        r.padColor[2][1] = 20;
        r.padColor[2][2] = 30;
        chooserAnswer = QColor(0x12, 0x34, 0x56);
        DoubleClick(*pad, Swatch(*pad, 2));
        QCOMPARE(chooserAsked, QList<QColor>{QColor(10, 20, 30)});
        QCOMPARE(int(r.padColor[2][0]), 0x12);
        QCOMPARE(int(r.padColor[2][1]), 0x34);
        QCOMPARE(int(r.padColor[2][2]), 0x56);
        // The index was set by the plain click that DoubleClick sends first.
        QCOMPARE(int(r.padColorIndex), 2);
        QCOMPARE(Render(*pad).pixelColor(Swatch(*pad, 2)), QColor(0x12, 0x34, 0x56));
        // Cancelled: the colour stays; the multi-colour swatch has no colour to edit.
        chooserAnswer.reset();
        DoubleClick(*pad, Swatch(*pad, 2));
        QCOMPARE(int(r.padColor[2][0]), 0x12);
        DoubleClick(*pad, Swatch(*pad, 5));
        // Two calls: the accepted one and the cancelled one. The double click on swatch 5 must not
        // add a third.
        QCOMPARE(chooserAsked.size(), 2);
        // The mouse's colours are not the pad's.
        QCOMPARE(int(r.lightColor[2][0]), int(f->settings.Applied().lightColor[2][0]));
    }

    // Bars and levels share the row index: Respiration, row 1, stores in lightParam[1], and Neon,
    // row 2, in lightParam[2].
    void OnlyTheEnabledBarStoresItsLevel()
    {
        SettingsRecord& r = f->Working();
        Click(*mouse, RowPoint(1));
        CDMarker* respiration = mouse->Bar(2038);
        CDMarker* neon = mouse->Bar(2039);
        const uint8_t neonBefore = r.lightParam[2];
        // Released past the right end: the maximum, 6; inside the bar the last step is 5.
        QTest::mousePress(respiration, Qt::LeftButton, {}, QPoint(100, 4));
        QTest::mouseRelease(respiration, Qt::LeftButton, {}, QPoint(140, 4));
        QCOMPARE(int(r.lightParam[1]), 6);
        QTest::mouseClick(respiration, Qt::LeftButton, {}, QPoint(127, 4));
        QCOMPARE(int(r.lightParam[1]), 5);
        QTest::mouseClick(respiration, Qt::LeftButton, {}, QPoint(0, 4));
        QCOMPARE(int(r.lightParam[1]), 1);
        // Neon is not the chosen effect, so its bar is disabled and its level must stay.
        QTest::mouseClick(neon, Qt::LeftButton, {}, QPoint(126, 4));
        QCOMPARE(r.lightParam[2], neonBefore);
        // A stored level reaches the bar when the panel re-reads the record.
        r.lightParam[1] = 4;
        mouse->RefreshFromRecord();
        QCOMPARE(respiration->Value(), 4);
    }

    void RefreshOnlyReads()
    {
        SettingsRecord& r = f->Working();
        // A state that a click on Standard would not leave: that click sets the multi-colour index
        // 5 back to 0 and clears the spare byte. Loading and drawing must not tidy it, or opening
        // a profile would alter it.
        r.lightEffect = 1;
        r.lightColorIndex = 5;
        r.lightSpare = 9;
        const SettingsRecord before = r;
        mouse->RefreshFromRecord();
        Render(*mouse);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(&r), sizeof r),
                 QByteArray(reinterpret_cast<const char*>(&before), sizeof before));
    }

    // Effect 8 lights the "Finger tapping" row; 5..7, 10, 0 and above 10 light none.
    void LitRadioFollowsTheStoredEffect()
    {
        const QImage lit = f->skins.LoadImage(u"Skins/Enable.png");
        QVERIFY(!lit.isNull());
        // The reference is pixel (5, 4) of the image. On the panel it is looked for at x = 15,
        // four below the row's top, so the image is drawn 10 pixels from the left edge.
        const QColor litPixel = lit.pixelColor(5, 4);
        const auto litRows = [&] {
            const QImage picture = Render(*mouse);
            QList<int> rows;
            for (int row = 0; row < 5; ++row) {
                // rgb() leaves the alpha out, so just the colour has to match.
                if (picture.pixelColor(15, kRowY[row] + 4).rgb() == litPixel.rgb())
                    rows << row;
            }
            return rows;
        };
        // Pairs of a stored effect and the rows it must light; an empty list means that no row is
        // lit.
        const QList<QPair<int, QList<int>>> cases = {{2, {1}}, {8, {4}}, {7, {}},
                                                     {10, {}}, {0, {}},  {11, {}}};
        for (const auto& [effect, rows] : cases) {
            f->Working().lightEffect = static_cast<uint8_t>(effect);
            mouse->RefreshFromRecord();
            QVERIFY2(litRows() == rows, qPrintable(QString::number(effect)));
        }
        // 0 and above 10 draw no option image at all; the others draw the unlit one.
        const QColor offPixel = f->skins.LoadImage(u"Skins/Disable.png").pixelColor(5, 4);
        // Effect 7 is in the list for contrast: it draws the unlit image in all five rows, while
        // 0, 11 and 200 draw none.
        for (const int effect : {0, 11, 200, 7}) {
            f->Working().lightEffect = static_cast<uint8_t>(effect);
            mouse->RefreshFromRecord();
            const QImage picture = Render(*mouse);
            int off = 0;
            for (int row = 0; row < 5; ++row)
                off += picture.pixelColor(15, kRowY[row] + 4).rgb() == offPixel.rgb();
            QCOMPARE(off, effect == 7 ? 5 : 0);
        }
    }
};

}  // namespace brevak::test

// The macro defines main(), which must be at global scope, so it stands outside the namespace and
// names the class in full.
QTEST_MAIN(brevak::test::LightingPanelTest)
#include "LightingPanelTest.moc"
