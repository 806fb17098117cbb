/*
 * Feeds key events with made-up times straight into the recorder and checks the item texts it
 * returns, with no file or window involved. Each event yields the items it added, a verdict on
 * whether the key is swallowed or passed on, and a flag for the event limit. The recorder also
 * gathers the items in a copy, which stays readable after the recording ends. Filtering repeats
 * and measuring delays both depend on earlier events, so the order and times of the calls matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "macro/MacroRecorder.h"

namespace brevak {
namespace {

using Items = std::vector<std::string>;

constexpr uint32_t kA = 0x41, kB = 0x42;

class MacroRecorderTest : public ::testing::Test {
protected:
    // Starts before the test body, so that each test can feed keys at once.
    MacroRecorderTest() { recorder.Start("M", false, "1"); }

    // Feeds one event at time t and returns the items it added.
    Items Key(uint32_t vk, bool released, int64_t t, bool extended = false)
    {
        // The whole step is kept, so a test can look at the verdict and limit flag after checking
        // the items.
        last = recorder.OnKey({vk, extended, released, t}, recordDelay);
        return last.items;
    }
    Items Press(uint32_t vk, int64_t t) { return Key(vk, false, t); }
    Items Release(uint32_t vk, int64_t t) { return Key(vk, true, t); }

    MacroRecorder recorder;
    RecordStep last;
    bool recordDelay = false;
};

TEST_F(MacroRecorderTest, HeldKeyGivesOnePressAndItsRepeatsPassOn)
{
    EXPECT_EQ(Press(kA, 0), Items{"A   Dn"});
    EXPECT_EQ(last.verdict, KeyVerdict::Swallow);
    for (int t = 500; t < 900; t += 33) {
        EXPECT_TRUE(Press(kA, t).empty());
        EXPECT_EQ(last.verdict, KeyVerdict::PassOn);
    }
    EXPECT_EQ(Release(kA, 1000), Items{"A   Up"});
    EXPECT_EQ(recorder.EventCount(), 2u);
    EXPECT_EQ(recorder.Copy().items, (Items{"A   Dn", "A   Up"}));
}

TEST_F(MacroRecorderTest, RepeatAfterAnotherKeyIsRecordedAgain)
{
    Press(kA, 0);
    Press(kB, 100);
    Release(kB, 150);
    // A repeat is recognised only by comparing with the event just before it. That was B's
    // release, so A's press counts as new; the next one at 210 follows an A press and is dropped.
    EXPECT_EQ(Press(kA, 180), Items{"A   Dn"});  // A's next auto-repeat
    EXPECT_TRUE(Press(kA, 210).empty());
    EXPECT_EQ(recorder.Copy().items, (Items{"A   Dn", "B   Dn", "B   Up", "A   Dn"}));
}

TEST_F(MacroRecorderTest, WithoutTheOptionNoDelayItems)
{
    Press(kA, 0);
    Release(kA, 90);
    Press(kB, 400);
    Release(kB, 470);
    EXPECT_EQ(recorder.Copy().items, (Items{"A   Dn", "A   Up", "B   Dn", "B   Up"}));
}

TEST_F(MacroRecorderTest, WithTheOptionEveryEventButTheFirstHasItsMeasuredDelay)
{
    recordDelay = true;
    EXPECT_EQ(Press(kA, 1000), Items{"A   Dn"});
    EXPECT_EQ(Release(kA, 1093), (Items{"93 ms", "A   Up"}));
    // Measured from the previous event, not from the start: 1100 - 1093 = 7.
    EXPECT_EQ(Press(kB, 1100), (Items{"7 ms", "B   Dn"}));
    // Switching the option affects only the events after the switch.
    recordDelay = false;
    EXPECT_EQ(Release(kB, 1200), Items{"B   Up"});
    recordDelay = true;
    // A measured pause longer than a delay can hold is stored at the largest delay.
    EXPECT_EQ(Press(kA, 1200 + 100000), (Items{"65535 ms", "A   Dn"}));
}

TEST_F(MacroRecorderTest, ReleaseOfAKeyHeldBeforeRecordingHasNoDelay)
{
    recordDelay = true;
    // Delays are timed only once a press has been recorded. This release at 50 therefore sets no
    // time, the press at 80 gets no delay, and the release at 100 gets 100 - 80 = 20 ms.
    EXPECT_EQ(Release(kB, 50), Items{"B   Up"});
    EXPECT_EQ(Press(kA, 80), Items{"A   Dn"});  // still the first press
    EXPECT_EQ(recorder.FirstEventState(), 1);
    EXPECT_EQ(Release(kA, 100), (Items{"20 ms", "A   Up"}));
}

TEST_F(MacroRecorderTest, KeypadEnterIsNumEnterAndItsRepeatsAreFiltered)
{
    EXPECT_EQ(Key(0x0D, false, 0, true), Items{"Num Enter   Dn"});
    EXPECT_TRUE(Key(0x0D, false, 30, true).empty());
    EXPECT_EQ(Key(0x0D, true, 60, true), Items{"Num Enter   Up"});
    // The key code is 0x0D both times; only the extended flag tells the two keys apart.
    EXPECT_EQ(Key(0x0D, false, 90), Items{"Enter   Dn"});
    // Same code, other flags: not a repeat.
    EXPECT_EQ(Key(0x0D, false, 120, true), Items{"Num Enter   Dn"});
}

TEST_F(MacroRecorderTest, UnnamedKeysCountButLeaveNoItem)
{
    // A key without a name is still swallowed and uses up one of the 62 events, but does not count
    // as the first press.
    EXPECT_TRUE(Key(0xAF, false, 0).empty());  // a volume key
    EXPECT_EQ(last.verdict, KeyVerdict::Swallow);
    EXPECT_EQ(recorder.EventCount(), 1u);
    EXPECT_EQ(recorder.FirstEventState(), 0);
    recordDelay = true;
    EXPECT_EQ(Press(kA, 500), Items{"A   Dn"});  // no delay: the unnamed key set no time
}

TEST_F(MacroRecorderTest, TheSixtyThirdEventStopsTheRecordingUnrecorded)
{
    Key(0x03, false, 0);  // Ctrl+Break: counted, not recorded
    // Neighbouring events use different keys, so none is dropped as a repeat. These 61 and the one
    // above make 62 events but only 61 items.
    for (int k = 1; k < 62; ++k) Key(0x30 + static_cast<uint32_t>(k % 10), k % 2 == 0, k);
    EXPECT_TRUE(recorder.Recording());
    EXPECT_EQ(recorder.EventCount(), 62u);
    EXPECT_EQ(recorder.Copy().items.size(), 61u);

    // The event that goes over the limit is swallowed although it is not recorded, and it ends the
    // recording itself.
    EXPECT_TRUE(Press(kB, 100).empty());
    EXPECT_TRUE(last.limitReached);
    EXPECT_EQ(last.verdict, KeyVerdict::Swallow);
    EXPECT_FALSE(recorder.Recording());
    EXPECT_EQ(recorder.FirstEventState(), 2);
    EXPECT_EQ(recorder.Copy().items.size(), 61u);

    // Stopped: keys pass on and nothing is recorded.
    EXPECT_TRUE(Press(kA, 200).empty());
    EXPECT_EQ(last.verdict, KeyVerdict::PassOn);
    // False because the limit had already stopped the recording.
    EXPECT_FALSE(recorder.Stop());
}

TEST_F(MacroRecorderTest, StartBeginsAFreshCopy)
{
    Press(kA, 0);
    ASSERT_TRUE(recorder.Stop());
    recorder.Start("Other", true, "7");
    EXPECT_EQ(recorder.Copy().name, "Other");
    EXPECT_TRUE(recorder.Copy().recordDelay);
    EXPECT_EQ(recorder.Copy().loopText, "7");
    EXPECT_TRUE(recorder.Copy().items.empty());
    EXPECT_EQ(recorder.FirstEventState(), 0);
    // The last event of the previous recording was also a press of A, so this would be dropped as
    // a repeat if Start did not reset that memory.
    EXPECT_EQ(Press(kA, 10), Items{"A   Dn"});
}

}  // namespace
}  // namespace brevak
