/*
 * Fills a WindowHooks with callbacks that put up real message boxes, look up other programs'
 * windows and open web pages. The question hooks block until the user answers and turn the button
 * into a bool or an UnappliedAnswer. Opening a page returns at once where xdg-open exists, and its
 * outcome comes back later through process signals.
 */
#include "app/WindowHooks.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QSystemTrayIcon>

#include "platform/desktop/TopLevelWindows.h"

namespace brevak {

WindowHooks WindowHooks::Desktop()
{
    WindowHooks h;
    h.askOkCancel = [](QWidget* owner, const QString& text, const QString& caption) {
        // Cancel is the default, so pressing Enter without reading declines.
        return QMessageBox::question(owner, caption, text, QMessageBox::Ok | QMessageBox::Cancel,
                                     QMessageBox::Cancel) == QMessageBox::Ok;
    };
    h.askYesNo = [](QWidget* owner, const QString& text, const QString& caption) {
        return QMessageBox::question(owner, caption, text, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::Yes) != QMessageBox::No;
    };
    h.askUnapplied = [](QWidget* owner, const QString& text, const QString& caption,
                        const QString& apply, const QString& discard, const QString& keep) {
        // A message box, so the program's dialog skin dresses it.
        QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton, owner);
        QPushButton* applyButton = box.addButton(apply, QMessageBox::AcceptRole);
        QPushButton* discardButton = box.addButton(discard, QMessageBox::DestructiveRole);
        QPushButton* keepButton = box.addButton(keep, QMessageBox::RejectRole);
        box.setDefaultButton(keepButton);
        box.setEscapeButton(keepButton);
        box.exec();
        // Escape or closing the box counts as keepButton, so it falls through to KeepEditing and
        // no edits are lost.
        if (box.clickedButton() == applyButton)
            return UnappliedAnswer::Apply;
        if (box.clickedButton() == discardButton)
            return UnappliedAnswer::Discard;
        return UnappliedAnswer::KeepEditing;
    };
    h.showError = [](QWidget* owner, const QString& text, const QString& caption) {
        QMessageBox::warning(owner, caption, text);
    };
    h.windowExists = [](const QString& title) { return TopLevelWindowExists(title.toStdString()); };
    h.openUrl = [](const QUrl& url, std::function<void()> failed) {
        // QDesktopServices reports only that xdg-open started; xdg-open's exit code says
        // whether a browser took the page (3: none is installed).
        if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty()) {
            if (!QDesktopServices::openUrl(url))
                failed();
            return;
        }
        // Owned by the application, so closing the window does not kill the opener; it deletes
        // itself in one of the two handlers below.
        auto* opener = new QProcess(QCoreApplication::instance());
        QObject::connect(opener, &QProcess::finished, opener,
                         [opener, failed](int code, QProcess::ExitStatus status) {
                             if (code != 0 || status != QProcess::NormalExit)
                                 failed();
                             opener->deleteLater();
                         });
        // A process that never started emits no finished signal, so this handler must report and
        // delete. Other errors return early: a crash also emits finished, and handling both would
        // call failed twice.
        QObject::connect(opener, &QProcess::errorOccurred, opener,
                         [opener, failed](QProcess::ProcessError error) {
                             if (error != QProcess::FailedToStart)
                                 return;
                             failed();
                             opener->deleteLater();
                         });
        // Started after both connections, so an early failure still finds its handler.
        opener->start(QStringLiteral("xdg-open"), {url.toString()});
    };
    h.trayAvailable = QSystemTrayIcon::isSystemTrayAvailable();
    // startUpdater and programFolder keep their defaults here.
    return h;
}

}  // namespace brevak
