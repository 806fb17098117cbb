// A window moved between a 100 % screen and a 200 % one repaints with the set of the screen it
// is on.
#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "HiDpiSupport.h"

using namespace brevak::test;

// Drives one window across both screens and compares its pixels with the skin files after each
// move; main must have set up the two screens first.
class HiDpiScreenMoveTest : public QObject {
    Q_OBJECT

private slots:
    void mainWindowFollowsItsScreen()
    {
        const QList<QScreen*> screens = QGuiApplication::screens();
        QCOMPARE(screens.size(), 2);
        QCOMPARE(screens[0]->devicePixelRatio(), 1.0);
        QCOMPARE(screens[1]->devicePixelRatio(), 2.0);
        HiDpiWindow w;
        // Going back to the first screen also covers the change from the 2x set down to the 1x
        // one.
        for (QScreen* screen : {screens[0], screens[1], screens[0]}) {
            w.window->move(screen->geometry().topLeft() + QPoint(10, 10));
            // The window learns of its new screen through events, so this keeps the event loop
            // running until the change arrives.
            QTRY_COMPARE(w.window->screen(), screen);
            const qreal ratio = screen->devicePixelRatio();
            QCOMPARE(w.window->devicePixelRatioF(), ratio);
            CheckDrawnFromSet(w.Render(), ratio, {{"main.png", {0, 0}}, {"Logo.png", {20, 32}}},
                              QRect(20, 32, 242, 68));
            // A failed check inside CheckDrawnFromSet returns only from that helper, so the loop
            // has to stop itself.
            if (QTest::currentTestFailed()) {
                return;
            }
        }
    }
};

int main(int argc, char** argv)
{
    // Two screens side by side, at 100 % and at 200 %.
    QTemporaryDir dir;
    QFile config(dir.filePath("screens.json"));
    if (!config.open(QIODevice::WriteOnly) || config.write(R"({"screens": [
            {"name": "plain", "x": 0, "y": 0, "width": 1600, "height": 900},
            {"name": "dense", "x": 1600, "y": 0, "width": 3200, "height": 1800}]})") < 0) {
        return 1;
    }
    config.close();
    // Qt reads both variables while QApplication is constructed, so they must be set before it,
    // and the file closed so that its contents are on disk.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    qputenv("QT_SCREEN_SCALE_FACTORS", "1;2");
    QApplication app(argc, argv);
    HiDpiScreenMoveTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "HiDpiScreenMoveTest.moc"
