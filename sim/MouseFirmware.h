// Firmware model of a mouse variant: what its command collection does with each report.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace brevak {

// Everything the host can write or read back, as the mouse keeps it.
struct MouseMemory {
    std::array<uint8_t, 4> pollingGroup{2, 0, 0x10, 0x20};  // rate code, then 3 further bytes
    std::array<uint8_t, 2> sensitivity{100, 100};           // command values (step x 20)
    std::array<uint8_t, 7> stageCodes{};                    // as sent: DPI code - 1
    uint8_t stageEnableMask = 0x7F;
    uint8_t currentStage = 0;
    std::array<uint8_t, 64> stageColors{};
    std::array<uint8_t, 64> buttonBlock{};
    std::array<std::array<uint8_t, 192>, 12> macroWrites{};
    std::array<uint8_t, 64> lightingBlock{};
    std::array<uint8_t, 6> lightingEffect{};  // b1..b6 of the last lighting command
    int rejectedPackets = 0;                  // bad checksum or unknown command
    int acceptedPackets = 0;
};

// A command collection's behaviour, without transport: feature reports in, answers and input
// reports out. Not thread-safe; the backend serialises calls.
class MouseFirmware {
public:
    // A 9-byte feature report from the host (id first). Returns false when rejected.
    bool SetFeature(const uint8_t* report, std::size_t length);
    // The answer to a get-feature: 9 bytes, id first.
    std::array<uint8_t, 9> Answer() const { return answer_; }
    // A 65-byte output report (id first): a block that a block command announced.
    bool Output(const uint8_t* report, std::size_t length);
    // Input reports (65 bytes, id first) the firmware wants to send: block-read answers.
    std::deque<std::vector<uint8_t>>& PendingInput() { return pendingInput_; }

    MouseMemory& Memory() { return memory_; }
    const MouseMemory& Memory() const { return memory_; }
    // Answers carry a wrong checksum (failure injection).
    void SetCorruptAnswers(bool on) { corruptAnswers_ = on; }

private:
    void SetAnswer(const std::array<uint8_t, 8>& packet);

    MouseMemory memory_;
    std::array<uint8_t, 9> answer_{};
    std::deque<std::vector<uint8_t>> pendingInput_;
    uint8_t blockCommand_ = 0;
    uint8_t blockSlot_ = 0;
    int blocksExpected_ = 0;
    int blocksTaken_ = 0;
    bool corruptAnswers_ = false;
};

// The pad's colours and lighting as the host wrote them.
struct PadMemory {
    std::array<uint8_t, 18> colors{};
    std::array<uint8_t, 7> lighting{};  // report bytes 2..8 of the last 0x08
    int readBacks = 0;                  // get-feature requests
    int reports = 0;
};

}  // namespace brevak
