/*
 * Runs the real program on a private Xvfb display with its own temporary folders and drives it
 * from outside. The constructor brings up the display, StartProgram() launches the program on it
 * and remembers its main window, and input then goes through xdotool processes while window
 * geometry and pictures come over a direct Xlib connection. What the program sent to the device is
 * read back from the wire log. A failure is kept in error_, which the start methods check first.
 * Positions given to the "At" methods count from the main window's corner, the others from the
 * screen's.
 */
#include "E2eSupport.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QThread>

#include "app/MainWindowLayout.h"
#include "panels/ColumnLayout.h"

// After Qt: Xlib's macros (None, Bool, ...) clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// POSIX leaves this declaration to the program; it passes the test's own environment on to Xvfb.
extern char** environ;

namespace brevak::e2e {

namespace {

QString BinDir()
{
    return qEnvironmentVariable("BREVAK_BIN_DIR");
}

}  // namespace

// Asks with SIGTERM first and kills after three seconds. Afterwards the same QProcess can be
// started again, which StartTrayHost() needs for its retries.
void StopProcess(QProcess& p)
{
    if (p.state() == QProcess::NotRunning)
        return;
    p.terminate();
    if (!p.waitForFinished(3000)) {
        p.kill();
        p.waitForFinished(3000);
    }
}

// The condition is tested before the clock, so one that already holds succeeds even with a timeout
// of 0. Events run between tests, so it may depend on signals and timers of this process.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    return true;
}

// Gives the tray's window id, or 0. The process belongs to the caller and must stay alive as long
// as the tray is used.
unsigned long StartTrayHost(E2eSession& session, QProcess& tray)
{
    tray.setProcessEnvironment(session.Environment());
    // One channel, so the warning below shows stdout and stderr together.
    tray.setProcessChannelMode(QProcess::MergedChannels);
    // trayer can take over ten seconds to map its window while the whole suite runs, and now and
    // then ends at start on a busy X server: it is started again then.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        tray.start("trayer", {"--edge", "top", "--align", "right", "--width", "10", "--height",
                              "32", "--tint", "0xffffff", "--transparent", "false"});
        // A program that cannot be launched at all is not worth another try.
        if (!tray.waitForStarted())
            return 0;
        QString found;
        QElapsedTimer clock;
        clock.start();
        // Leaves early when trayer has ended, so that the next attempt need not wait out the 20
        // seconds.
        while (clock.elapsed() < 20000 && tray.state() == QProcess::Running) {
            if (session.Xdotool({"search", "--onlyvisible", "--class", "trayer"}, &found) &&
                !found.trimmed().isEmpty())
                return found.split('\n').first().trimmed().toULong();
            QThread::msleep(100);
            QCoreApplication::processEvents();
        }
        qWarning("trayer showed no window (try %d, %s): %s", attempt,
                 tray.state() == QProcess::Running ? "still running" : "ended",
                 tray.readAll().right(500).constData());
        // QProcess refuses to start while its process still runs.
        StopProcess(tray);
    }
    return 0;
}

// Counts menu items from the bottom: fromEnd 0 presses Up once and takes the last item, 2 presses
// it three times and takes the third from the end.
void ChooseTrayItem(E2eSession& session, unsigned long trayWindow, int fromEnd)
{
    const QRect at = session.WindowRect(trayWindow);
    const int before = int(session.VisibleTopLevels().size());
    // Right click 12 pixels in from the right edge at half height: a tray of 24x32 at (1256, 0) is
    // clicked at (1268, 16).
    session.ClickScreen(at.topLeft() + QPoint(at.width() - 12, at.height() / 2), 3);
    QElapsedTimer clock;
    clock.start();
    // The menu is a top-level window of its own, so a higher count than before the click shows
    // that it is open.
    while (int(session.VisibleTopLevels().size()) <= before && clock.elapsed() < 15000)
        E2eSession::Settle(100);
    E2eSession::Settle(500);
    // Up from no item reaches the last one (Exit); separators are skipped.
    for (int i = 0; i <= fromEnd; ++i) session.Key(QStringLiteral("Up"));
    session.Key(QStringLiteral("Return"));
}

// Each failure sets error_ and leaves the object usable only for reading Error(); the destructor
// still cleans up whatever was started by then.
E2eSession::E2eSession()
{
    if (!tmp_.isValid()) {
        error_ = QStringLiteral("no temporary folder");
        return;
    }
    QDir().mkpath(tmp_.filePath("run"));
    // The XDG specification wants the runtime folder to be accessible to its owner alone, and Qt
    // warns about other permissions.
    QFile::setPermissions(tmp_.filePath("run"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir().mkpath(tmp_.filePath("data"));

    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        error_ = QStringLiteral("pipe failed");
        return;
    }
    // -displayfd: the server picks a free display and writes its number once it is ready.
    const std::string fdText = std::to_string(pipeFds[1]);
    // GrabWindow() counts on the 24-bit depth when it takes pixels apart.
    const char* argv[] = {"Xvfb",    "-displayfd", fdText.c_str(), "-nolisten", "tcp",
                          "-screen", "0",          "1280x1024x24", "-nocursor", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The server needs only the write end, which it inherits open. The parent closes its own copy
    // of that end after the spawn, so a server that dies early gives end-of-file here instead of a
    // full wait.
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    // posix_spawnp returns the error number itself and does not set errno.
    if (rc != 0) {
        ::close(pipeFds[0]);
        error_ = QStringLiteral("Xvfb could not be started (is the xvfb package installed?)");
        return;
    }
    // Stored before the display number is read, so the destructor also ends a server that never
    // reported one.
    xvfbPid_ = pid;
    // Read byte by byte up to the newline, with at most ten seconds for each byte: "99\n" gives
    // "99" and the display ":99". End-of-file or a timeout stops the loop too, and an empty number
    // is then the failure.
    std::string number;
    pollfd fd{pipeFds[0], POLLIN, 0};
    char c;
    while (::poll(&fd, 1, 10000) > 0 && ::read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(pipeFds[0]);
    if (number.empty()) {
        error_ = QStringLiteral("Xvfb did not report a display");
        return;
    }
    display_ = QStringLiteral(":") + QString::fromStdString(number);
    // "command -v" is built into the shell, hence the sh. Looking here reports a missing tool up
    // front, not as input that has no effect later.
    if (QProcess::execute(QStringLiteral("sh"), {"-c", "command -v xdotool >/dev/null"}) != 0)
        error_ = QStringLiteral("xdotool is not installed");
}

// The order matters: the program quits while its display still exists, and the Xlib connection
// closes before the server goes, because Xlib ends the whole process when it loses a server. The
// waitpid leaves no zombie behind.
E2eSession::~E2eSession()
{
    if (program_ && program_->state() != QProcess::NotRunning)
        QuitProgram();
    if (connection_)
        XCloseDisplay(connection_);
    if (xvfbPid_ > 0) {
        ::kill(static_cast<pid_t>(xvfbPid_), SIGTERM);
        ::waitpid(static_cast<pid_t>(xvfbPid_), nullptr, 0);
    }
}

// Opened on first use and then kept; null when there is no display, so callers check it. The error
// handler set here holds for the whole test process, and with it a request on a vanished window
// simply fails.
Display* E2eSession::Connection()
{
    if (!connection_ && !display_.isEmpty()) {
        connection_ = XOpenDisplay(display_.toLocal8Bit().constData());
        // A window may go between two requests; Xlib's own handler would end the test.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }
    return connection_;
}

QString E2eSession::DataDir() const
{
    return tmp_.filePath("data") + QLatin1Char('/');
}

QString E2eSession::WireLogPath() const
{
    return tmp_.filePath("wire.log");
}

// Read anew from the file at each call, so a test can poll it while the program runs. No file yet
// gives an empty list.
QStringList E2eSession::WireLog() const
{
    QFile f(WireLogPath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Matches parts of the line: op "set_feature" with prefix "0006" finds " op=set_feature
// data=0006...". An empty prefix takes any data and an empty device any device.
QStringList E2eSession::WireLines(const QString& op, const QString& dataPrefix,
                                  const QString& device) const
{
    QStringList out;
    const QString opField = QStringLiteral(" op=") + op + QStringLiteral(" data=") + dataPrefix;
    // The space on both sides keeps a device "108" from matching "dev=10800".
    const QString devField = QStringLiteral(" dev=") + device + QLatin1Char(' ');
    for (const QString& line : WireLog()) {
        if (line.contains(opField) && (device.isEmpty() || line.contains(devField)))
            out << line;
    }
    return out;
}

// The test's own environment with the session's changes on top, built anew at each call; a process
// already running does not see later changes.
QProcessEnvironment E2eSession::Environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    // Together with the removal of WAYLAND_DISPLAY below this keeps the windows on the private X
    // server, even when the test runs in a Wayland desktop.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), tmp_.filePath("run"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), tmp_.filePath("config"));
    // GSettings then neither reads nor writes the user's stored desktop settings.
    env.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
    // No session bus of the user's: notifications and portals stay out of the test.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    env.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Last, so that a test's own entries win, such as a private bus address over the "disabled:"
    // above.
    for (const QString& name : extraEnv_.keys()) env.insert(name, extraEnv_.value(name));
    return env;
}

// Returns once the main window is up and the screen has calmed down. A failure stays in error_, so
// later starts in the same session are refused too.
bool E2eSession::StartProgram(const QStringList& extra, const QString& simulate)
{
    if (!error_.isEmpty())
        return false;
    const QString sim = simulate.isEmpty() ? QStringLiteral("--simulate")
                                           : QStringLiteral("--simulate=") + simulate;
    if (!Launch(QStringList{sim, QStringLiteral("--show")} + extra))
        return false;
    mainWindow_ = WaitForWindow(QStringLiteral("^Brevak-10800dpi$"), 20000);
    if (!mainWindow_) {
        error_ = QStringLiteral("the main window did not appear; stderr: ") +
                 QString::fromLocal8Bit(ProgramStderr());
        return false;
    }
    // The window is mapped when start-up is done; let its first paints and the splash end.
    QElapsedTimer clock;
    // Waits until one top-level is left, the main window; after ten seconds it goes on in any
    // case.
    clock.start();
    while (clock.elapsed() < 10000 && VisibleTopLevels().size() > 1) Settle(100);
    Settle(300);
    return true;
}

// Both paths are the same for each start in a session, so a second run finds the data that the
// first one left.
bool E2eSession::Launch(const QStringList& arguments)
{
    program_ = new QProcess();
    program_->setProcessEnvironment(Environment());
    QStringList options{QStringLiteral("--wire-log"), WireLogPath(), QStringLiteral("--data-dir"),
                        DataDir()};
    if (!realWaits_)
        options.prepend(QStringLiteral("--no-waits"));
    program_->start(QDir(BinDir()).filePath(QStringLiteral("Brevak-10800dpi")),
                    options + arguments);
    if (!program_->waitForStarted(10000)) {
        error_ = QStringLiteral("the program did not start: ") + program_->errorString();
        return false;
    }
    return true;
}

// Starts without --show and succeeds only if no window is left on the screen at the end.
bool E2eSession::StartProgramHidden(const QStringList& extra)
{
    if (!error_.isEmpty() || !Launch(QStringList{QStringLiteral("--simulate")} + extra))
        return false;
    // The splash shows for three seconds; the window itself stays unmapped.
    QElapsedTimer clock;
    clock.start();
    // An empty screen proves nothing in the first 3.5 seconds, as the splash may not have come up
    // yet; only after that does it end the wait.
    while (clock.elapsed() < 15000 && (clock.elapsed() < 3500 || !VisibleTopLevels().isEmpty()))
        Settle(100);
    // One more second, then a second look, to catch a window that opens late.
    Settle(1000);
    if (!VisibleTopLevels().isEmpty())
        error_ = QStringLiteral("a window stayed on the screen after start-up");
    return VisibleTopLevels().isEmpty();
}

// Runs the launcher to its end and then finds the main window by its title. mainWindow_ must be
// set again here, since MainRect() and with it the clicks depend on it.
bool E2eSession::ShowProgram()
{
    QProcess launcher;
    launcher.setProcessEnvironment(Environment());
    launcher.start(QDir(BinDir()).filePath(QStringLiteral("Tarnis")), {});
    if (!launcher.waitForFinished(10000))
        launcher.kill();
    mainWindow_ = WaitForWindow(QStringLiteral("^Brevak-10800dpi$"), 10000);
    return mainWindow_ != 0;
}

// Gives the program's exit code, or -1 when there is no program, it crashed or it had to be
// killed. A call after the end returns the same code again.
int E2eSession::QuitProgram()
{
    if (!program_)
        return -1;
    if (program_->state() != QProcess::NotRunning) {
        Ctl({QStringLiteral("quit")});
        // The state is asked again because waitForFinished() also returns false for a process that
        // has already ended; without this a quick exit would count as a hang.
        if (program_->state() != QProcess::NotRunning && !program_->waitForFinished(15000)) {
            program_->kill();
            program_->waitForFinished(5000);
            return -1;
        }
    }
    return program_->exitStatus() == QProcess::NormalExit ? program_->exitCode() : -1;
}

// Reading empties QProcess's buffer, so what was read is kept as a property of the process. Each
// call thus gives everything since the start: after "abc" and then "de" it returns "abcde". A new
// process begins with nothing.
QByteArray E2eSession::ProgramStderr()
{
    static const char* const kKept = "brevak_e2e_stderr";
    if (!program_)
        return {};
    QByteArray all = program_->property(kKept).toByteArray() + program_->readAllStandardError();
    program_->setProperty(kKept, all);
    return all;
}

// Searches at least once and returns the first visible match, or 0. The name is a regular
// expression, so anchor it with ^ and $ to leave out longer titles.
unsigned long E2eSession::WaitForWindow(const QString& nameRegex, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    do {
        QString out;
        if (Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                     QStringLiteral("--name"), nameRegex},
                    &out)) {
            const QStringList ids = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            if (!ids.isEmpty())
                return ids.first().toULong();
        }
        Settle(100);
    } while (clock.elapsed() < timeoutMs);
    return 0;
}

QRect E2eSession::WindowRect(unsigned long window)
{
    Display* display = Connection();
    if (!display || !window)
        return {};
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes))
        return {};
    int x = 0;
    int y = 0;
    Window child = 0;
    // The attributes hold a position relative to the parent window; translating the window's own
    // (0, 0) to the root gives the place on the screen.
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return QRect(x, y, attributes.width, attributes.height);
}

// Asked anew each time, so clicks follow a window that has moved.
QRect E2eSession::MainRect()
{
    return WindowRect(mainWindow_);
}

// The direct children of the root window, bottom to top as XQueryTree lists them, so last() is the
// one on top. Unmapped windows and those only one pixel wide or high are left out.
QList<unsigned long> E2eSession::VisibleTopLevels()
{
    QList<unsigned long> out;
    Display* display = Connection();
    if (!display)
        return out;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return out;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i], &attributes) &&
            attributes.map_state == IsViewable && attributes.width > 1 && attributes.height > 1)
            out << children[i];
    }
    if (children)
        XFree(children);
    return out;
}

// True only when xdotool ended normally with code 0. The output is filled in for other exit codes
// too, but stays untouched after a timeout.
bool E2eSession::Xdotool(const QStringList& args, QString* out)
{
    QProcess p;
    p.setProcessEnvironment(Environment());
    p.start(QStringLiteral("xdotool"), args);
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished(1000);
        return false;
    }
    if (out)
        *out = QString::fromLocal8Bit(p.readAllStandardOutput());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void E2eSession::MoveTo(QPoint screenPos)
{
    // mousemove --sync waits for a motion event, which never comes when the pointer is there.
    if (Display* display = Connection()) {
        Window root = 0, child = 0;
        int x = 0, y = 0, wx = 0, wy = 0;
        unsigned int mask = 0;
        if (XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &wx, &wy,
                          &mask) &&
            QPoint(x, y) == screenPos)
            return;
    }
    Xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(screenPos.x()),
             QString::number(screenPos.y())});
    Settle(50);
}

// Buttons have X's numbers: 1 is the left one, 3 the right one.
void E2eSession::ClickScreen(QPoint pos, int button)
{
    MoveTo(pos);
    Xdotool({QStringLiteral("click"), QString::number(button)});
    Settle();
}

void E2eSession::ClickAt(QPoint pos, int button)
{
    // With the main window at (100, 50), the position (30, 20) clicks the screen at (130, 70).
    ClickScreen(MainRect().topLeft() + pos, button);
}

void E2eSession::DoubleClickAt(QPoint pos)
{
    MoveTo(MainRect().topLeft() + pos);
    // One xdotool call makes both clicks, 80 ms apart; two calls would add the start of a process
    // between them and could miss the double-click time.
    Xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
             QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")});
    Settle();
}

void E2eSession::DragAt(QPoint from, QPoint to)
{
    // Taken once, so the path stays fixed on the screen even if the window moves with the drag.
    const QPoint origin = MainRect().topLeft();
    MoveTo(origin + from);
    Xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    Settle(50);
    // In steps, so the widget sees motion between press and release.
    for (int i = 1; i <= 5; ++i) MoveTo(origin + from + (to - from) * i / 5);
    Xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    Settle();
}

// Goes to whichever window has the keyboard focus, so focus the field first.
void E2eSession::Type(const QString& text)
{
    Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
    Settle();
}

// Takes xdotool's key names, combinations included, such as "ctrl+a".
void E2eSession::Key(const QString& keys)
{
    Xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30"), keys});
    Settle();
}

// The X server holds the key down until KeyUp() is called with the same name, so clicks in between
// carry it as a modifier.
void E2eSession::KeyDown(const QString& key)
{
    Xdotool({QStringLiteral("keydown"), key});
    Settle(50);
}

void E2eSession::KeyUp(const QString& key)
{
    Xdotool({QStringLiteral("keyup"), key});
    Settle(50);
}

QImage E2eSession::Screenshot()
{
    Display* display = Connection();
    if (!display)
        return {};
    const int screen = DefaultScreen(display);
    return GrabWindow(RootWindow(display, screen));
}

QImage E2eSession::GrabWindow(unsigned long window)
{
    Display* display = Connection();
    if (!display || !window)
        return {};
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes))
        return {};
    // The X server refuses this for a window that is unmapped or reaches beyond the screen; the
    // error handler from Connection() turns that into a null image.
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image)
        return {};
    QImage out(attributes.width, attributes.height, QImage::Format_RGB32);
    for (int y = 0; y < attributes.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            // Eight bits per colour with red on top: the pixel 0x336699 gives 0x33, 0x66 and 0x99.
            line[x] = qRgb(static_cast<int>((pixel >> 16) & 0xff),
                           static_cast<int>((pixel >> 8) & 0xff), static_cast<int>(pixel & 0xff));
        }
    }
    XDestroyImage(image);
    return out;
}

// Writes only when BREVAK_E2E_SHOTS names a folder, so ordinary runs leave no pictures.
void E2eSession::SaveShot(const QString& name)
{
    const QString folder = qEnvironmentVariable("BREVAK_E2E_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    Screenshot().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

QString E2eSession::ProgramPath(const QString& name)
{
    return QDir(BinDir()).filePath(name);
}

// The data folder is the session's own, the same one the program was launched with. Returns the
// tool's exit code, or -1 after 30 seconds or a crash.
int E2eSession::Ctl(const QStringList& args, QByteArray* out, QByteArray* err)
{
    QProcess p;
    p.setProcessEnvironment(Environment());
    p.start(QDir(BinDir()).filePath(QStringLiteral("brevakctl")),
            QStringList{QStringLiteral("--data-dir"), DataDir()} + args);
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished(1000);
        return -1;
    }
    if (out)
        *out = p.readAllStandardOutput();
    if (err)
        *err = p.readAllStandardError();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Waits for a fixed time, not for a condition, and keeps this process's events running meanwhile,
// so output of child processes is taken in.
void E2eSession::Settle(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

layout::LeftColumn ExpandedLeftColumn()
{
    // QImageReader::size() can take the height from the image's header without decoding the
    // picture.
    const int buttonsHeight =
        QImageReader(qEnvironmentVariable("BREVAK_SKIN_DIR") +
                     QStringLiteral("/ButtonAssignment/BK_ButtonAssignment.png"))
            .size()
            .height();
    return layout::ComputeLeftColumn(true, buttonsHeight);
}

// Expects all sections to be closed. The button section goes first, because the axis header's
// place is computed for the column with it open.
void OpenEverySection(E2eSession& s)
{
    s.ClickAt(layout::kButtonHeader.center());
    s.ClickAt(ExpandedLeftColumn().axisHeader.center());
    // From the bottom up: an opened section pushes down only what lies below it, so the headers
    // still to be clicked stay where the closed column has them.
    for (int k = kColumnSections - 1; k >= 0; --k)
        s.ClickAt(layout::kContainer.topLeft() +
                  QPoint(60, kFirstHeaderTop + k * (kHeaderHeight + kSectionGap) + 10));
}

}  // namespace brevak::e2e
