// The real main program under a private X server, driven with synthetic input (xdotool), for
// tests that check what reached the files and the wire log. One session per test function:
// its own Xvfb, data folder, runtime folder and wire log.
#pragma once

#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

#include "TestShard.h"
#include "app/MainWindowLayout.h"

typedef struct _XDisplay Display;

namespace brevak::e2e {

// The main window at a scale of 1; a start-up box carries the same name but not this size.
inline constexpr QSize kMainWindowSize(1000, 640);

// Ends a helper process: asked first, killed when it does not end.
void StopProcess(QProcess& p);
// Runs the event loop until `done` or `timeoutMs` have passed; whether it was done. Without
// QtTest: the benchmarks use it too.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs);

class E2eSession;

// Starts a tray host (trayer) in the session; its window, 0 when it did not come.
unsigned long StartTrayHost(E2eSession& session, QProcess& tray);
// Opens the tray menu of the program's icon at the tray's right end and chooses the item
// `fromEnd` places above Exit (0: Exit) with the keyboard.
void ChooseTrayItem(E2eSession& session, unsigned long trayWindow, int fromEnd);

class E2eSession {
public:
    E2eSession();   // starts Xvfb; Error() says why when it could not
    ~E2eSession();  // quits the program (killed when it does not end), stops Xvfb
    E2eSession(const E2eSession&) = delete;
    E2eSession& operator=(const E2eSession&) = delete;

    // Empty when the session is usable; else the reason (for QSKIP / QFAIL).
    QString Error() const { return error_; }
    QString DisplayName() const { return display_; }

    // Starts Brevak-10800dpi --simulate[=simulate] --no-waits --show with the session's wire log
    // and data folder, plus `extra`; waits until its main window is mapped and the splash is
    // gone. False (and Error()) when the window did not come.
    bool StartProgram(const QStringList& extra = {}, const QString& simulate = {});
    // The same without --show: the program starts in the tray. Waits until the splash has come
    // and gone and start-up has had time to end.
    bool StartProgramHidden(const QStringList& extra = {});
    // Asks the running program to show its window as the launcher does; waits until it is
    // mapped. False when it did not come.
    bool ShowProgram();
    // Asks the program to quit (brevakctl quit) and waits for its end; its exit code, -1 when
    // it had to be killed.
    int QuitProgram();
    QProcess* Program() { return program_; }
    // Everything the program wrote to stderr so far.
    QByteArray ProgramStderr();

    // The data folder (ends with '/') and the wire log's path.
    QString DataDir() const;
    QString WireLogPath() const;
    // The wire log's lines so far ("t=.. dev=.. op=.. data=..").
    QStringList WireLog() const;
    // Lines of the wire log whose op is `op` and whose data starts with `dataPrefix` (hex, lower
    // case), for device `device` ("10800", "3360", "pad"; empty: any).
    QStringList WireLines(const QString& op, const QString& dataPrefix,
                          const QString& device = {}) const;
    // The environment the program and brevakctl run in (DISPLAY, XDG_RUNTIME_DIR, ...).
    QProcessEnvironment Environment() const;
    // Starts the program without --no-waits: uploads take as long as a real device needs (for
    // tests of what happens while one runs).
    void SetRealWaits(bool on) { realWaits_ = on; }
    // Sets or replaces a variable of that environment (a private session bus, tracing).
    void SetEnvironment(const QString& name, const QString& value)
    {
        extraEnv_.insert(name, value);
    }

    // --- windows ---
    // The X id of the first mapped window whose name matches `nameRegex` (xdotool search
    // --onlyvisible --name); 0 after `timeoutMs` without one.
    unsigned long WaitForWindow(const QString& nameRegex, int timeoutMs = 10000);
    // A window's rectangle on the screen.
    QRect WindowRect(unsigned long window);
    unsigned long MainWindow() const { return mainWindow_; }
    // The main window's rectangle on the screen (re-read each time).
    QRect MainRect();
    // The viewable top-level windows (popups, dialogs, the main window), bottom to top of the
    // stacking order: a menu or dialog that just opened is last.
    QList<unsigned long> VisibleTopLevels();

    // --- input (every call waits until the X server has taken it) ---
    // Moves and clicks at `pos` in the main window's coordinates.
    void ClickAt(QPoint pos, int button = 1);
    void DoubleClickAt(QPoint pos);
    // Moves and clicks at `pos` in screen coordinates.
    void ClickScreen(QPoint pos, int button = 1);
    void MoveTo(QPoint screenPos);
    // Drags with the left button from `from` to `to` (main window coordinates).
    void DragAt(QPoint from, QPoint to);
    // Types `text` into the focused window.
    void Type(const QString& text);
    // Presses and releases key combinations by keysym name ("Return", "KP_Enter", "shift+Tab").
    void Key(const QString& keys);
    void KeyDown(const QString& key);
    void KeyUp(const QString& key);
    // Runs xdotool with `args`; false when it failed. Its standard output into `out`.
    bool Xdotool(const QStringList& args, QString* out = nullptr);

    // --- looking ---
    // The whole screen, or one window's part of it.
    QImage Screenshot();
    QImage GrabWindow(unsigned long window);
    // Saves a screenshot to $BREVAK_E2E_SHOTS/<name>.png when that variable is set.
    void SaveShot(const QString& name);

    // --- the command-line companion, same folder and runtime folder ---
    // The path of one of the built programs ("brevakctl", "Tarnis"), to run it by hand.
    static QString ProgramPath(const QString& name);
    // Runs brevakctl `args` (with --data-dir of the session); exit code, -1 when it hung.
    int Ctl(const QStringList& args, QByteArray* out = nullptr, QByteArray* err = nullptr);

    // Lets the program handle what it was sent: waits `ms` while the test's own loop runs.
    static void Settle(int ms = 150);

private:
    Display* Connection();
    bool Launch(const QStringList& arguments);

    QTemporaryDir tmp_;
    QProcessEnvironment extraEnv_;
    bool realWaits_ = false;
    QString error_;
    QString display_;
    qint64 xvfbPid_ = -1;
    Display* connection_ = nullptr;
    QProcess* program_ = nullptr;
    unsigned long mainWindow_ = 0;
};

// Where the left column's headers are with the button section open, from the skin's picture.
layout::LeftColumn ExpandedLeftColumn();
// Opens the button and axis sections of the left column and every section of the settings
// column with clicks on their headers (the settings column from the bottom up, so that the
// headers above stay where they are).
void OpenEverySection(E2eSession& s);

}  // namespace brevak::e2e
