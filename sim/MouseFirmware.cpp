/*
 * Models how a mouse reacts to host reports. A feature report with a good checksum changes the
 * memory, announces a block transfer or prepares a read, and if accepted it also replaces the
 * stored answer. Output reports then fill the announced blocks in order, so a block command has to
 * come before its blocks. Block reads go out through the pending input queue instead of the
 * answer.
 */
#include "sim/MouseFirmware.h"

#include <algorithm>

namespace brevak {
namespace {

using Packet = std::array<uint8_t, 8>;

// Inverts the low byte of the sum of the first seven bytes: 0x81 followed by zeros gives 0xFF -
// 0x81 = 0x7E. The eighth byte is not read, so a packet whose checksum is not filled in yet can be
// passed.
uint8_t Sum7(const Packet& p)
{
    unsigned sum = 0;
    for (int i = 0; i < 7; ++i) sum += p[i];
    return static_cast<uint8_t>(0xFF - (sum & 0xFF));
}

}  // namespace

void MouseFirmware::SetAnswer(const Packet& packet)
{
    answer_[0] = 0x00;
    std::copy(packet.begin(), packet.end(), answer_.begin() + 1);
    answer_[8] = Sum7(packet);
    // XOR with a nonzero value changes the byte whatever it was, so the checksum is sure to be
    // wrong.
    if (corruptAnswers_)
        answer_[8] ^= 0x5A;
}

bool MouseFirmware::SetFeature(const uint8_t* report, std::size_t length)
{
    Packet p{};
    if (length < 9 || report[0] != 0x00) {
        ++memory_.rejectedPackets;
        return false;
    }
    std::copy(report + 1, report + 9, p.begin());
    // This return comes before the reset below, so a report with a bad checksum leaves a running
    // transfer waiting, while an unknown command with a good one ends it.
    if (Sum7(p) != p[7]) {
        ++memory_.rejectedPackets;
        return false;
    }
    // A new command ends any block transfer that was still waiting for its blocks.
    blocksExpected_ = 0;
    blocksTaken_ = 0;
    // Write commands are answered with their own packet; only the 0x81 and 0x87 reads replace it.
    // A rejected command keeps the previous answer.
    Packet answer = p;
    switch (p[0]) {
        case 0x01:
            memory_.pollingGroup = {p[1], p[2], p[3], p[4]};
            break;
        case 0x0B:
            memory_.sensitivity = {p[1], p[2]};
            break;
        case 0x08:
            // The seven stage codes arrive in two commands: 0x07 brings entries 0 to 3 and this
            // one entries 4 to 6.
            std::copy(p.begin() + 1, p.begin() + 4, memory_.stageCodes.begin() + 4);
            break;
        case 0x07:
            memory_.currentStage = p[1];
            memory_.stageEnableMask = p[2] & 0x7F;
            std::copy(p.begin() + 3, p.begin() + 7, memory_.stageCodes.begin());
            break;
        case 0x06:
            std::copy(p.begin() + 1, p.begin() + 7, memory_.lightingEffect.begin());
            break;
        case 0x0A:
        case 0x03:
        case 0x0C:
            if (p[3] != 1) {
                ++memory_.rejectedPackets;
                return false;
            }
            blockCommand_ = p[0];
            blocksExpected_ = 1;
            break;
        case 0x05:
            // Output indexes macroWrites with this slot unchecked, so it must be below 12 here.
            // Three blocks of 64 bytes fill the 192 of one slot.
            if (p[2] >= memory_.macroWrites.size() || p[3] != 3) {
                ++memory_.rejectedPackets;
                return false;
            }
            blockCommand_ = p[0];
            blockSlot_ = p[2];
            blocksExpected_ = 3;
            break;
        case 0x81:
            answer = {0x81,
                      memory_.pollingGroup[0],
                      memory_.pollingGroup[1],
                      memory_.pollingGroup[2],
                      memory_.pollingGroup[3],
                      0,
                      0,
                      0};
            break;
        case 0x87:
            answer = {0x87, memory_.currentStage, 0, 0, 0, 0, 0, 0};
            break;
        case 0x8C: {
            if (p[3] != 1) {
                ++memory_.rejectedPackets;
                return false;
            }
            std::vector<uint8_t> block(65, 0);
            std::copy(memory_.lightingBlock.begin(), memory_.lightingBlock.end(),
                      block.begin() + 1);
            pendingInput_.push_back(std::move(block));
            break;
        }
        default:
            ++memory_.rejectedPackets;
            return false;
    }
    SetAnswer(answer);
    ++memory_.acceptedPackets;
    return true;
}

bool MouseFirmware::Output(const uint8_t* report, std::size_t length)
{
    // With nothing announced both counters are 0, and 0 >= 0 rejects the block.
    if (blocksTaken_ >= blocksExpected_ || length < 65 || report[0] != 0x00) {
        ++memory_.rejectedPackets;
        return false;
    }
    const uint8_t* block = report + 1;
    switch (blockCommand_) {
        case 0x0A:
            std::copy(block, block + 64, memory_.stageColors.begin());
            break;
        case 0x03:
            std::copy(block, block + 64, memory_.buttonBlock.begin());
            break;
        case 0x0C:
            std::copy(block, block + 64, memory_.lightingBlock.begin());
            break;
        case 0x05:
            // Block 0 goes to offset 0, block 1 to 64 and block 2 to 128.
            std::copy(block, block + 64,
                      memory_.macroWrites[blockSlot_].begin() + 64 * blocksTaken_);
            break;
    }
    if (++blocksTaken_ == blocksExpected_) {
        blocksExpected_ = 0;
        blocksTaken_ = 0;
    }
    ++memory_.acceptedPackets;
    return true;
}

}  // namespace brevak
