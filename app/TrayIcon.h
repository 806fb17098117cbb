// The notification-area icon: the way back to the hidden window, its menu (Open, the profiles,
// Exit), and balloons (desktop notifications where the desktop has no tray). Without a mouse it
// stays, greyed, so that the program can still be ended from it.
#pragma once

#include <QFont>
#include <QIcon>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QSystemTrayIcon;

namespace brevak {

class CExMenu;
class DesktopNotifications;

// What the menu offers of the profiles: their names in line order and the current line.
struct TrayProfiles {
    QStringList names;
    int current = -1;
};

// The menu's words in the user's language.
struct TrayTexts {
    QString tip;      // TextTitle
    QString open;     // TextTrayOpen
    QString exit;     // TextExit
    QString noMouse;  // TextNoMouseConnected
    QString appRules;  // TextAppRulesMenu; empty: no such entry
};

struct Balloon {
    QString title;
    QString text;
    int timeoutMs = 0;
};

class TrayIcon : public QObject {
    Q_OBJECT
public:
    // `tip` is TextTitle, `exitText` TextExit. `trayAvailable` is normally the desktop's answer;
    // tests pass it.
    TrayIcon(const QIcon& icon, const QString& tip, const QString& exitText, bool trayAvailable,
             QObject* parent = nullptr);
    ~TrayIcon() override;

    // AddTrayIcon: adding an icon that is there is harmless, as is removing an absent one.
    void Add();
    void Remove();
    bool IsPresent() const { return present_; }
    bool TrayAvailable() const { return trayAvailable_; }
    void SetTexts(const QString& tip, const QString& exitText);
    void SetTexts(const TrayTexts& texts);
    // The font the menu is drawn in where the program draws it (the window's).
    void SetMenuFont(const QFont& font);
    // Where the menu reads the profiles each time it is built (before it shows).
    void SetProfileSource(std::function<TrayProfiles()> source);
    // With a mouse: the program's icon and its name as tip, every item enabled. Without: the
    // icon greyed, "no mouse connected" in the tip, and only Exit enabled.
    void SetMouseConnected(bool connected);
    bool MouseConnected() const { return connected_; }
    QString ToolTip() const;
    // A second line of the tip (the profile the application in front took, and why); plain text.
    void SetNote(const QString& note);
    // Builds the menu again from the texts, the profiles and the connection.
    void RefreshMenu();

    static constexpr int kOpenId = 3;
    static constexpr int kExitId = 2;
    static constexpr int kAppRulesId = 4;
    static constexpr int kFirstProfileId = 100;  // + line

    // Shows the balloon on the icon; without a tray, or while the icon is absent (the
    // not-detected balloon follows the icon's removal), as a desktop notification.
    void ShowBalloon(const QString& title, const QString& text, int timeoutMs);
    // Shows the previous balloon's text again under `title` (a stage report out of range).
    void ShowBalloonAgain(const QString& title, int timeoutMs);
    const Balloon& LastBalloon() const { return last_; }

    // The menu shown on a right click (for tests and the window's font).
    CExMenu* Menu() const { return menu_; }
    // The icon the tray shows.
    QIcon Icon() const;

    // The program's icon: the skin's picture at `skinIconPath`, else the installed theme icon,
    // else a drawn one. Never null: a tray with a blank square hides the program.
    static QIcon ProgramIcon(const QString& skinIconPath);

    // Balloon timeout used for the tray when the requested one is shorter than the desktop shows.
    static constexpr int kDefaultTrayTimeoutMs = 5000;
    // Room around a menu caption: 2 pixels before it (where it is painted) and some after.
    static constexpr int kMenuTextPadding = 14;

signals:
    void restoreRequested();       // double click (or the single activation of SNI trays)
    void contextRequested();       // right click: the window comes to the front first
    void exitRequested();          // the menu's "Exit"
    void openRequested();          // the menu's "Open"
    void appRulesRequested();      // the menu's profiles for applications
    void profileChosen(int line);  // a profile of the menu: switch to it and apply
    void balloonShown(const QString& title, const QString& text, int timeoutMs);

private:
    void ShowState();

    QSystemTrayIcon* tray_ = nullptr;
    QIcon icon_;
    QIcon greyed_;
    QFont menuFont_;
    TrayTexts texts_;
    std::function<TrayProfiles()> profiles_;
    bool connected_ = true;
    CExMenu* menu_ = nullptr;
    DesktopNotifications* notifications_ = nullptr;
    bool trayAvailable_ = false;
    bool present_ = false;
    Balloon last_;
    QString note_;
};

}  // namespace brevak
