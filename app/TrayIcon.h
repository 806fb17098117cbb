// The notification-area icon: the way back to the hidden window, its "Exit" menu, and balloons
// (desktop notifications where the desktop has no tray).
#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

class QSystemTrayIcon;

namespace brevak {

class CExMenu;
class DesktopNotifications;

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
    void restoreRequested();  // double click (or the single activation of SNI trays)
    void contextRequested();  // right click: the window comes to the front first
    void exitRequested();     // the menu's "Exit"
    void balloonShown(const QString& title, const QString& text, int timeoutMs);

private:
    CExMenu* MakeMenu(const QString& exitText);

    QSystemTrayIcon* tray_ = nullptr;
    CExMenu* menu_ = nullptr;
    DesktopNotifications* notifications_ = nullptr;
    bool trayAvailable_ = false;
    bool present_ = false;
    Balloon last_;
};

}  // namespace brevak
