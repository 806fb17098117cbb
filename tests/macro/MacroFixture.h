// An in-memory macro file for the macro tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/fs/MemoryFileSystem.h"
#include "platform/ini/PrivateProfile.h"

namespace brevak {

// Gives each test its own empty file system, so nothing carries over between tests.
class MacroFileFixture : public ::testing::Test {
protected:
    static constexpr const char* kPath = "/data/record.ini";

    MacroFileFixture() { fs.CreateDirectories("/data"); }

    // A failed assertion here ends only this helper, not the test that called it.
    void SetFile(const std::string& text) { ASSERT_TRUE(fs.WriteFileAtomic(kPath, text)); }
    std::string FileText()
    {
        std::string text;
        fs.ReadFile(kPath, text);
        return text;
    }
    std::string Get(const std::string& section, const std::string& key)
    {
        return ini.GetString(kPath, section, key);
    }

    // Must stay declared before ini, which is initialised from it.
    MemoryFileSystem fs;
    PrivateProfile ini{fs};
};

}  // namespace brevak
