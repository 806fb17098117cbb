// A plain Wayland window whose app id and title are its one argument, for the focus tests on
// desktops where foot cannot run. It prints "shown" once the compositor first shows it, and stays
// until it is ended.
#include <QExposeEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>
#include <cstdio>

namespace {

class AppIdWindow : public QRasterWindow {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(QRect(QPoint(), size()), Qt::darkCyan); }
    void exposeEvent(QExposeEvent* event) override
    {
        QRasterWindow::exposeEvent(event);
        if (isExposed() && !shown_) {
            shown_ = true;
            std::puts("shown");
            std::fflush(stdout);
        }
    }

private:
    bool shown_ = false;
};

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: brevak-appid-window APP_ID\n", stderr);
        return 2;
    }
    const QString appId = QString::fromLocal8Bit(argv[1]);
    // Qt's Wayland plugin sends the desktop file name as the toplevel's app id.
    QGuiApplication::setDesktopFileName(appId);
    AppIdWindow window;
    window.setTitle(appId);
    window.resize(320, 200);
    window.show();
    return app.exec();
}
