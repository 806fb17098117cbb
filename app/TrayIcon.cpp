#include "app/TrayIcon.h"

#include <QAction>
#include <QFontMetrics>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <algorithm>

#include "platform/qt/DesktopNotifications.h"
#include "skin/CExMenu.h"

namespace brevak {

TrayIcon::TrayIcon(const QIcon& icon, const QString& tip, const QString& exitText,
                   bool trayAvailable, QObject* parent)
    : QObject(parent), icon_(icon), trayAvailable_(trayAvailable)
{
    texts_.tip = tip;
    texts_.exit = exitText;
    // The disabled look of each size the trays ask for.
    for (const int px : {16, 22, 24, 32, 48, 64})
        greyed_.addPixmap(icon.pixmap(px, QIcon::Disabled));
    // Must exist before the first RefreshMenu below, as tray_ must before the first ShowState. The
    // tray icon does not take ownership of its context menu, so the destructor deletes it.
    menu_ = new CExMenu(&menuFont_);
    // Built as it opens, so the profiles and their check are those of this moment.
    connect(menu_, &QMenu::aboutToShow, this, &TrayIcon::RefreshMenu);

    tray_ = new QSystemTrayIcon(icon, this);
    tray_->setContextMenu(menu_);
    RefreshMenu();
    ShowState();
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
    // Drawn once at the sizes desktops ask for: a window made again at each restore sends every
    // size the icon has, and a file's icon would decode and convert its full picture each time.
    const auto fixedSizes = [](const QIcon& source) {
        QIcon fixed;
        for (const int px : {16, 22, 24, 32, 48, 64, 128})
            fixed.addPixmap(source.pixmap(px, px));
        return fixed;
    };
    if (!skinIconPath.isEmpty()) {
        const QImage picture(skinIconPath);
        if (!picture.isNull())
            return fixedSizes(QIcon(QPixmap::fromImage(picture)));
    }
    const QIcon themed = QIcon::fromTheme(QStringLiteral("brevak-10800dpi"));
    if (!themed.isNull())
        return fixedSizes(themed);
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

// Rebuilds the whole menu from the stored state. Exit and the application rules stay enabled
// without a mouse; opening the window and choosing a profile do not.
void TrayIcon::RefreshMenu()
{
    menu_->Clear();
    menu_->setFont(menuFont_);
    const auto add = [&](int id, const QString& text, bool enabled) {
        QAction* action = menu_->AppendItem(id, text);
        action->setEnabled(enabled);
        return action;
    };
    if (!texts_.open.isEmpty())
        connect(add(kOpenId, texts_.open, connected_), &QAction::triggered, this,
                &TrayIcon::openRequested);
    const TrayProfiles profiles = profiles_ ? profiles_() : TrayProfiles{};
    if (!profiles.names.isEmpty()) {
        menu_->AppendItem(CExMenu::kSeparatorId, {});
        for (int line = 0; line < profiles.names.size(); ++line) {
            QAction* action = add(kFirstProfileId + line, profiles.names[line], connected_);
            action->setCheckable(true);
            // At most one line gets the check, and a `current` outside the list, such as -1,
            // leaves all unchecked. setChecked does not emit triggered, so building the menu
            // chooses no profile.
            action->setChecked(line == profiles.current);
            connect(action, &QAction::triggered, this, [this, line] { emit profileChosen(line); });
        }
    }
    if (!texts_.appRules.isEmpty()) {
        menu_->AppendItem(CExMenu::kSeparatorId, {});
        connect(add(kAppRulesId, texts_.appRules, true), &QAction::triggered, this,
                &TrayIcon::appRulesRequested);
    }
    if (!texts_.open.isEmpty() || !profiles.names.isEmpty() || !texts_.appRules.isEmpty())
        menu_->AppendItem(CExMenu::kSeparatorId, {});
    connect(add(kExitId, texts_.exit, true), &QAction::triggered, this,
            &TrayIcon::exitRequested);  // the dialog's cancel command
    // Eight pixels a character cut a Chinese caption in half: the menu holds its captions.
    menu_->SetItemWidth(std::max(menu_->ItemWidth(), menu_->WidestCaption() + kMenuTextPadding));
}

void TrayIcon::SetTexts(const TrayTexts& texts)
{
    texts_ = texts;
    RefreshMenu();
    ShowState();
}

void TrayIcon::SetMenuFont(const QFont& font)
{
    menuFont_ = font;
    RefreshMenu();
}

void TrayIcon::SetProfileSource(std::function<TrayProfiles()> source)
{
    profiles_ = std::move(source);
    RefreshMenu();
}

void TrayIcon::SetMouseConnected(bool connected)
{
    // A repeated report of the same state leaves the menu and icon alone.
    if (connected == connected_)
        return;
    connected_ = connected;
    RefreshMenu();
    ShowState();
}

QString TrayIcon::ToolTip() const
{
    QString tip = texts_.tip;
    // With tip "Mouse" and noMouse "not found" this gives "Mouse: not found". Both go into one
    // arg() call, so a "%2" inside the tip is not replaced.
    if (!connected_ && !texts_.noMouse.isEmpty())
        tip = tip.isEmpty() ? texts_.noMouse : QStringLiteral("%1: %2").arg(tip, texts_.noMouse);
    return note_.isEmpty() ? tip : tip + QLatin1Char('\n') + note_;
}

void TrayIcon::SetNote(const QString& note)
{
    note_ = note;
    ShowState();
}

void TrayIcon::ShowState()
{
    tray_->setIcon(connected_ ? icon_ : greyed_);
    tray_->setToolTip(ToolTip());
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
    // Recorded even without a tray; ShowBalloon needs both flags before it uses the tray.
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
    // Starts from the present texts, so the menu captions and the no-mouse text are kept.
    TrayTexts texts = texts_;
    texts.tip = tip;
    texts.exit = exitText;
    SetTexts(texts);
}

void TrayIcon::ShowBalloon(const QString& title, const QString& text, int timeoutMs)
{
    last_ = {title, text, timeoutMs};
    if (trayAvailable_ && present_) {
        // Only the tray gets the replaced timeout; the notification and the signal carry the
        // caller's value.
        const int shown = timeoutMs < DesktopNotifications::kShortestTimeoutMs
                              ? kDefaultTrayTimeoutMs
                              : timeoutMs;
        tray_->showMessage(title, text, QSystemTrayIcon::Information, shown);
    } else {
        // The not-detected balloon arrives after its icon was removed; on the tray it would be
        // lost, so it goes out as a desktop notification, as everything does without a tray.
        notifications_->Notify(title, text, timeoutMs);
    }
    // Emitted whichever way the balloon went out.
    emit balloonShown(title, text, timeoutMs);
}

void TrayIcon::ShowBalloonAgain(const QString& title, int timeoutMs)
{
    // The text passed refers into last_, which ShowBalloon overwrites. The new value is built from
    // it first, so the text carries over.
    ShowBalloon(title, last_.text, timeoutMs);
}

}  // namespace brevak
