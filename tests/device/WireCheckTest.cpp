// The reviewed golden logs and fresh uploads read against the protocol as written down in
// WireCheck, and seeded faults that the reading must catch.
#include <gtest/gtest.h>

#include <cstdio>

#include "GoldenCases.h"
#include "WireCheck.h"

namespace brevak::test {
namespace {

std::vector<std::string> CheckText(const std::string& text, const GoldenCase& c)
{
    std::vector<std::string> errors;
    const auto log = wire::Parse(text, errors);
    if (log.empty())
        errors.push_back("empty log");
    const auto found =
        wire::Check(log, {reinterpret_cast<const uint8_t*>(&c.record), c.standardScale});
    errors.insert(errors.end(), found.begin(), found.end());
    return errors;
}

std::string Join(const std::vector<std::string>& lines)
{
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

TEST(WireCheckTest, GoldenLogsFollowTheProtocol)
{
    for (const GoldenCase& c : GoldenCases()) {
        SCOPED_TRACE(c.file);
        const auto errors = CheckText(ReadText(GoldenDir() / c.file), c);
        EXPECT_TRUE(errors.empty()) << Join(errors);
    }
}

// The checker is only worth something if it fails: each row spoils the factory 10800 log in
// one place.
TEST(WireCheckTest, SeededFaultsAreCaught)
{
    const GoldenCase c = GoldenCases().front();
    const std::string golden = ReadText(GoldenDir() / c.file);
    ASSERT_FALSE(golden.empty());
    ASSERT_TRUE(CheckText(golden, c).empty());

    struct Fault {
        const char* name;
        std::string from;
        std::string to;
    };
    const Fault faults[] = {
        {"checksum of 0x81", "data=00810000000000007e", "data=00810000000000007f"},
        {"wait after 0x81 answer", "t=100 dev=10800", "t=110 dev=10800"},
        {"polling group not echoed", "data=000102003142000089", "data=00010200314300008a"},
        {"current stage not echoed", "data=000702ff0b172f475f", "data=000701ff0b172f4760"},
        {"macro slot order", "data=0005000003000000f7", "data=0005000103000000f6"},
        {"device changes mid-upload", "t=500 dev=10800", "t=500 dev=3360"},
        {"a block goes missing", "t=300 dev=10800 op=output", "t=300 dev=10800 op=input"},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.name);
        std::string spoiled = golden;
        const auto at = spoiled.find(f.from);
        ASSERT_NE(at, std::string::npos);
        spoiled.replace(at, f.from.size(), f.to);
        EXPECT_FALSE(CheckText(spoiled, c).empty());
    }
}

TEST(WireCheckTest, AWrongRecordIsCaught)
{
    GoldenCase c = GoldenCases().back();
    const std::string golden = ReadText(GoldenDir() / c.file);
    c.record.lightColor[5][1] ^= 1;  // the colour in the 0x0C block
    EXPECT_FALSE(CheckText(golden, c).empty());
    c = GoldenCases().back();
    c.record.macroSlot[11][129] ^= 1;  // the last byte of the last macro slot
    EXPECT_FALSE(CheckText(golden, c).empty());
    c = GoldenCases().back();
    c.record.padColor[5][2] ^= 1;  // the pad's selected colour
    EXPECT_FALSE(CheckText(golden, c).empty());
}

}  // namespace
}  // namespace brevak::test
