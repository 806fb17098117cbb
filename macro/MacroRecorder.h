// The keyboard recorder: turns key events into press, release and delay items while a
// recording runs, with the hooks' repeat filter and the 62-event limit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "macro/MacroFile.h"

namespace brevak {

// One key event as the keyboard capture delivers it.
struct KeyEvent {
    uint32_t virtualKey = 0;
    bool extended = false;
    bool released = false;
    int64_t timeMs = 0;  // any monotonic millisecond clock
};

enum class KeyVerdict {
    PassOn,   // not ours: no recording, or a key repeat, which other programs still see
    Swallow,  // taken by the recording
};

struct RecordStep {
    KeyVerdict verdict = KeyVerdict::PassOn;
    bool limitReached = false;       // the 63rd event: the recording has stopped
    std::vector<std::string> items;  // to append to the event list, in order
};

// One recording at a time. Each event carries its own key, so events that arrive in a burst
// are never recorded under one another's names.
class MacroRecorder {
public:
    static constexpr unsigned kMaxEvents = 62;

    // Begins a recording for `macroName`; the recording copy starts with the macro's name,
    // record-delay flag and loop-count text.
    void Start(const std::string& macroName, bool recordDelay, const std::string& loopText);
    // Ends the recording; false when none was running.
    bool Stop();
    bool Recording() const { return recording_; }

    // The hook and the handler in one: filters repeats (same key and flags as the event
    // before), counts events, and records the named ones. `recordDelay` is the option as it is
    // now, so switching it mid-recording affects only later events.
    RecordStep OnKey(const KeyEvent& event, bool recordDelay);

    // The recording copy: name, flag and loop text as at Start, and every recorded item.
    const Macro& Copy() const { return copy_; }
    // 0 = nothing recorded yet, 1 = at least one press, 2 = stopped.
    int FirstEventState() const { return firstEventState_; }
    unsigned EventCount() const { return eventCount_; }

private:
    bool recording_ = false;
    int firstEventState_ = 0;
    unsigned eventCount_ = 0;
    std::optional<std::pair<uint32_t, uint8_t>> lastKey_;  // virtual key and kept flags
    std::optional<int64_t> referenceMs_;
    Macro copy_;
};

}  // namespace brevak
