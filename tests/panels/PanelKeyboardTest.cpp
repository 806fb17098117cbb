// The settings panels' painted parts without the pointer: the DPI panel's Tab order, the arrows
// that pick lighting effects, swatches and angle snapping, and a swatch's colour chosen through
// its accessible action with the checks of the double click.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "PanelSupport.h"
#include "access/AccessibleFactory.h"
#include "panels/CDlgAngleSnap.h"
#include "panels/CDlgDPISetting.h"
#include "panels/CDlgLighting.h"
#include "profile/LightingRules.h"
#include "skin/CDMarker.h"

namespace brevak::test {

class PanelKeyboardTest : public QObject {
    Q_OBJECT

    std::unique_ptr<PanelFixture> f;
    std::unique_ptr<QWidget> window;

    // `panel` in a shown, active window between two buttons; the keyboard on "before".
    template <typename Panel>
    Panel* Show()
    {
        window = std::make_unique<QWidget>();
        auto* before = new QPushButton("before", window.get());
        before->setObjectName("before");
        auto* panel = new Panel(f->Context(), window.get());
        panel->move(0, 30);
        auto* after = new QPushButton("after", window.get());
        after->setObjectName("after");
        after->move(0, panel->height() + 40);
        window->resize(260, panel->height() + 80);
        window->show();
        QApplication::setActiveWindow(window.get());
        if (!QTest::qWaitForWindowActive(window.get()))
            return nullptr;
        before->setFocus(Qt::OtherFocusReason);
        return panel;
    }
    static void Press(Qt::Key key)
    {
        QTest::keyClick(QApplication::focusWidget(), key);
        QCoreApplication::processEvents();
    }
    // Runs an accessible action of part `index` as a client does, and lets it happen.
    static bool Act(QWidget* panel, int index, const QString& action)
    {
        QAccessibleInterface* part = QAccessible::queryAccessibleInterface(panel)->child(index);
        if (!part || !part->actionInterface()->actionNames().contains(action))
            return false;
        part->actionInterface()->doAction(action);
        QCoreApplication::processEvents();
        return true;
    }

private slots:
    void initTestCase() { InstallAccessibleFactory(); }
    void init() { f = std::make_unique<PanelFixture>(); }
    void cleanup()
    {
        window.reset();
        f.reset();
    }

    // Bars first (the top line), then the values, toggles and swatches line by line, each
    // stage left to right; a stage switched off has no swatch to visit; then out of the panel.
    void dpiTabOrderIsReadingOrder()
    {
        f->Working().dpiEnabled[4] = 0;
        auto* panel = Show<CDlgDPISetting>();
        QVERIFY(panel);
        QStringList expected, seen;
        for (int i = 0; i < CDlgDPISetting::kStages; ++i) expected << QString("bar %1").arg(i);
        for (int kind = 0; kind < 3; ++kind)
            for (int stage = 0; stage < CDlgDPISetting::kStages; ++stage)
                if (kind != 2 || stage != 4)
                    expected << QString("part %1").arg(stage * 3 + kind);
        expected << "after";
        for (int i = 0; i < expected.size(); ++i) {
            Press(Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            const int bar = [&] {
                for (int s = 0; s < CDlgDPISetting::kStages; ++s)
                    if (focus == panel->Bar(s))
                        return s;
                return -1;
            }();
            seen << (bar >= 0           ? QString("bar %1").arg(bar)
                     : focus == panel ? QString("part %1").arg(panel->FocusedPart())
                                      : focus->objectName());
        }
        QCOMPARE(seen, expected);
    }

    // The arrows on an effect pick the next effect into the working copy and enable its bar;
    // on the swatches they pick the outlined swatch; the ends stay where they are.
    void arrowsPickLightingEffectsAndSwatches()
    {
        auto* panel = Show<CDlgLighting>();
        QVERIFY(panel);
        SelectEffect(f->Working(), LightingTarget::Mouse, 1);
        Press(Qt::Key_Tab);
        QCOMPARE(panel->FocusedPart(), 0);
        Press(Qt::Key_Down);
        QCOMPARE(StoredEffect(f->Working(), LightingTarget::Mouse), uint8_t(2));
        QVERIFY(panel->Bar(2038)->isEnabled());
        Press(Qt::Key_Up);
        Press(Qt::Key_Up);
        QCOMPARE(StoredEffect(f->Working(), LightingTarget::Mouse), uint8_t(1));
        QCOMPARE(panel->FocusedPart(), 0);

        const int firstSwatch = static_cast<int>(LightingOptions(LightingTarget::Mouse).size());
        panel->FocusPart(firstSwatch);
        Press(Qt::Key_Right);
        Press(Qt::Key_Right);
        QCOMPARE(panel->FocusedPart(), firstSwatch + 2);
        QCOMPARE(OutlinedSwatch(f->Working(), LightingTarget::Mouse), 2);
    }

    void arrowsPickAngleSnapping()
    {
        f->Working().angleSnapOn = 1;
        auto* panel = Show<CDlgAngleSnap>();
        QVERIFY(panel);
        Press(Qt::Key_Tab);
        Press(Qt::Key_Right);
        QCOMPARE(f->Working().angleSnapOn, uint8_t(0));
        QCOMPARE(panel->FocusedPart(), 1);
        Press(Qt::Key_Left);
        QCOMPARE(f->Working().angleSnapOn, uint8_t(1));
    }

    // "Choose colour" asks with the swatch's colour and stores the answer; a cancelled chooser
    // stores nothing, and a swatch whose colour may not be set has no such action.
    void swatchColourThroughItsAction()
    {
        auto* lighting = Show<CDlgLighting>();
        QVERIFY(lighting);
        const int firstSwatch = static_cast<int>(LightingOptions(LightingTarget::Mouse).size());
        QList<QColor> asked;
        std::optional<QColor> answer = QColor(10, 20, 30);
        lighting->SetColorChooser([&](const QColor& initial) {
            asked << initial;
            return answer;
        });
        SelectEffect(f->Working(), LightingTarget::Mouse, 1);
        SetUserColor(f->Working(), LightingTarget::Mouse, 3, 200, 100, 50);
        QVERIFY(Act(lighting, firstSwatch + 3, "Choose colour"));
        QCOMPARE(asked, QList<QColor>{QColor(200, 100, 50)});
        QCOMPARE(f->Working().lightColor[3][0], uint8_t(10));
        QCOMPARE(f->Working().lightColor[3][2], uint8_t(30));
        answer.reset();
        const uint8_t red = f->Working().lightColor[1][0];
        QVERIFY(Act(lighting, firstSwatch + 1, "Choose colour"));
        QCOMPARE(asked.size(), 2);
        QCOMPARE(f->Working().lightColor[1][0], red);
        QVERIFY(!Act(lighting, firstSwatch + kMultiColorSwatch, "Choose colour"));
        SelectEffect(f->Working(), LightingTarget::Mouse, 3);
        QVERIFY(!Act(lighting, firstSwatch + 3, "Choose colour"));

        window.reset();
        auto* dpi = Show<CDlgDPISetting>();
        QVERIFY(dpi);
        dpi->SetColorChooser([](const QColor&, QWidget*) { return QColor(1, 2, 3); });
        QVERIFY(Act(dpi, 2 * 3 + 2, "Choose colour"));
        QCOMPARE(f->Working().dpiColor[2][1], uint8_t(2));
        f->Working().dpiEnabled[5] = 0;
        QVERIFY(!Act(dpi, 5 * 3 + 2, "Choose colour"));
    }
};

}  // namespace brevak::test

QTEST_MAIN(brevak::test::PanelKeyboardTest)
#include "PanelKeyboardTest.moc"
