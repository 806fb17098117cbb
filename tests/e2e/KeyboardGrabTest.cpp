// The keyboard grab on a real X server: taken only for an active window on screen, and given
// back on deactivation, hide and destruction, so no capture outlives its window.
#include <QApplication>
#include <QWidget>
#include <QtTest>
#include <memory>

#include "E2eSupport.h"
#include "platform/qt/KeyboardGrab.h"

// After Qt: Xlib's macros (None, Bool, ...) clash with Qt's names.
#include <X11/Xlib.h>
#undef KeyPress

namespace {

// Whether another client could take the keyboard now, i.e. nobody holds it.
bool KeyboardFree(const QString& display)
{
    Display* other = XOpenDisplay(display.toLocal8Bit().constData());
    if (!other)
        return false;
    const int status = XGrabKeyboard(other, DefaultRootWindow(other), False, GrabModeAsync,
                                     GrabModeAsync, CurrentTime);
    if (status == GrabSuccess)
        XUngrabKeyboard(other, CurrentTime);
    XCloseDisplay(other);
    return status == GrabSuccess;
}

brevak::e2e::E2eSession* g_session = nullptr;

}  // namespace

class KeyboardGrabTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> ShownActiveWindow()
    {
        auto w = std::make_unique<QWidget>();
        w->resize(200, 100);
        w->show();
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w.get(), 5000))
            return nullptr;
        return w;
    }

private slots:
    void initTestCase()
    {
        if (!g_session->Error().isEmpty())
            QSKIP(qPrintable(g_session->Error()));
    }

    void HeldWhileActiveAndGivenBackOnHide()
    {
        auto w = ShownActiveWindow();
        QVERIFY(w);
        brevak::KeyboardGrab grab(w->windowHandle());
        QVERIFY(KeyboardFree(g_session->DisplayName()));
        QVERIFY(grab.Grab());
        QVERIFY(!KeyboardFree(g_session->DisplayName()));

        QSignalSpy lost(&grab, &brevak::KeyboardGrab::lost);
        w->hide();
        QCOMPARE(lost.count(), 1);
        QVERIFY(!grab.IsGrabbed());
        QVERIFY(KeyboardFree(g_session->DisplayName()));
    }

    void RefusedForAHiddenWindowAndEndsWithTheGrabObject()
    {
        QWidget hidden;
        hidden.winId();
        brevak::KeyboardGrab refused(hidden.windowHandle());
        QVERIFY(!refused.Grab());
        QVERIFY(KeyboardFree(g_session->DisplayName()));

        auto w = ShownActiveWindow();
        QVERIFY(w);
        {
            brevak::KeyboardGrab grab(w->windowHandle());
            QVERIFY(grab.Grab());
        }
        QVERIFY(KeyboardFree(g_session->DisplayName()));
    }

    void KeysOfAnotherFocusedWindowArriveAtTheGrabbingWindow()
    {
        auto w = ShownActiveWindow();
        QVERIFY(w);
        brevak::KeyboardGrab grab(w->windowHandle());
        QVERIFY(grab.Grab());
        int keys = 0;
        struct Counter : QObject {
            int& n;
            explicit Counter(int& count) : n(count) {}
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::KeyPress)
                    ++n;
                return false;
            }
        } counter(keys);
        w->installEventFilter(&counter);
        // xdotool sends to the focus; under the grab the server routes it to our window.
        g_session->Key(QStringLiteral("super"));
        QTRY_VERIFY_WITH_TIMEOUT(keys > 0, 15000);
    }
};

int main(int argc, char** argv)
{
    // The X server must exist before the application connects to it.
    brevak::e2e::E2eSession session;
    g_session = &session;
    if (session.Error().isEmpty()) {
        qputenv("DISPLAY", session.DisplayName().toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    QApplication app(argc, argv);
    KeyboardGrabTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "KeyboardGrabTest.moc"
