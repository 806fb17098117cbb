// The DPI panel through its widgets: clicks at the panel's pixels, typing into the value edits,
// the stage bars, the colour chooser and the two scales.
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "PanelSupport.h"
#include "panels/CDlgDPISetting.h"
#include "skin/CDMarker.h"

using namespace brevak;
using namespace brevak::test;

// Clicks and keys go through the real widgets, and results are read from the working record.
// Applied() is checked beside it to show that an edit in the panel is not applied by itself.
class DpiPanelTest : public QObject {
    Q_OBJECT

private:
    // Declared before the panel, which is built from its context; members are destroyed in
    // reverse, so the panel goes first.
    std::unique_ptr<PanelFixture> f_;
    std::unique_ptr<CDlgDPISetting> panel_;
    QList<QColor> chooserOpenedWith_;
    // Without a value the chooser acts as if it had been cancelled.
    std::optional<QColor> chooserAnswer_;

    void Click(QPoint p) { QTest::mouseClick(panel_.get(), Qt::LeftButton, {}, p); }
    void ClickValue(int stage) { Click(CDlgDPISetting::ValueRect(stage).center()); }
    void Type(int stage, const QString& text)
    {
        QLineEdit* edit = panel_->Edit(stage);
        // Typing replaces the selected text. An empty string types nothing and leaves the old text
        // standing, so a test for empty input has to clear the edit itself.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // Releases stage's bar `fromBottom` pixels above the bar's bottom edge.
    void ReleaseBar(int stage, int fromBottom)
    {
        CDMarkerV* bar = panel_->Bar(stage);
        // Position and code run in opposite directions: a fromBottom equal to the bar's height is
        // y = 0, the top, and gives the highest code; 0 lands just below the last row and gives
        // code 1.
        const QPoint at(3, bar->height() - fromBottom);
        QTest::mousePress(bar, Qt::LeftButton, {}, at);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, at);
    }

private slots:
    // Runs before each test and each data row, so changes to the record do not carry over.
    void init()
    {
        f_ = std::make_unique<PanelFixture>();
        panel_ = std::make_unique<CDlgDPISetting>(f_->Context(), nullptr);
        chooserOpenedWith_.clear();
        chooserAnswer_.reset();
        // Installed before the panel is shown, so that a click on a swatch does not open a real
        // modal dialog and block the test. It records the colour it was opened with.
        panel_->SetColorChooser([this](const QColor& initial, QWidget*) {
            chooserOpenedWith_.append(initial);
            return chooserAnswer_;
        });
        panel_->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel_.get()));
    }

    void cleanup()
    {
        // Same order as the members' own destruction: the panel must not outlive the fixture whose
        // context it was given.
        panel_.reset();
        f_.reset();
    }

    // The panel starts on the standard scale, with a maximum of 180, bars set from the record and
    // the edits hidden.
    void sizeAndBarsFollowTheSkinAndTheRecord()
    {
        QCOMPARE(panel_->ImageSize(), QSize(242, 232));
        for (int i = 0; i < CDlgDPISetting::kStages; ++i) {
            QCOMPARE(panel_->Bar(i)->geometry(), CDlgDPISetting::BarRect(i));
            QCOMPARE(panel_->Bar(i)->Maximum(), 180);
            QCOMPARE(panel_->Bar(i)->Value(), int(f_->Working().dpiStandard[i]));
            QVERIFY(!panel_->Edit(i)->isVisible());
        }
        // Built from two corners that both belong to the rectangle, so the bar is 7 pixels wide
        // and 170 high. The bar arithmetic in later tests relies on that height.
        QCOMPARE(CDlgDPISetting::BarRect(6), QRect(QPoint(205, 3), QPoint(211, 172)));
    }

    void toggleFlipsTheEnabledFlag()
    {
        Click(CDlgDPISetting::ToggleRect(2).center());
        QCOMPARE(int(f_->Working().dpiEnabled[2]), 0);
        // The second click uses the corner pixel, to show that the edge of the rectangle belongs
        // to the toggle.
        Click(CDlgDPISetting::ToggleRect(2).topLeft());
        QCOMPARE(int(f_->Working().dpiEnabled[2]), 1);
        QCOMPARE(int(f_->settings.Applied().dpiEnabled[2]), 1);
    }

    void swatchOpensTheChooserOnTheStageColour()
    {
        // The first click meets an empty answer, so the chooser must open on the stored colour and
        // the whole record must stay as it was. The second click accepts a colour.
        const SettingsRecord before = f_->Working();
        Click(CDlgDPISetting::SwatchRect(4).center());  // cancelled
        QCOMPARE(chooserOpenedWith_.size(), 1);
        QCOMPARE(chooserOpenedWith_[0],
                 QColor(before.dpiColor[4][0], before.dpiColor[4][1], before.dpiColor[4][2]));
        QVERIFY(std::memcmp(&before, &f_->Working(), sizeof before) == 0);

        chooserAnswer_ = QColor(10, 200, 30);
        Click(CDlgDPISetting::SwatchRect(4).center());
        QCOMPARE(int(f_->Working().dpiColor[4][0]), 10);
        QCOMPARE(int(f_->Working().dpiColor[4][1]), 200);
        QCOMPARE(int(f_->Working().dpiColor[4][2]), 30);
        // The picture is composed anew, which shows that the swatch is painted from the record and
        // not from an older image.
        QCOMPARE(panel_->Compose().pixelColor(CDlgDPISetting::SwatchRect(4).center()),
                 QColor(10, 200, 30));
    }

    void disabledStageSwatchDoesNothing()
    {
        // Set directly in the record, without a refresh: the panel has to look at the flag at the
        // time of the click.
        f_->Working().dpiEnabled[1] = 0;
        chooserAnswer_ = QColor(1, 2, 3);
        Click(CDlgDPISetting::SwatchRect(1).center());
        QVERIFY(chooserOpenedWith_.isEmpty());
        f_->Working().dpiEnabled[1] = 2;  // only exactly 1 counts as enabled
        Click(CDlgDPISetting::SwatchRect(1).center());
        QVERIFY(chooserOpenedWith_.isEmpty());
    }

    // Numbers round down to a step: 7299 is still code 144, and 7300 reaches 145. On the fine
    // scale 2550 gives 25. Input that is too small or empty becomes code 1, and input that is too
    // large stops at the scale's top, 180 or 120.
    void typedValueIsStoredByTheScaleRule_data()
    {
        QTest::addColumn<bool>("fine");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("enter");
        QTest::newRow("standard 7250 by click") << false << "7250" << 144 << false;
        QTest::newRow("standard 7299 by enter") << false << "7299" << 144 << true;
        QTest::newRow("standard 7300") << false << "7300" << 145 << true;
        QTest::newRow("standard 75") << false << "75" << 1 << false;
        QTest::newRow("standard 99999 clamps") << false << "99999" << 180 << true;
        QTest::newRow("standard empty is lowest") << false << "" << 1 << false;
        QTest::newRow("fine 12001 clamps") << true << "12001" << 120 << true;
        QTest::newRow("fine 50 is lowest") << true << "50" << 1 << false;
        QTest::newRow("fine 2550") << true << "2550" << 25 << true;
    }

    void typedValueIsStoredByTheScaleRule()
    {
        QFETCH(bool, fine);
        QFETCH(QString, typed);
        QFETCH(int, code);
        QFETCH(bool, enter);
        panel_->SelectScale(fine ? DpiScale::Fine : DpiScale::Standard);
        // The stage is switched off first, which must neither keep the edit from opening nor be
        // undone by the typed value.
        f_->Working().dpiEnabled[3] = 0;
        ClickValue(3);
        QVERIFY(panel_->Edit(3)->isVisible());
        QCOMPARE(panel_->OpenStage(), 3);
        Type(3, typed);
        if (typed.isEmpty())
            panel_->Edit(3)->clear();
        // Enter and a click elsewhere are the two ways to commit, and both must store the same
        // code.
        if (enter)
            QTest::keyClick(panel_->Edit(3), Qt::Key_Return);
        else
            Click(QPoint(230, 120));  // somewhere with nothing on it
        const SettingsRecord& r = f_->Working();
        QCOMPARE(int(fine ? r.dpiFine[3] : r.dpiStandard[3]), code);
        QCOMPARE(panel_->Bar(3)->Value(), code);
        QCOMPARE(int(r.dpiEnabled[3]), 0);  // typing does not enable
        QVERIFY(!panel_->Edit(3)->isVisible());
        QCOMPARE(panel_->OpenStage(), -1);
    }

    void editOpensFromTheWorkingCopyAndUnchangedTextStoresNothing()
    {
        // 145 is shown as 7300, the same pair as in the typed-value rows.
        f_->Working().dpiStandard[0] = 145;  // not applied yet
        ClickValue(0);
        QCOMPARE(panel_->Edit(0)->text(), QStringLiteral("7300"));
        SaveRender(panel_->grab().toImage(), QStringLiteral("dpi-edit-open"));
        f_->Working().dpiStandard[0] = 150;  // changed behind the edit: the edit must not undo it
        Click(QPoint(230, 120));
        QCOMPARE(int(f_->Working().dpiStandard[0]), 150);
    }

    // Whether a text counts as unchanged must be judged per stage: if stage 1 were compared with
    // what stage 0 had just stored, its 1000 would be dropped. Both must end at code 20.
    void sameTextTypedIntoTwoStagesReachesBoth()
    {
        ClickValue(0);
        Type(0, "1000");
        ClickValue(1);  // commits stage 0, opens stage 1
        Type(1, "1000");
        QTest::keyClick(panel_->Edit(1), Qt::Key_Return);
        QCOMPARE(int(f_->Working().dpiStandard[0]), 20);
        QCOMPARE(int(f_->Working().dpiStandard[1]), 20);
    }

    void escapeDropsTheEdit()
    {
        const int before = f_->Working().dpiStandard[5];
        ClickValue(5);
        Type(5, "400");
        QTest::keyClick(panel_->Edit(5), Qt::Key_Escape);
        QVERIFY(!panel_->Edit(5)->isVisible());
        // A click elsewhere would commit an edit that was still alive, so the old value after it
        // proves that Escape discarded the text.
        Click(QPoint(230, 120));
        QCOMPARE(int(f_->Working().dpiStandard[5]), before);
    }

    void releasedBarStoresItsCodeAndEnablesTheStage()
    {
        f_->Working().dpiEnabled[6] = 0;
        // The bar is 170 high, so 85 is halfway: 179 * 85 / 170 is 89.5, and 1 + 89.5 is cut to
        // 90. Unlike typing, a drag also enables the stage.
        ReleaseBar(6, 85);  // 1 + 179 * 85 / 170
        QCOMPARE(int(f_->Working().dpiStandard[6]), 90);
        QCOMPARE(int(f_->Working().dpiEnabled[6]), 1);
        // The applied record keeps its 180; the drag reached just the working copy.
        QCOMPARE(int(f_->settings.Applied().dpiStandard[6]), 180);
    }

    // Releasing another stage's bar commits the open edit: 800 becomes code 16, and stage 4,
    // released at the top, gets 180.
    void typedValueSurvivesADragOfAnotherStage()
    {
        ClickValue(2);
        Type(2, "800");
        ReleaseBar(4, 170);
        QCOMPARE(int(f_->Working().dpiStandard[2]), 16);
        QCOMPARE(int(f_->Working().dpiStandard[4]), 180);
        QCOMPARE(panel_->OpenStage(), -1);
    }

    void scaleSwitchKeepsBothCodeArrays()
    {
        SettingsRecord& r = f_->Working();
        // Written straight to the record: 150 is valid on the standard scale but above the fine
        // maximum of 120. Clamping may affect the bar alone, or switching scales would lose data.
        r.dpiFine[0] = 150;  // beyond the fine scale: the bar clamps, the record keeps it
        r.dpiFine[1] = 30;
        panel_->SelectScale(DpiScale::Fine);
        QCOMPARE(panel_->Bar(0)->Maximum(), 120);
        QCOMPARE(panel_->Bar(0)->Value(), 120);
        QCOMPARE(panel_->Bar(1)->Value(), 30);
        // Released at the bottom for code 1. Only the fine array may change; the standard code 24
        // must be there again after switching back.
        ReleaseBar(1, 0);
        QCOMPARE(int(r.dpiFine[1]), 1);
        QCOMPARE(int(r.dpiStandard[1]), 24);
        QCOMPARE(int(r.dpiFine[0]), 150);
        panel_->SelectScale(DpiScale::Standard);
        QCOMPARE(panel_->Bar(0)->Maximum(), 180);
        QCOMPARE(panel_->Bar(1)->Value(), 24);
    }

    void scaleChangeKeepsATypedValue()
    {
        ClickValue(1);
        Type(1, "2000");
        // The scale is already Standard, but the call must still commit the open edit, 2000 as
        // code 40, before it updates the bars.
        panel_->SelectScale(DpiScale::Standard);  // a device came or went
        QCOMPARE(int(f_->Working().dpiStandard[1]), 40);
        QCOMPARE(panel_->OpenStage(), -1);
    }

    void refreshRereadsTheRecordAndDropsAnOpenEdit()
    {
        ClickValue(0);
        Type(0, "5000");
        f_->Working().dpiStandard[0] = 3;  // a profile switch
        // The opposite of SelectScale: the open edit is thrown away, because its text belongs to
        // the record as it was. The later click shows that no leftover commit writes 5000 over the
        // new value.
        panel_->RefreshFromRecord();
        QCOMPARE(panel_->Bar(0)->Value(), 3);
        QVERIFY(!panel_->Edit(0)->isVisible());
        Click(QPoint(230, 120));
        QCOMPARE(int(f_->Working().dpiStandard[0]), 3);
    }

    void missingSkinsStillLeaveAWorkingPanel()
    {
        // A fixture of its own, with a skin path that does not exist. The panel must fall back to
        // the normal size and keep its click areas, and composing must still give a picture.
        PanelFixture bare("EN", QStringLiteral("/nonexistent-skins"));
        CDlgDPISetting panel(bare.Context(), nullptr);
        QCOMPARE(panel.ImageSize(), QSize(242, 232));
        panel.show();
        QTest::mouseClick(&panel, Qt::LeftButton, {}, CDlgDPISetting::ToggleRect(0).center());
        QCOMPARE(int(bare.Working().dpiEnabled[0]), 0);
        QVERIFY(!panel.Compose().isNull());
    }
};

QTEST_MAIN(DpiPanelTest)
#include "DpiPanelTest.moc"
