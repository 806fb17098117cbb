/*
 * Feeds byte strings to ParseReportDescriptor and checks both outcomes: a parsed result with one
 * entry per top-level collection, or nullopt for a malformed descriptor. The valid cases compare
 * usages and report lengths, and whether reports are numbered. The others cover arithmetic
 * overflow, empty input, and items or nesting that break the descriptor's structure.
 */
#include <gtest/gtest.h>

#include <vector>

#include "hid/DescriptorVectors.h"
#include "platform/ReportDescriptor.h"

namespace brevak {
namespace {

std::optional<ParsedReportDescriptor> Parse(const Bytes& bytes)
{
    return ParseReportDescriptor(bytes.data(), bytes.size());
}

TEST(ReportDescriptorTest, SingleCollectionsGetWindowsLengths)
{
    struct Case {
        const char* name;
        // A reference is enough because the cases name shared vectors that outlive the table; the
        // malformed cases further down hold their bytes by value, as most are built from
        // temporaries.
        const Bytes& bytes;
        HidCollectionInfo expected;
    };
    const Case cases[] = {
        {"vendor command", kVendorCommand, {0xFF01, 0x0001, 9, 65, 65}},
        {"keyboard", kKeyboard, {0x0001, 0x0006, 0, 9, 2}},
        {"mouse", kMouse, {0x0001, 0x0002, 0, 4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = Parse(c.bytes);
        ASSERT_TRUE(parsed);
        EXPECT_FALSE(parsed->numberedReports);
        ASSERT_EQ(parsed->collections.size(), 1u);
        const HidCollectionInfo& got = parsed->collections[0];
        EXPECT_EQ(got.usagePage, c.expected.usagePage);
        EXPECT_EQ(got.usage, c.expected.usage);
        EXPECT_EQ(got.featureReportLength, c.expected.featureReportLength);
        EXPECT_EQ(got.inputReportLength, c.expected.inputReportLength);
        EXPECT_EQ(got.outputReportLength, c.expected.outputReportLength);
    }
}

// Report lengths are kept per collection: the vendor collection's 17 input bytes must not raise
// the consumer collection's 3, and a kind of report that a collection lacks stays 0 even when a
// neighbour has one.
TEST(ReportDescriptorTest, NumberedCollectionsEachTakeTheirLongestReport)
{
    const auto parsed = Parse(kNumberedMulti);
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(parsed->numberedReports);
    ASSERT_EQ(parsed->collections.size(), 3u);

    const HidCollectionInfo& consumer = parsed->collections[0];
    EXPECT_EQ(consumer.usagePage, 0x000C);
    EXPECT_EQ(consumer.inputReportLength, 3);

    const HidCollectionInfo& vendor = parsed->collections[1];
    EXPECT_EQ(vendor.usagePage, 0xFF02);
    EXPECT_EQ(vendor.usage, 0x0001);
    EXPECT_EQ(vendor.inputReportLength, 17);
    EXPECT_EQ(vendor.featureReportLength, 4);
    EXPECT_EQ(vendor.outputReportLength, 0);

    const HidCollectionInfo& pad = parsed->collections[2];
    EXPECT_EQ(pad.usagePage, 0xFF00);
    EXPECT_EQ(pad.usage, 0xFF00);
    EXPECT_EQ(pad.featureReportLength, 9);
    EXPECT_EQ(pad.inputReportLength, 0);
}

// One Input item comes to (2^32 - 1)^2 bits, which still fits in 64 bits, but adding the second
// passes 2^64. Widening the sum to 64 bits is therefore not enough; it has to be capped.
TEST(ReportDescriptorTest, HugeFieldsSaturateInsteadOfWrapping)
{
    // 0xFFFFFFFF fields of 0xFFFFFFFF bits, twice: a wrapped sum would give a short report.
    const Bytes bytes = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x77, 0xFF, 0xFF, 0xFF,
                         0xFF, 0x97, 0xFF, 0xFF, 0xFF, 0xFF, 0x81, 0x02, 0x81, 0x02, 0xC0};
    const auto parsed = Parse(bytes);
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->collections.size(), 1u);
    // The largest value a 16-bit length can hold.
    EXPECT_EQ(parsed->collections[0].inputReportLength, 0xFFFF);
}

TEST(ReportDescriptorTest, EmptyDescriptorHasNoCollections)
{
    const auto parsed = Parse({});
    // Zero bytes count as a valid descriptor with nothing in it, so callers must handle an empty
    // collection list separately from nullopt.
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(parsed->collections.empty());
}

TEST(ReportDescriptorTest, MalformedDescriptorsAreRejected)
{
    // The 40 opens are matched by 40 closes, so the descriptor is balanced and only a limit on
    // depth can reject it.
    Bytes deep;
    for (int i = 0; i < 40; ++i) deep.insert(deep.end(), {0xA1, 0x01});
    for (int i = 0; i < 40; ++i) deep.push_back(0xC0);
    Bytes pushes;
    // 0xA4 is a Push item without data; no Pop follows any of the twenty.
    for (int i = 0; i < 20; ++i) pushes.push_back(0xA4);

    struct Case {
        const char* name;
        Bytes bytes;
    };
    // The low two bits of a short item's prefix give its data size: 0x06 promises two bytes and
    // gets one. 0xFE starts a long item, whose next two bytes are size and tag, so FE 05 00 01
    // supplies one of five data bytes.
    const Case cases[] = {
        {"item cut short", {0x06, 0x01}},
        {"end without collection", {0xC0}},
        {"collection never closed", {0x09, 0x01, 0xA1, 0x01, 0x81, 0x02}},
        {"pop without push", {0xB4}},
        {"report id 0", {0xA1, 0x01, 0x85, 0x00, 0xC0}},
        {"long item cut short", {0xFE, 0x05, 0x00, 0x01}},
        {"long item header cut short", {0xFE, 0x05}},
        {"nesting too deep", deep},
        {"pushes without end", pushes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Parse(c.bytes));
    }
    // The vendor collection cut anywhere from its collection item on is never accepted.
    for (std::size_t n = 6; n < kVendorCommand.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(ParseReportDescriptor(kVendorCommand.data(), n));
    }
}

}  // namespace
}  // namespace brevak
