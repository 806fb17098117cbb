// A virtual 10800 mouse on virtual time, the link to it and an uploader: the sane starting
// point that each test changes in one place.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "device/DeviceLink.h"
#include "device/Uploader.h"
#include "platform/Clock.h"
#include "profile/FactoryDefaults.h"
#include "sim/VirtualHidBackend.h"

namespace brevak::test {

inline SettingsRecord FactoryRecord()
{
    SettingsRecord r{};
    ApplyFactoryDefaults(r);
    return r;
}

inline std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A folder of its own per test, removed afterwards.
class TempDir {
public:
    TempDir()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "brevak-device-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

class SimFixture : public ::testing::Test {
protected:
    void Plug(SimDevice d) { sim.Plug(d); }
    void ConnectAll() { link.FindAll(); }

    VirtualClock clock;
    VirtualHidBackend sim{clock};
    DeviceLink link{sim};
    DeviceImage image{};
    Uploader uploader{clock, image};
};

}  // namespace brevak::test
