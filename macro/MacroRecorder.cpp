#include "macro/MacroRecorder.h"

#include "macro/KeyTables.h"
#include "macro/MacroItem.h"
#include "platform/Trace.h"

namespace brevak {
namespace {

constexpr uint8_t kFlagExtended = 0x01;
constexpr uint8_t kFlagReleased = 0x80;

}  // namespace

void MacroRecorder::Start(const std::string& macroName, bool recordDelay,
                          const std::string& loopText)
{
    copy_ = Macro{macroName, recordDelay, loopText, {}};
    eventCount_ = 0;
    firstEventState_ = 0;
    lastKey_.reset();
    referenceMs_.reset();
    recording_ = true;
}

bool MacroRecorder::Stop()
{
    eventCount_ = 0;
    if (!recording_)
        return false;
    recording_ = false;
    firstEventState_ = 2;
    return true;
}

RecordStep MacroRecorder::OnKey(const KeyEvent& event, bool recordDelay)
{
    RecordStep step;
    if (!recording_)
        return step;
    const uint8_t flags =
        (event.extended ? kFlagExtended : 0) | (event.released ? kFlagReleased : 0);
    // The keypad's Enter is renamed before the repeat test, so that its repeats are
    // recognised like those of every other key.
    const uint32_t vk = HookVirtualKey(event.virtualKey, event.extended);
    if (lastKey_ && lastKey_->first == vk && lastKey_->second == flags)
        return step;
    lastKey_ = {vk, flags};
    Trace("vk code=%x,key flag=%x", event.virtualKey, flags);
    const std::string_view name = GetKeyStr(vk);
    Trace("virtual-key code :%x;GetKeyStr(%x)=%.*s", vk, vk, static_cast<int>(name.size()),
          name.data());
    step.verdict = KeyVerdict::Swallow;
    if (++eventCount_ > kMaxEvents) {
        Stop();
        step.limitReached = true;
        return step;
    }
    if (name.empty())
        return step;

    const bool first = !event.released && firstEventState_ == 0;
    // A release of a key held down when recording began has no earlier event to measure from.
    if (!first && recordDelay && referenceMs_)
        step.items.push_back(DelayItem(event.timeMs - *referenceMs_));
    step.items.push_back(event.released ? ReleaseItem(name) : PressItem(name));
    if (first)
        firstEventState_ = 1;
    referenceMs_ = event.timeMs;
    copy_.items.insert(copy_.items.end(), step.items.begin(), step.items.end());
    return step;
}

}  // namespace brevak
