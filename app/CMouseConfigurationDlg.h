// The program's only top-level window: the mouse picture with its selectable buttons, the left
// column's collapsible sections, the settings container's place, and Apply/Cancel/Reset. It lives
// hidden in the tray most of the time and reacts to devices coming and going.
#pragma once

#include <QDialog>
#include <QFont>
#include <QPointer>
#include <QStringList>
#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/ApplyWorker.h"
#include "app/MainWindowLayout.h"
#include "app/PanelsHost.h"
#include "app/ProfileFileDialog.h"
#include "app/WindowHooks.h"
#include "device/DeviceWindow.h"
#include "macro/MacroFile.h"
#include "platform/fs/FileSystem.h"
#include "profile/LanguageTable.h"
#include "profile/PanelHost.h"
#include "skin/OffscreenSurface.h"
#include "skin/SkinBitmap.h"

namespace brevak {

class AppServices;
class ApplyProgressOverlay;
class CBitmapBtn;
class CDMarker;
class DeviceListeners;
class DeviceNotifier;
class HiddenWindowRelease;
class SkinImages;
class TrayIcon;
struct TrayProfiles;
class WindowDrag;

class CMouseConfigurationDlg : public QDialog, public DeviceWindow, public PanelHost {
    Q_OBJECT
public:
    static constexpr const char* kTitle = "Brevak-10800dpi";

    // Borrows services and skins; both outlive the window. `notifier` (borrowed, may be null)
    // delivers device arrival and removal.
    CMouseConfigurationDlg(AppServices& services, SkinImages& skins, WindowHooks hooks,
                           DeviceNotifier* notifier = nullptr, QWidget* parent = nullptr);
    ~CMouseConfigurationDlg() override;

    // The windows of later work; the window owns it. Until set, a NullPanelsHost.
    void SetPanelsHost(std::unique_ptr<PanelsHost> host);
    PanelsHost& Panels() { return *panels_; }

    // The start-up sequence after the application's single-instance check: splash, discovery,
    // listeners, device notifications, profile and language, first use, controls, tray, the
    // firmware gate, pointer settings. False when it ended early (a listener that could not be
    // created): the window then works without profile, language and tray.
    bool RunStartup();
    bool StartupDone() const { return startupDone_; }

    // Closes the macro manager and every device handle, stops the listeners, removes the icon.
    // Waits for a running upload first. Safe to call twice.
    void Shutdown();

    // --- what the user does (public for the application object and tests) ---
    // Changes: only the steps the devices do not hold yet (Apply). Full: every step (Shift+Apply,
    // for a user who suspects the mouse).
    enum class ApplyScope { Changes, Full };
    void OnApply(ApplyScope scope = ApplyScope::Changes);
    // Tells the user when the current profile's record file is damaged (it is then neither
    // sent nor saved over) or was missing and started again; true when it is damaged. Call
    // after anything that loads a profile.
    bool TellProfileFileState();
    void OnCancel();
    void OnClose();
    void OnMinimise();
    void OnReset();
    void OnHelp();
    void OnHelpCommand(int id);
    void OnConfig();
    void OnMacroManagerHeader();
    void OnDropdown(int button);
    void SelectView(layout::View view);
    void ToggleButtonSection();
    void ToggleAxisSection();
    void OnMarkerChanged(int value, int controlId);
    // The panels' request 2036.
    void ClearButtonSelection();
    // Tray double click, the launcher's request, --show: only while a mouse is connected.
    // Otherwise says why in a notification and returns that text (empty when shown).
    QString RestoreFromTray();
    void HideToTray();
    // Ends the program (after a running upload): the tray's Exit, the CLI's quit.
    void RequestQuit();
    // The listeners' and the device-change handler's events (0 / 1 with a stage, 14, 15).
    void OnDeviceEvent(int code, int stage);
    // Arrival (kDeviceArrival) or removal (kDeviceRemoveComplete) of a device by its name.
    void HandleDeviceChange(uint32_t event, const QString& deviceName);

    // --- edits not applied yet ---
    // The window's record or captions differ from what it last loaded or saved, or it holds an
    // import not saved yet.
    bool HasUnappliedChanges() const;
    // With unapplied edits, asks Apply / Discard / keep editing in the user's language: Apply
    // applies and waits for the save, Discard returns to what was last loaded or saved. True
    // when the caller may go on (at once when nothing is unapplied); false for keep editing or
    // an Apply that did not save.
    // `switchTo` (0-based, -1 for none): the line a switch waits to load, named in the question.
    bool ConfirmUnappliedChanges(int switchTo = -1);
    // What the window holds now is what its profile's files hold (after a load or a save).
    void MarkApplied();
    // Factory reset and upload without the question (the session service's Reset). False when
    // an upload runs already.
    bool StartFactoryReset();
    // Reads the current profile again from the data folder and shows it (another program
    // changed the files); the applied copy follows, as at start-up.
    void ReloadProfile();
    // A dialog, a menu or the profile list is open: a change made from outside now could be
    // undone by its Cancel.
    bool DialogOpen() const;

    // What the last finished upload did (Apply or reset).
    struct UploadReport {
        bool ok = false;
        QString message;      // the outcome as the window shows it
        QStringList devices;  // "10800", "3360", "pad": the devices it was sent to
        int transfers = 0;
        int failedTransfers = 0;
        int profile = 0;  // line 1..6
        QString saveError;
        std::optional<UploadFailure> failure;  // the first transfer that failed
    };
    const UploadReport& LastUpload() const { return lastUpload_; }

    // --- state, for the painting, the application object and tests ---
    layout::View CurrentView() const { return view_; }
    std::optional<int> SelectedButton() const { return selected_; }
    bool ButtonSectionExpanded() const { return buttonsExpanded_; }
    bool AxisSectionExpanded() const { return axisExpanded_; }
    bool UploadRunning() const { return worker_->IsRunning(); }
    const LanguageTable& Language() const { return language_; }
    TrayIcon& Tray() { return *tray_; }
    const WindowDrag& Drag() const { return *drag_; }
    // What the window gives back while it is out of sight.
    HiddenWindowRelease& HiddenRelease() { return *release_; }
    QFont CaptionFont() const { return captionFont_; }
    // Where the colour note is painted, and its font: left of the bottom buttons, wrapped.
    QRect NoteRect() const { return noteRect_; }
    QFont NoteFont() const { return noteFont_; }
    // Says `text` in the colour note's place for a while (a profile switch held back); empty
    // brings the colour note back.
    void ShowNotice(const QString& text);
    // The word on show there now; empty when the colour note is.
    QString Notice() const { return notice_; }
    // Tells a screen reader `text` (a stage the mouse switched to, a profile switch, the end of
    // an Apply): the window's accessible description changes, which the accessibility bus
    // carries as a description change. Costs nothing while no client listens.
    void Announce(const QString& text);
    // Composes the whole picture as a paint would (the same drawing, into `image`).
    void Compose(QPainter& painter);
    // The pictures a first frame of this window draws, made ready while it shows.
    QStringList FirstFramePictures() const;

    // --- DeviceWindow ---
    void PostDeviceEvent(int code) override;
    void HideWindow() override;
    void CloseMacroEditor() override;
    void AddTrayIcon() override;
    void RemoveTrayIcon() override;
    void SetFineScale(bool fine) override;
    void ClearDeviceImage() override;
    void LoadProfileAndTexts() override;
    void ResumeListener(MouseVariant variant) override;
    void CollapseAll() override;
    void SetPadPresent(bool present) override;
    void PlaceHeaders() override;
    void RunFirmwareGate() override;

    // --- PanelHost (the profile store's requests) ---
    void RefreshPanels() override;
    void CloseProfileList() override;
    void ShowMainPanels() override;
    void SetCaptions(const LabelStrings& labels) override;
    ButtonCaptions Captions() const override;

    // --- profile actions (CMouseConfigurationDlgProfiles.cpp) ---
    // The profile list's request: 0 import into `line`, 1 export the profile in use (offered as
    // `profileName`), 2 switch to `line`, 3 initialise `line`. False when nothing was done
    // (cancelled or failed; the user has been told why).
    bool OnProfileAction(int action, int line, const QString& profileName = {});
    // Switches to (or initialises) profile `line` 0..5 as the profile list's request does,
    // without telling the user of a failure; the list in "str.ini" is the caller's.
    IoResult SwitchProfileLine(int line, bool initialise = false);
    // Asks for the profile file to import (save false) or export to, starting at `start` (a
    // folder and the offered name); an empty path is Cancel. Unset: the profile file dialog.
    using ProfileFileChooser =
        std::function<ProfileFileChoice(QWidget* owner, bool save, const QString& start)>;
    void SetProfileFileChooser(ProfileFileChooser chooser) { chooseFile_ = std::move(chooser); }
    // A message box through the window's hooks.
    void ShowMessage(const QString& text, const QString& caption);
    // An OK/Cancel question through the window's hooks; true for OK.
    bool Ask(const QString& text, const QString& caption);

public slots:
    void reject() override;  // Escape and the dialog's cancel: never end the dialog

signals:
    // The program should end (tray "Exit", the firmware gate, a started updater). Queued by the
    // receiver; sent after a running upload has finished.
    void quitRequested();
    // Apply or a factory reset finished (saved, committed); `saveError` empty on success.
    void applyFinished(const QString& saveError);
    void uploadStarted();
    // HasUnappliedChanges() turned to `unapplied`, after the step that changed it (queued).
    void UnappliedChangesChanged(bool unapplied);
    // The working copy or the labels changed (an edit, a load, a discard): sent at once from
    // SettingsStore::NotifyWorkingChanged, the one point every edit path calls. May come for a
    // write that stored the value already there.
    void workingCopyChanged();
    // A profile switch or initialisation of the profile list finished (line 0..5).
    void profileSwitched(int line);
    // A device arrived or left.
    void devicesChanged();
    // The mouse reported a DPI stage (variant 0 = 10800, 1 = 3360; stage 0-based).
    void dpiStageReported(int variant, int stage);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class UploadKind { Apply, Reset };
    class ResetSteps;

    void BuildControls();
    void ApplyLanguage();
    void FitCaptions();
    void SetButtonWidth(CBitmapBtn* button, const QRect& rect);
    CBitmapBtn* MakeButton(const QRect& rect, int id, const QString& name,
                           std::initializer_list<const char*> images);
    void ApplyLeftColumn();
    void PlaceSliders();
    void NameSliders();
    void OrderTabChain();
    void RefreshSliders();
    void ShowLabels();
    // The caption (label) of drop-down k, shown whole or shortened, with the whole as tooltip.
    void SetDropdownCaption(int k, const QString& caption);
    void SetSectionHeadersVisible(bool visible);
    // The tray menu (CMouseConfigurationDlgTray.cpp): its connections, its profiles, and the
    // choice of one, which switches to it and applies it.
    void WireTray();
    TrayProfiles TrayProfileList() const;
    void OnTrayProfileChosen(int line);
    void StartUpload(UploadKind kind);
    void OnUploadFinished(int transfers, int failedTransfers);
    void FinishReset();
    void StartFirmwareUpdaters(bool quitWhenNoneStarted);
    QString ProgramFolder() const;
    void OnStageReport(MouseVariant variant, int stage);
    bool AnyMouseConnected() const;
    // The notification of a missing mouse, or of one this user may not open; its text.
    QString AnnounceNoMouse();
    QString UploadOutcome(int transfers, int failedTransfers) const;
    // The settings store's change notification: tells workingCopyChanged and settles the
    // unapplied state.
    void OnWorkingCopyChanged();
    // Stores what open text fields hold, by their own rule.
    void CommitOpenFields();
    void CheckUnapplied();
    void DiscardUnapplied();
    // After an import into `line` (or the line in use, -1): it is the line the edits belong to.
    void ShowImportOnLine(int line);
    // The profile document's side of Load and Save (CMouseConfigurationDlgDocuments.cpp).
    bool ImportDocument(const QString& path, int line);
    bool ExportDocument(const QString& path, int line, const QString& profileName);
    // Apply's macro slots, with the macros an import brought (not in the macro file yet);
    // false, the user told, when they no longer fit.
    bool BuildApplySlots();
    // Apply's save: the record and labels, and the macros an import brought.
    IoResult SaveApplied();
    // After a save: the overlay names the profile and the files written.
    void TellExported(const QString& profileName, const QStringList& files);

    AppServices& services_;
    SkinImages& skins_;
    WindowHooks hooks_;
    DeviceNotifier* notifier_ = nullptr;  // borrowed
    std::unique_ptr<PanelsHost> panels_;
    std::unique_ptr<DeviceListeners> listeners_;
    std::unique_ptr<ResetSteps> resetSteps_;
    LanguageTable language_;
    OffscreenSurface surface_;
    QFont captionFont_;
    QFont noteFont_;
    QRect noteRect_;
    QString notice_;
    QFont noticeFont_;
    int noticeSerial_ = 0;  // a newer notice outlives the older one's timer
    // The buttons' pictures at their table width, for the widths captions need.
    std::map<CBitmapBtn*, std::array<SkinBitmap, 4>> basePictures_;
    QSize windowSize_;
    int buttonsSectionHeight_ = 0;

    CBitmapBtn* reset_ = nullptr;
    CBitmapBtn* cancel_ = nullptr;
    CBitmapBtn* apply_ = nullptr;
    CBitmapBtn* close_ = nullptr;
    CBitmapBtn* minimise_ = nullptr;
    CBitmapBtn* help_ = nullptr;
    CBitmapBtn* config_ = nullptr;
    CBitmapBtn* topView_ = nullptr;
    CBitmapBtn* sideView_ = nullptr;
    CBitmapBtn* buttonHeader_ = nullptr;
    CBitmapBtn* macroHeader_ = nullptr;
    CBitmapBtn* axisHeader_ = nullptr;
    std::array<CBitmapBtn*, layout::kButtons> dropdowns_{};
    CDMarker* sliderX_ = nullptr;
    CDMarker* sliderY_ = nullptr;
    TrayIcon* tray_ = nullptr;
    ApplyProgressOverlay* overlay_ = nullptr;
    ApplyWorker* worker_ = nullptr;
    WindowDrag* drag_ = nullptr;
    HiddenWindowRelease* release_ = nullptr;

    layout::View view_ = layout::View::Top;
    std::optional<int> selected_;
    bool buttonsExpanded_ = false;
    bool axisExpanded_ = false;
    bool slidersHidden_ = false;  // the profile list or a reset hid them
    bool startupDone_ = false;
    bool shutDown_ = false;
    bool quitting_ = false;

    UploadKind uploadKind_ = UploadKind::Apply;
    bool uploadHadDevices_ = false;  // the running upload found a device to write
    SettingsRecord snapshot_{};
    // Device changes and a quit that came during an upload, handled after it.
    std::deque<std::pair<uint32_t, QString>> deferredChanges_;
    bool quitAfterUpload_ = false;
    UploadReport lastUpload_;
    QStringList uploadDevices_;
    ProfileFileChooser chooseFile_;
    // What was last loaded or saved, against which edits count as unapplied.
    SettingsRecord savedRecord_{};
    ButtonCaptions savedCaptions_{};
    // The line in use before an import made another line the one the edits belong to.
    int lineBeforeImport_ = -1;
    // The macros an imported profile document brought, written with the profile at Apply.
    std::vector<Macro> importedMacros_;
    // Where the profile dialogs open: the folder used last, else the home folder.
    QString profileFolder_;
    bool unappliedReported_ = false;
    bool unappliedCheckQueued_ = false;
};

}  // namespace brevak
