/*
 * Checks the two halves of applying pointer settings: turning record codes into desktop values,
 * and handing those values to a backend. The mapping test compares plain values and needs no
 * backend. The call test uses a backend that logs its calls and can refuse them, with a trace sink
 * collecting the failure messages.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/PointerSettings.h"
#include "platform/Trace.h"

namespace brevak {
namespace {

SettingsRecord Record(uint8_t precision, uint8_t oneScreen, uint8_t speed, uint8_t lines,
                      uint8_t doubleClick)
{
    // Value-initialised, so fields that are not set below are zero.
    SettingsRecord record{};
    record.pointerPrecision = precision;
    record.scrollOneScreen = oneScreen;
    record.pointerSpeed = speed;
    record.wheelLines = lines;
    record.doubleClickSpeed = doubleClick;
    return record;
}

TEST(PointerSettingsTest, MapsRecordCodesToDesktopValues)
{
    struct Case {
        const char* name;
        SettingsRecord record;
        PointerSettingsValues expected;
    };
    const int page = PointerSettingsBackend::kScrollOneScreen;
    // Precision is on for code 1 but off for 0, 2 and 0xFF. Out-of-range codes are clamped before
    // mapping: double-click code 255 acts as 11 and gives 200 ms, and 0 acts as 1 and gives 900
    // ms.
    const Case cases[] = {
        {"factory values", Record(0xFF, 0, 6, 3, 6), {false, 10, 3, 550}},
        {"slowest, precision on", Record(1, 0, 1, 1, 11), {true, 1, 1, 200}},
        {"speed code 2", Record(0, 0, 2, 100, 1), {false, 2, 100, 900}},
        {"fastest", Record(2, 0, 11, 50, 6), {false, 20, 50, 550}},
        {"one screen wins over lines", Record(0, 1, 6, 7, 6), {false, 10, page, 550}},
        {"any non-zero means one screen", Record(0, 2, 6, 7, 6), {false, 10, page, 550}},
        // A damaged record never gives the desktop a negative speed or time.
        {"codes below range", Record(0, 0, 0, 0, 0), {false, 1, 1, 900}},
        {"codes above range", Record(0, 0, 200, 255, 255), {false, 20, 100, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PointerSettingsValues got = MapPointerSettings(c.record);
        EXPECT_EQ(got.enhancePrecision, c.expected.enhancePrecision);
        EXPECT_EQ(got.speed, c.expected.speed);
        EXPECT_EQ(got.wheelLines, c.expected.wheelLines);
        EXPECT_EQ(got.doubleClickMs, c.expected.doubleClickMs);
    }
}

// Records each call; `failing` makes every call refuse.
class RecordingBackend : public PointerSettingsBackend {
public:
    explicit RecordingBackend(bool failing) : failing_(failing) {}
    // The bool becomes an int on its way into Log, so true is recorded as "precision 1".
    bool SetPointerPrecision(bool enhance) override { return Log("precision", enhance); }
    bool SetPointerSpeed(int speed) override { return Log("speed", speed); }
    bool SetWheelScrollLines(int lines) override { return Log("wheel", lines); }
    bool SetDoubleClickTime(int ms) override { return Log("double-click", ms); }
    std::string Name() const override { return "recording"; }

    std::vector<std::string> calls;

private:
    // The call is logged before the result is decided, so refused calls show up in the list too.
    bool Log(const char* what, int value)
    {
        calls.push_back(std::string(what) + " " + std::to_string(value));
        return !failing_;
    }
    bool failing_;
};

TEST(PointerSettingsTest, MakesAllFourCallsInOrderAndTracesEachFailure)
{
    // Both passes expect the same four calls, which shows that a refused call does not stop the
    // ones after it.
    for (const bool failing : {false, true}) {
        SCOPED_TRACE(failing ? "every call fails" : "every call succeeds");
        std::vector<std::string> traces;
        SetThreadTraceSink([&](const std::string& line) { traces.push_back(line); });
        RecordingBackend backend(failing);
        ApplyPointerSettings(Record(1, 1, 6, 3, 6), backend);
        // The sink holds a reference to `traces`, so it is removed before that vector goes out of
        // scope.
        SetThreadTraceSink(nullptr);

        // Speed code 6 arrives as 10, and the one-screen flag replaces the 3 lines with
        // kScrollOneScreen, which is -1.
        EXPECT_EQ(backend.calls, (std::vector<std::string>{"precision 1", "speed 10", "wheel -1",
                                                           "double-click 550"}));
        const std::vector<std::string> expected =
            failing ? std::vector<std::string>{"SETMOUSE failed.", "SETMOUSESPEED failed.",
                                               "SETWHEELSCROLLLINES failed.",
                                               "SPI_SETDOUBLECLICKTIME failed."}
                    : std::vector<std::string>{};
        EXPECT_EQ(traces, expected);
    }
}

}  // namespace
}  // namespace brevak
