// The temporary-file names of atomic writes: the form a real write makes is the one the start-up
// clean-up recognises, and nothing else is taken for it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/fs/TempFiles.h"

namespace brevak {
namespace {

TEST(TempFilesTest, TheWritersOwnNamesAreRecognised)
{
    const std::string made = TempNameFor("/data/Brevak-10800dpi/str.ini", 4321, 17, 2);
    EXPECT_EQ(made, "/data/Brevak-10800dpi/.str.ini.tmp-4321-17-2");
    EXPECT_EQ(TempNameWriter(made.substr(made.rfind('/') + 1)), 4321);
    EXPECT_EQ(TempNameWriter(".a.tmp-1.tmp-99-0-0"), 99);  // a name that holds the marker itself
}

TEST(TempFilesTest, OtherNamesAreNotTakenForThem)
{
    for (const char* name : {"str.ini.tmp-12-0-0", ".tmp-12-0-0", ".str.ini.tmp-12-0",
                             ".str.ini.tmp-12-0-0-1", ".str.ini.tmp-x-0-0", ".str.ini.tmp--0-0",
                             ".str.ini.tmp-0-0-0", ".str.ini.tmp-99999999999-0-0", ".str.ini",
                             "", "."})
        EXPECT_EQ(TempNameWriter(name), 0) << name;
}

}  // namespace
}  // namespace brevak
