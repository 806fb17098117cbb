// What the main window asks of the desktop and the user beyond its own picture: questions,
// error boxes, other programs' windows, starting programs, opening the web page, the splash.
// The program fills them with the real things; tests replace them.
#pragma once

#include <QString>
#include <QUrl>
#include <functional>

#include "app/FirmwareUpdater.h"

class QWidget;

namespace brevak {

// The answers to the question about edits that are not applied yet.
enum class UnappliedAnswer { Apply, Discard, KeepEditing };

struct WindowHooks {
    // OK/Cancel question (the factory reset): true for OK.
    std::function<bool(QWidget* owner, const QString& text, const QString& caption)> askOkCancel;
    // Yes/No question (the firmware gate): true for Yes.
    std::function<bool(QWidget* owner, const QString& text, const QString& caption)> askYesNo;
    // Apply / Discard / keep editing (the default, also for Escape); the button texts given.
    std::function<UnappliedAnswer(QWidget* owner, const QString& text, const QString& caption,
                                  const QString& apply, const QString& discard,
                                  const QString& keep)>
        askUnapplied;
    // A failure the user can act on.
    std::function<void(QWidget* owner, const QString& text, const QString& caption)> showError;
    // A top-level window with exactly this title exists (the firmware programmer's).
    std::function<bool(const QString& title)> windowExists;
    FirmwareUpdater::StartFn startUpdater;
    // Opens `url` in the desktop's browser; `failed` is called later, on the UI thread, when
    // nothing could open it.
    std::function<void(const QUrl& url, std::function<void()> failed)> openUrl;
    // Where the updaters and the user guide are looked for; empty: the program's own folder.
    QString programFolder;
    bool showSplash = true;
    int splashDurationMs = 3000;
    bool trayAvailable = true;

    // The desktop's real ones, with trayAvailable asked of the desktop.
    static WindowHooks Desktop();
};

}  // namespace brevak
