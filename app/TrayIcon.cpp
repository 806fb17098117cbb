#include "app/TrayIcon.h"

#include <QAction>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>

#include "platform/qt/DesktopNotifications.h"
#include "skin/CExMenu.h"

namespace brevak {

TrayIcon::TrayIcon(const QIcon& icon, const QString& tip, const QString& exitText,
                   bool trayAvailable, QObject* parent)
    : QObject(parent), trayAvailable_(trayAvailable)
{
    menu_ = MakeMenu(exitText);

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
    // The program's name, not the tip: the tip is empty until the language table is built.
    notifications_ = new DesktopNotifications(QStringLiteral("Brevak-10800dpi"), this);
}

QIcon TrayIcon::ProgramIcon(const QString& skinIconPath)
{
    QIcon icon(skinIconPath);
    if (!skinIconPath.isEmpty() && !icon.pixmap(22, 22).isNull())
        return icon;
    icon = QIcon::fromTheme(QStringLiteral("brevak-10800dpi"));
    if (!icon.isNull())
        return icon;
    QPixmap drawn(32, 32);
    drawn.fill(Qt::transparent);
    QPainter p(&drawn);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(111, 41, 41));
    p.setBrush(QColor(143, 32, 32));
    p.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 6, 6);
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPixelSize(20);
    font.setBold(true);
    p.setFont(font);
    p.drawText(drawn.rect(), Qt::AlignCenter, QStringLiteral("B"));
    p.end();
    return QIcon(drawn);
}

CExMenu* TrayIcon::MakeMenu(const QString& exitText)
{
    auto* menu = new CExMenu();
    QAction* exit = menu->AppendItem(2, exitText);  // the dialog's cancel command
    connect(exit, &QAction::triggered, this, &TrayIcon::exitRequested);
    // Eight pixels a character cut a Chinese caption in half: the menu holds its caption.
    const int needed = QFontMetrics(menu->font()).horizontalAdvance(exitText) + kMenuTextPadding;
    menu->SetItemWidth(std::max(menu->ItemWidth(), needed));
    return menu;
}

QIcon TrayIcon::Icon() const
{
    return tray_->icon();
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
    CExMenu* menu = MakeMenu(exitText);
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
