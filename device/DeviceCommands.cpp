/*
 * Encodes settings into the byte sequences sent to the mouse and the pad, without doing any I/O.
 * Mouse commands are eight-byte packets that start zeroed, get their code and parameters, and are
 * sealed by SetChecksum as the last step, since a later change would invalidate byte 7. Larger
 * data goes into zero-padded blocks, which BlockPacket announces. Pad parameters are built
 * separately and carry no checksum.
 */
#include "device/DeviceCommands.h"

#include <algorithm>

namespace brevak {
namespace {

const uint8_t* DpiRow(const SettingsRecord& r, bool use10800Codes)
{
    return use10800Codes ? r.dpiStandard : r.dpiFine;
}

// Stage codes go out 0-based; a stored 0 wraps to 0xFF as the device has always received it.
uint8_t WireCode(uint8_t code)
{
    return static_cast<uint8_t>(code - 1);
}

}  // namespace

uint8_t Checksum(const Packet& packet)
{
    // Byte 7 is left out of the sum, so a packet that already has a checksum can be recomputed or
    // tested. A query with code 0x81 and zero parameters gets 0xFF - 0x81 = 0x7E.
    unsigned sum = 0;
    for (int i = 0; i < 7; ++i) sum += packet[i];
    return static_cast<uint8_t>(0xFF - (sum & 0xFF));
}

void SetChecksum(Packet& packet)
{
    packet[7] = Checksum(packet);
}
bool ChecksumOk(const Packet& packet)
{
    return packet[7] == Checksum(packet);
}

std::size_t BlockCount(std::size_t length)
{
    // A length of 0 needs 0 blocks, 64 needs 1, 65 needs 2 and a macro write of 192 needs 3.
    return (length + kBlockSize - 1) / kBlockSize;
}

Packet QueryPacket(uint8_t code)
{
    Packet p{code};
    SetChecksum(p);
    return p;
}

Packet PollingRatePacket(const SettingsRecord& r, const std::array<uint8_t, 3>& groupRest)
{
    Packet p{kCmdSetPollingRate, r.reportInterval, groupRest[0], groupRest[1], groupRest[2]};
    SetChecksum(p);
    return p;
}

Packet SensitivityPacket(const SettingsRecord& r)
{
    // The product has to fit in one byte: 12 gives 240, the largest whole setting that passes the
    // cast unchanged.
    Packet p{kCmdSetSensitivity, static_cast<uint8_t>(r.sensitivityX * 20),
             static_cast<uint8_t>(r.sensitivityY * 20)};
    SetChecksum(p);
    return p;
}

Packet Stages5to7Packet(const SettingsRecord& r, bool use10800Codes)
{
    const uint8_t* row = DpiRow(r, use10800Codes);
    Packet p{kCmdSetStages5to7, WireCode(row[4]), WireCode(row[5]), WireCode(row[6])};
    SetChecksum(p);
    return p;
}

Packet Stages1to4Packet(const SettingsRecord& r, bool use10800Codes, uint8_t currentStage)
{
    const uint8_t* row = DpiRow(r, use10800Codes);
    // Bit 7 is set in every mask and bits 0..6 stand for the stages; with only the first and third
    // enabled the mask is 0x85.
    uint8_t mask = 0x80;
    for (std::size_t k = 0; k < kStageCount; ++k)
        if (r.dpiEnabled[k] != 0)
            mask |= static_cast<uint8_t>(1u << k);
    Packet p{kCmdSetStages1to4, currentStage,    mask, WireCode(row[0]), WireCode(row[1]),
             WireCode(row[2]),  WireCode(row[3])};
    SetChecksum(p);
    return p;
}

Packet LightingPacket(const SettingsRecord& r)
{
    Packet p{kCmdSetLighting};
    const uint8_t* param = r.lightParam;
    switch (r.lightEffect) {
        case 1:
            // A parameter of 1 leaves everything after the code zero, the same packet as an
            // unlisted effect; 4 would put 32 in byte 3.
            if (param[0] != 1)
                p[3] = static_cast<uint8_t>(param[0] * 8);
            break;
        case 2:
            p[1] = 0x01;
            p[2] = r.lightColorIndex == 5 ? 0x07 : 0x00;
            p[3] = 0x32;
            // The stored value is inverted on the wire: 3 is sent as 9.
            p[4] = static_cast<uint8_t>(12 - param[1]);
            break;
        case 3:
        case 4:
        case 9: {
            // Effects 3, 4 and 9 read parameters 2, 3 and 8 and send 2, 3 and 4 in byte 1.
            const int slot = r.lightEffect == 9 ? 8 : r.lightEffect - 1;
            p[1] = r.lightEffect == 9 ? 0x04 : static_cast<uint8_t>(r.lightEffect - 1);
            p[2] = 0x07;
            p[3] = 0x32;
            p[4] = static_cast<uint8_t>(12 - param[slot]);
            break;
        }
        default:
            break;
    }
    SetChecksum(p);
    return p;
}

Packet BlockPacket(uint8_t code, uint8_t blocks, uint8_t slot)
{
    // Slot comes before the block count on the wire, the reverse of the argument order; three
    // blocks for macro slot 5 start 05 00 05 03.
    Packet p{code, 0, slot, blocks};
    SetChecksum(p);
    return p;
}

std::array<uint8_t, kBlockSize> StageColorBlock(const SettingsRecord& r)
{
    std::array<uint8_t, kBlockSize> block{};
    // The seven RGB triples are copied as one run of 21 bytes; the other 43 stay zero.
    std::copy_n(&r.dpiColor[0][0], 3 * kStageCount, block.begin());
    return block;
}

std::array<uint8_t, kMacroWriteSize> MacroWrite(const DeviceImage& image, std::size_t slot)
{
    std::array<uint8_t, kMacroWriteSize> data{};
    const std::size_t start = kImageMacroArea + kMacroSlotSize * slot;
    // Testing the start first keeps the unsigned subtraction from wrapping when the slot lies past
    // the image.
    if (start < image.size())
        std::copy_n(image.begin() + start, std::min(kMacroWriteSize, image.size() - start),
                    data.begin());
    return data;
}

std::array<uint8_t, 3> SelectedLightColor(const SettingsRecord& r)
{
    // The offset is taken from the whole record because the index may run past the colour array;
    // index 2 reads bytes 94..96.
    const uint8_t* c = r.Bytes() + offsetof(SettingsRecord, lightColor) + 3 * r.lightColorIndex;
    return {c[0], c[1], c[2]};
}

PadParams PadColorParams(const SettingsRecord& r, int pair)
{
    PadParams p{};
    // Each pair is two neighbouring colours, so pair 1 copies colours 2 and 3; the seventh
    // parameter stays zero.
    const uint8_t* c = &r.padColor[2 * pair][0];
    std::copy_n(c, 6, p.begin());
    return p;
}

PadParams PadLightingParams(const SettingsRecord& r)
{
    // Element n is report byte n + 2, so the colour copied to p[4] lands in report bytes 6..8.
    PadParams p{};  // report bytes 2..8
    const uint8_t c = r.padColorIndex;
    const uint8_t* color = r.Bytes() + offsetof(SettingsRecord, padColor) + 3 * c;
    const uint8_t* param = r.padParam;
    auto putColor = [&] { std::copy_n(color, 3, p.begin() + 4); };
    switch (r.padEffect) {
        case 1:
            if (param[0] != 1) {
                p[1] = static_cast<uint8_t>(param[0] * 8);
                p[3] = static_cast<uint8_t>((c + 1) * 16);
                putColor();
            }
            break;
        case 2:
            p[0] = 0x01;
            p[1] = 0x32;
            p[2] = param[1];
            // Index 2 gives 0x30, while index 5 gives 0x70 instead of the 0x60 the formula would
            // yield.
            p[3] = c == 5 ? 0x70 : static_cast<uint8_t>((c + 1) * 16);
            putColor();
            break;
        case 3:
            p[0] = 0x02;
            p[1] = 0x32;
            p[2] = param[2];
            break;
        case 9:
            p[0] = 0x03;
            p[1] = 0x32;
            p[2] = param[8];
            break;
        default:
            break;
    }
    return p;
}

}  // namespace brevak
