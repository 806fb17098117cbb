// A provisioned in-memory data folder, a settings store and a window that records its calls.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Trace.h"
#include "platform/fs/MemoryFileSystem.h"
#include "platform/ini/PrivateProfile.h"
#include "profile/PanelHost.h"
#include "profile/ProfileStore.h"
#include "profile/Provisioning.h"
#include "profile/RecordFile.h"
#include "profile/SettingsStore.h"

namespace brevak {

// Stands in for the window by logging a short name per call, so tests can check which calls came
// and in what order. Reading the captions back is not logged.
class RecordingHost : public PanelHost {
public:
    std::vector<std::string> calls;
    ButtonCaptions captions;

    void RefreshPanels() override { calls.push_back("Refresh"); }
    void CloseProfileList() override { calls.push_back("CloseList"); }
    void ShowMainPanels() override { calls.push_back("ShowMain"); }
    void SetCaptions(const LabelStrings& labels) override
    {
        calls.push_back("SetCaptions");
        // Keeps the first kButtonCount labels, so Captions() later returns what was last set.
        for (int i = 0; i < kButtonCount; ++i) captions[i] = labels[i];
    }
    ButtonCaptions Captions() const override { return captions; }
};

// Base for tests that need the profile store without a disk. The constructor connects the store to
// the recording host and collects this thread's trace lines; the data folder stays empty until a
// test calls Provision().
class ProfileFixture : public testing::Test {
protected:
    // The trailing slash is needed because Path() simply appends the file name.
    static constexpr const char* kFolder = "/home/u/.config/Brevak-10800dpi/";

    ProfileFixture() : ini(fs), store(kFolder, fs, settings)
    {
        SetThreadTraceSink([this](const std::string& line) { traces.push_back(line); });
        store.SetPanelHost(&host);
        store.SetLabelSection("Setting-EN");
    }
    // The sink captures `this`, so it has to be removed before `traces` is destroyed. The
    // destructor body runs before the members go.
    ~ProfileFixture() override { SetThreadTraceSink(nullptr); }

    void Provision(const std::string& locale = "en_US.UTF-8")
    {
        ASSERT_TRUE(ProvisionDataFolder(fs, kFolder, locale));
    }
    std::string Path(const std::string& name) const { return kFolder + name; }
    std::string File(const std::string& name) const
    {
        // A missing file and an empty one both give an empty string; use fs.Exists() where the
        // difference matters.
        const auto it = fs.Files().find(Path(name));
        return it == fs.Files().end() ? std::string() : it->second;
    }
    SettingsRecord RecordIn(const std::string& name)
    {
        SettingsRecord r{};
        uint8_t flag = 0;
        // EXPECT is used because ASSERT cannot be used in a function that returns a value, so the
        // test goes on after a failed decode.
        EXPECT_TRUE(DecodeRecordFile(File(name), r, flag)) << name;
        return r;
    }
    void PutRecord(const std::string& name, const SettingsRecord& r)
    {
        ASSERT_TRUE(fs.WriteFileAtomic(Path(name), EncodeRecordFile(r)));
    }
    // A record no default produces: a fill byte everywhere.
    static SettingsRecord Filled(uint8_t value)
    {
        SettingsRecord r;
        std::fill(r.Bytes(), r.Bytes() + kRecordSize, value);
        return r;
    }
    bool Traced(const std::string& text) const
    {
        for (const std::string& t : traces) {
            if (t.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

    // The order of these members matters: fs and settings are handed to the store's constructor,
    // so they must be declared before it, and they are then also destroyed after it.
    MemoryFileSystem fs;
    PrivateProfile ini;
    SettingsStore settings;
    RecordingHost host;
    ProfileStore store;
    std::vector<std::string> traces;
};

}  // namespace brevak
