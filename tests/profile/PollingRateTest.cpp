/*
 * Checks the polling rate codes in both directions, the replacement of a stored 0, and the mapping
 * from a point on the round dial to a code.
 */
#include <gtest/gtest.h>

#include <optional>

#include "profile/PollingRate.h"

namespace brevak {
namespace {

TEST(PollingRate, StoredCodesAndRates)
{
    // For the non-zero codes, code times rate is 1000, as in 4 * 250. A stored 0 reads as 500 Hz
    // like code 2, and other bytes have no rate.
    const std::pair<uint8_t, std::optional<int>> cases[] = {
        {0, 500}, {1, 1000},         {2, 500},           {4, 250},
        {8, 125}, {3, std::nullopt}, {16, std::nullopt}, {255, std::nullopt},
    };
    for (const auto& [stored, hz] : cases) {
        EXPECT_EQ(RateHz(stored), hz) << int(stored);
    }
    for (uint8_t code : kRateCodes) {
        EXPECT_EQ(RateCodeForHz(*RateHz(code)), code);
    }
    for (int hz : {0, 100, 300, 2000, -500}) {
        EXPECT_EQ(RateCodeForHz(hz), std::nullopt) << hz;
    }
}

TEST(PollingRate, StoredZeroBecomesTwo)
{
    SettingsRecord record{};
    // The result tells whether the record was changed, so a second call returns false.
    EXPECT_TRUE(NormalizeRate(record));
    EXPECT_EQ(record.Bytes()[5], 2);
    EXPECT_FALSE(NormalizeRate(record));
    record.reportInterval = 8;
    EXPECT_FALSE(NormalizeRate(record));
    EXPECT_EQ(record.reportInterval, 8);
}

TEST(PollingRate, DialQuadrants)
{
    struct Case {
        const char* name;
        int x, y;
        std::optional<uint8_t> code;
    };
    // The dial's centre is (121, 66) and y grows downwards. A hit needs a radius within the ring:
    // 35 counts, while 28 and 65 do not. Points straight below or left of the centre belong to no
    // quadrant, even at radius 50.
    const Case cases[] = {
        {"upper right", 121 + 40, 66 - 10, 1},
        {"lower right", 121 + 40, 66 + 10, 2},
        {"lower left", 121 - 40, 66 + 10, 4},
        {"upper left", 121 - 40, 66 - 10, 8},
        {"inner edge r=35", 121 + 21, 66 - 28, 1},
        {"centre", 121, 66, std::nullopt},
        {"inside the ring r=28", 121 + 20, 66 - 20, std::nullopt},
        {"outside the ring r=65", 121 - 39, 66 + 52, std::nullopt},
        {"straight below", 121, 66 + 50, std::nullopt},
        {"straight left", 121 - 50, 66, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RateCodeAtDialPoint(c.x, c.y), c.code) << c.name;
    }
}

}  // namespace
}  // namespace brevak
