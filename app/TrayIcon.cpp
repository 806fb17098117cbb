#include "app/TrayIcon.h"

#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>

#include "platform/qt/DesktopNotifications.h"
#include "skin/CExMenu.h"

namespace brevak {

TrayIcon::TrayIcon(const QIcon& icon, const QString& tip, const QString& exitText,
                   bool trayAvailable, QObject* parent)
    : QObject(parent), trayAvailable_(trayAvailable)
{
    menu_ = new CExMenu();
    QAction* exit = menu_->AppendItem(2, exitText);  // the dialog's cancel command
    connect(exit, &QAction::triggered, this, &TrayIcon::exitRequested);

    tray_ = new QSystemTrayIcon(icon, this);
    tray_->setToolTip(tip);
    tray_->setContextMenu(menu_);
    connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        switch (r) {
            case QSystemTrayIcon::DoubleClick:
            // StatusNotifier trays report only a single activation; it is their double click.
            case QSystemTrayIcon::Trigger:
                emit restoreRequested();
                break;
            case QSystemTrayIcon::Context:
                emit contextRequested();
                break;
            default:
                break;
        }
    });
    notifications_ = new DesktopNotifications(tip, this);
}

TrayIcon::~TrayIcon()
{
    Remove();
    delete menu_;
}

void TrayIcon::Add()
{
    present_ = true;
    if (trayAvailable_)
        tray_->show();
}

void TrayIcon::Remove()
{
    present_ = false;
    tray_->hide();
}

void TrayIcon::SetTexts(const QString& tip, const QString& exitText)
{
    tray_->setToolTip(tip);
    // The item list holds the text the menu paints: a new language needs a new menu.
    auto* menu = new CExMenu();
    QAction* exit = menu->AppendItem(2, exitText);
    connect(exit, &QAction::triggered, this, &TrayIcon::exitRequested);
    tray_->setContextMenu(menu);
    delete menu_;
    menu_ = menu;
}

void TrayIcon::ShowBalloon(const QString& title, const QString& text, int timeoutMs)
{
    last_ = {title, text, timeoutMs};
    if (trayAvailable_ && present_) {
        const int shown = timeoutMs < DesktopNotifications::kShortestTimeoutMs
                              ? kDefaultTrayTimeoutMs
                              : timeoutMs;
        tray_->showMessage(title, text, QSystemTrayIcon::Information, shown);
    } else {
        // The not-detected balloon arrives after its icon was removed; on the tray it would be
        // lost, so it goes out as a desktop notification, as everything does without a tray.
        notifications_->Notify(title, text, timeoutMs);
    }
    emit balloonShown(title, text, timeoutMs);
}

void TrayIcon::ShowBalloonAgain(const QString& title, int timeoutMs)
{
    ShowBalloon(title, last_.text, timeoutMs);
}

}  // namespace brevak
