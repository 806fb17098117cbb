#include "app/WindowHooks.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QSystemTrayIcon>

#include "platform/desktop/TopLevelWindows.h"

namespace brevak {

WindowHooks WindowHooks::Desktop()
{
    WindowHooks h;
    h.askOkCancel = [](QWidget* owner, const QString& text, const QString& caption) {
        return QMessageBox::question(owner, caption, text, QMessageBox::Ok | QMessageBox::Cancel,
                                     QMessageBox::Cancel) == QMessageBox::Ok;
    };
    h.askYesNo = [](QWidget* owner, const QString& text, const QString& caption) {
        return QMessageBox::question(owner, caption, text, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::Yes) != QMessageBox::No;
    };
    h.showError = [](QWidget* owner, const QString& text, const QString& caption) {
        QMessageBox::warning(owner, caption, text);
    };
    h.windowExists = [](const QString& title) { return TopLevelWindowExists(title.toStdString()); };
    h.openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    h.trayAvailable = QSystemTrayIcon::isSystemTrayAvailable();
    return h;
}

}  // namespace brevak
