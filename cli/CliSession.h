// What one run of brevakctl owns: the services the main program has too (files, profiles, the
// device link, the clock, the uploader, the pointer settings), the captions and the language.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "profile/DpiRules.h"
#include "profile/LanguageTable.h"
#include "profile/PanelHost.h"
#include "services/Services.h"

namespace brevak::cli {

struct CliOptions;

// The captions a window would show: set from the profile texts, edited by `set button`, written
// back by Write button labels.
class CaptionHost final : public PanelHost {
public:
    void RefreshPanels() override {}
    void CloseProfileList() override {}
    void ShowMainPanels() override {}
    void SetCaptions(const LabelStrings& labels) override;
    ButtonCaptions Captions() const override { return captions_; }
    void SetCaption(int button, std::string caption) { captions_[button] = std::move(caption); }

private:
    ButtonCaptions captions_;
};

class CliSession {
public:
    explicit CliSession(const CliOptions& options);
    ~CliSession();
    CliSession(const CliSession&) = delete;
    CliSession& operator=(const CliSession&) = delete;

    // The data folder as resolved; empty when there is none (no HOME, no --data-dir).
    const std::string& DataFolder() const { return services_.DataFolder(); }
    // Creates a missing data folder and its base files, as the main program's first start does.
    IoResult Provision();
    // What the main program does next when it starts: Load current profile, commit the applied
    // copy, read the language and texts, the first-use check. The error is the first-use
    // check's save.
    IoResult StartUp();
    // Whether the current profile's record file was there to be read: a `set` on a working copy
    // that did not come from it would save a record the user never had. `why` names the file.
    bool CurrentRecordReadable(std::string& why);
    // Opens the devices (start-up order); the DPI scale follows what was found.
    void FindDevices();
    DpiScale Scale() const;
    // The variants the running main program has open, in place of a search of our own.
    void UseVariants(bool has10800, bool has3360)
    {
        scale_ = ScaleForVariants(has10800, has3360);
    }

    FileSystem& Fs() { return services_.Fs(); }
    PrivateProfile& Ini() { return services_.Ini(); }
    SettingsStore& Settings() { return services_.Settings(); }
    SettingsRecord& Working() { return services_.Settings().Working(); }
    ProfileStore& Profiles() { return services_.Profiles(); }
    CaptionHost& Captions() { return host_; }
    const LanguageTable& Language() const { return language_; }
    HidBackend& Hid() { return services_.Hid(); }
    DeviceLink& Link() { return services_.Link(); }
    Uploader& GetUploader() { return services_.GetUploader(); }
    Clock& GetClock() { return services_.GetClock(); }
    PointerSettingsBackend& Pointer() { return services_.Pointer(); }
    // Re-encodes the twelve macro slots of `record` from the macro file.
    void BuildMacroSlots(SettingsRecord& record) { services_.BuildMacroSlots(record); }

private:
    Services services_;
    CaptionHost host_;
    LanguageTable language_;
    bool devicesSearched_ = false;
    std::optional<DpiScale> scale_;
};

}  // namespace brevak::cli
