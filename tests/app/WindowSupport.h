// One sane main window over virtual devices, a temporary data folder and recording hooks.
#pragma once

#include <QMenu>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "app/AppServices.h"
#include "app/CMouseConfigurationDlg.h"
#include "platform/qt/DeviceNotifier.h"
#include "sim/VirtualHidBackend.h"
#include "skin/SkinImages.h"

namespace brevak {
class CConfigDialog;
}

namespace brevak::test {

class RecordingPointer final : public PointerSettingsBackend {
public:
    explicit RecordingPointer(int* calls) : calls_(calls) {}
    bool SetPointerPrecision(bool) override { return Count(); }
    bool SetPointerSpeed(int) override { return Count(); }
    bool SetWheelScrollLines(int) override { return Count(); }
    bool SetDoubleClickTime(int) override { return Count(); }
    std::string Name() const override { return "recording"; }

private:
    bool Count()
    {
        ++*calls_;
        return true;
    }
    int* calls_;
};

struct WindowFixture {
    QTemporaryDir dir;
    std::unique_ptr<AppServices> services;
    std::unique_ptr<SkinImages> skins;
    std::unique_ptr<DeviceNotifier> notifier;
    std::unique_ptr<CMouseConfigurationDlg> window;

    // What the hooks were asked and answer.
    bool okCancelAnswer = false;
    bool yesNoAnswer = true;
    bool updaterStarts = true;
    UnappliedAnswer unappliedAnswer = UnappliedAnswer::KeepEditing;
    QStringList questions;  // "caption|text"
    QStringList errors;
    QStringList updatersStarted;
    QList<QUrl> urlsOpened;
    QString programFolder;  // where updaters and the guide are looked for; empty: the program's
    int pointerCalls = 0;

    // Builds services with the given virtual devices plugged, runs `beforeStartup` (to set up
    // the devices or the data folder), then the window's start-up. skinDir empty: the build's.
    void Create(bool m10800, bool m3360, bool pad, const QString& skinDir = {},
                const std::function<void(WindowFixture&)>& beforeStartup = {});
    ~WindowFixture();

    VirtualHidBackend& Sim() { return *services->Sim(); }
    // The working copy, written as a panel writes it: the store hears of the write once the
    // test's statement is done (queued, as a panel's own notification settles).
    SettingsRecord& Working();
    QString WireLogPath() const { return dir.filePath("wire.log"); }
    QByteArray WireLog() const;
    // Clicks Apply and waits until the upload and the saves are done.
    bool ApplyAndWait(const std::function<void()>& click);
};

// Runs `act` on the next popup menu as soon as it is open, then closes the menu when `act`
// has not ended it. For code that opens a menu and waits for it (a drop-down's click).
void WhenMenuOpens(std::function<void(QMenu* menu)> act);

// Clicks at a pixel of `widget` the way a user does: on whatever child is there.
void ClickAt(QWidget* widget, QPoint pos);

// Config: the profile list panel it opens, or null.
CConfigDialog* OpenPanel(WindowFixture& f);
// A click on line `row` of the profile list.
void ClickLine(CConfigDialog* panel, int row);

// Profile i's record: the defaults with sensitivity 7 + i and a marker byte.
SettingsRecord MarkedRecord(int i);
// The lines `names` in the data folder, `current` in use, the texts in `code`: each with
// MarkedRecord(i), "Label i" as its first caption and IsDefault set.
void WriteProfileLines(WindowFixture& f, const QStringList& names, int current,
                       const std::string& code = "EN");

}  // namespace brevak::test
