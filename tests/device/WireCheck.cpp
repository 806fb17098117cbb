/*
 * Walks a parsed wire log from front to back and collects a text line for each departure from the
 * protocol. Check builds a Checker and runs it: a first pass compares the time gaps, then a second
 * pass moves the cursor i_ through the entries and hands each upload to the mouse or the pad
 * sequence. Those sequences build the expected bytes from the settings record and consume entries
 * in a fixed order through Take, directly or by way of helpers. A mismatch is recorded and the
 * walk goes on, so one run can report several faults.
 */
#include "WireCheck.h"

#include <cstdio>
#include <sstream>

namespace brevak::test::wire {

namespace {

// Record offsets, from the record's documented layout.
constexpr int kReportInterval = 5;
constexpr int kDpiStandard = 7;
constexpr int kDpiFine = 15;
constexpr int kDpiEnabled = 23;
constexpr int kDpiColor = 39;
constexpr int kLightEffect = 63;
constexpr int kLightParam = 64;
constexpr int kLightColor = 88;
constexpr int kLightColorIndex = 112;
constexpr int kPadEffect = 113;
constexpr int kPadParam = 114;
constexpr int kPadColor = 136;
constexpr int kPadColorIndex = 160;
constexpr int kSensitivityX = 169;
constexpr int kSensitivityY = 170;
constexpr int kMacroArea = 323;
constexpr int kMacroSlotSize = 130;
constexpr int kMacroSlots = 12;

// Waits after each kind of transfer, in milliseconds.
constexpr int64_t kAfterFeature = 50;
constexpr int64_t kAfterBlock = 100;
constexpr int64_t kExtraAfterSensitivity = 50;

constexpr int kFeatureLength = 9;
constexpr int kBlockLength = 65;

std::string Hex(const std::vector<uint8_t>& bytes)
{
    std::string s;
    char b[3];
    for (uint8_t v : bytes) {
        std::snprintf(b, sizeof b, "%02x", v);
        s += b;
    }
    return s;
}

// Keeps a reference to the log and a pointer to the record, so both must outlive the object. The
// log is not changed during a run, which keeps the Entry pointers from Take valid throughout.
class Checker {
public:
    Checker(const std::vector<Entry>& log, const Expectation& e) : log_(log), rec_(e.record), e_(e)
    {
    }

    std::vector<std::string> Run()
    {
        CheckWaits();
        // The loop ends because each turn uses up at least one entry: Take steps past an entry
        // even when it does not match, and Mouse steps past an unknown device itself.
        while (i_ < log_.size()) {
            const Entry& first = log_[i_];
            if (first.dev == "pad")
                Pad();
            else
                Mouse(first.dev);
        }
        return std::move(errors_);
    }

private:
    // The message describes the entry under i_, counted from 1. Callers that find a fault after
    // Take has advanced put i_ back first, then step forward again. At the end of the log only the
    // number is given.
    void Fail(const std::string& what)
    {
        std::ostringstream s;
        s << "entry " << i_ + 1;
        if (i_ < log_.size())
            s << " (t=" << log_[i_].t << " " << log_[i_].dev << " " << log_[i_].op << ")";
        s << ": " << what;
        errors_.push_back(s.str());
    }

    // The wait after an entry, as the protocol fixes it.
    static int64_t WaitAfter(const Entry& e)
    {
        if (e.op == "output" || e.op == "input")
            return kAfterBlock;
        // 0x0B on a mouse is the sensitivity command and needs 50 + 50 = 100 ms. The pad is
        // excluded because it uses 0x0B for its third colour report (0x09 + 2), which takes the
        // plain 50 ms.
        if (e.op == "set_feature" && e.dev != "pad" && e.data.size() > 1 && e.data[1] == 0x0B)
            return kAfterFeature + kExtraAfterSensitivity;
        return kAfterFeature;
    }

    void CheckWaits()
    {
        // Writing the bound as k + 1 < size keeps an empty log from underflowing. The gap must
        // match exactly, and the fault names the later entry: k = 0 reports entry 2.
        for (std::size_t k = 0; k + 1 < log_.size(); ++k) {
            const int64_t gap = log_[k + 1].t - log_[k].t;
            if (gap != WaitAfter(log_[k]))
                errors_.push_back("entry " + std::to_string(k + 2) + ": " + std::to_string(gap) +
                                  " ms after the previous entry, expected " +
                                  std::to_string(WaitAfter(log_[k])));
        }
    }

    // The next entry, which must be `op` on `dev`; null (and a fault) otherwise.
    const Entry* Take(const std::string& dev, const std::string& op, std::size_t length)
    {
        // At the end of the log i_ stays put, so each command still due adds its own fault.
        // Elsewhere a mismatch uses up one entry, so a single missing entry can cause a row of
        // follow-on faults.
        if (i_ >= log_.size()) {
            Fail("log ends where " + op + " was due");
            return nullptr;
        }
        const Entry& e = log_[i_];
        if (e.dev != dev || e.op != op) {
            Fail("expected " + op + " on " + dev);
            ++i_;
            return nullptr;
        }
        if (e.data.size() != length || e.data[0] != 0) {
            Fail("expected " + std::to_string(length) + " bytes with report id 0, got " +
                 Hex(e.data));
            ++i_;
            return nullptr;
        }
        ++i_;
        return &e;
    }

    // A mouse command with code `code` and the parameter bytes b1..b6 `params`.
    const Entry* Command(const std::string& dev, uint8_t code, const std::vector<uint8_t>& params)
    {
        // Remembered so that faults found after Take has advanced still name this entry. Null is
        // returned only for wrong framing or a wrong code; a bad checksum or parameter is reported
        // and the entry is still returned.
        const std::size_t at = i_;
        const Entry* e = Take(dev, "set_feature", kFeatureLength);
        if (!e)
            return nullptr;
        const std::vector<uint8_t>& d = e->data;
        if (d[1] != code) {
            i_ = at;
            Fail("expected command " + Hex({code}) + ", got " + Hex(d));
            ++i_;
            return nullptr;
        }
        unsigned sum = 0;
        for (int k = 1; k <= 7; ++k) sum += d[k];
        // Bytes 1 to 8 must add up to 0xFF modulo 256. A bare 0x81 command sums to 0x81, so its
        // checksum is 0xFF - 0x81 = 0x7E.
        if (d[8] != static_cast<uint8_t>(0xFF - (sum & 0xFF))) {
            i_ = at;
            Fail("bad checksum in " + Hex(d));
            ++i_;
        }
        // Parameters the caller leaves out must be zero on the wire. With {0, 1, 3} the first
        // three bytes are compared with those values and the last three with 0. Each wrong byte
        // gets its own fault.
        for (std::size_t k = 0; k < 6; ++k) {
            const uint8_t want = k < params.size() ? params[k] : 0;
            if (d[2 + k] != want) {
                i_ = at;
                Fail("command " + Hex({code}) + " byte " + std::to_string(k + 1) + " is " +
                     Hex({d[2 + k]}) + ", expected " + Hex({want}));
                ++i_;
            }
        }
        return e;
    }

    // The answer to a command: the device's packet, whose byte 0 echoes the code.
    const Entry* Answer(const std::string& dev, uint8_t code)
    {
        const Entry* a = Take(dev, "get_feature", kFeatureLength);
        if (a && a->data[1] != code)
            Fail("answer does not echo command " + Hex({code}));
        return a;
    }

    // A null `want` checks only the framing. Otherwise the bytes after the report id are compared
    // up to the length of `want`, and the first difference ends the comparison, so a shifted block
    // gives one fault instead of dozens.
    void Block(const std::string& dev, const std::string& op, const std::vector<uint8_t>* want,
               const std::string& what)
    {
        const Entry* b = Take(dev, op, kBlockLength);
        if (b && want) {
            for (std::size_t k = 0; k < want->size() && k < 64; ++k)
                if (b->data[1 + k] != (*want)[k]) {
                    --i_;
                    Fail(what + ": byte " + std::to_string(k) + " is " + Hex({b->data[1 + k]}) +
                         ", expected " + Hex({(*want)[k]}));
                    ++i_;
                    return;
                }
        }
    }

    // No bounds check: the record must cover every offset used. The highest one read is the end of
    // the macro area, 323 + 12 * 130 - 1 = 1882.
    uint8_t R(int offset) const { return rec_[offset]; }

    void Mouse(const std::string& dev)
    {
        if (dev != "10800" && dev != "3360") {
            Fail("unknown device " + dev);
            ++i_;
            return;
        }
        Command(dev, 0x81, {});
        const Entry* group = Answer(dev, 0x81);
        std::vector<uint8_t> rate = {R(kReportInterval)};
        // Bytes 3 to 5 of the answer must come back in the same positions of the 0x01 command.
        // Without an answer, zeros are expected in their place.
        for (int k = 3; k <= 5; ++k) rate.push_back(group ? group->data[k] : 0);
        Command(dev, 0x01, rate);
        // The products are cut to 8 bits: a setting of 5 is sent as 100.
        Command(dev, 0x0B,
                {static_cast<uint8_t>(R(kSensitivityX) * 20),
                 static_cast<uint8_t>(R(kSensitivityY) * 20)});
        Command(dev, 0x0A, {0, 0, 1});
        std::vector<uint8_t> colours(64, 0);
        // Seven stages of three colour bytes fill the first 21 bytes; the other 43 must be zero.
        for (int k = 0; k < 21; ++k) colours[k] = R(kDpiColor + k);
        Block(dev, "output", &colours, "stage colours");

        Command(dev, 0x87, {});
        const Entry* stage = Answer(dev, 0x87);
        const int codes = e_.standardScale ? kDpiStandard : kDpiFine;
        // The seven stage codes are split over two commands: the last three go out here and the
        // first four with 0x07 below. Each is sent as the record's value minus one, so 12 becomes
        // 0x0B.
        Command(dev, 0x08,
                {static_cast<uint8_t>(R(codes + 4) - 1), static_cast<uint8_t>(R(codes + 5) - 1),
                 static_cast<uint8_t>(R(codes + 6) - 1)});
        // Bit 7 is set whatever the record says, and bits 0 to 6 mark the enabled stages. All
        // seven enabled gives 0xFF; only the first gives 0x81.
        uint8_t enabled = 0x80;
        for (int k = 0; k < 7; ++k)
            if (R(kDpiEnabled + k) != 0)
                enabled |= static_cast<uint8_t>(1u << k);
        std::vector<uint8_t> stages = {stage ? stage->data[2] : uint8_t{0}, enabled};
        for (int k = 0; k < 4; ++k) stages.push_back(static_cast<uint8_t>(R(codes + k) - 1));
        Command(dev, 0x07, stages);

        Command(dev, 0x03, {0, 0, 1});
        Block(dev, "output", nullptr, "button block");

        for (int slot = 0; slot < kMacroSlots; ++slot) {
            Command(dev, 0x05, {0, static_cast<uint8_t>(slot), 3});
            for (int b = 0; b < 3; ++b) {
                std::vector<uint8_t> want(64, 0);
                for (int k = 0; k < 64; ++k) {
                    // A slot holds 130 bytes but is sent as three blocks of 64, so the last 62
                    // bytes come from the slot that follows. For slot 11 only two bytes of the
                    // third block lie inside the area (1430 + 128 = 1558 and 1559); the rest must
                    // be zero.
                    const int at = slot * kMacroSlotSize + b * 64 + k;
                    want[k] = at < kMacroSlots * kMacroSlotSize ? R(kMacroArea + at) : 0;
                }
                Block(dev, "output", &want, "macro slot " + std::to_string(slot));
            }
        }

        Command(dev, 0x8C, {0, 0, 1});
        Answer(dev, 0x8C);
        const Entry* lighting = Take(dev, "input", kBlockLength);
        Command(dev, 0x0C, {0, 0, 1});
        // Only the first 24 bytes are compared. The selected colour replaces the first three, and
        // the other 21 must be returned as they were just read from the device. Colour index 5 is
        // read from offset 88 + 15 = 103.
        std::vector<uint8_t> block(24, 0);
        const int colour = kLightColor + 3 * R(kLightColorIndex);
        for (int k = 0; k < 3; ++k) block[k] = R(colour + k);
        for (int k = 3; k < 24; ++k) block[k] = lighting ? lighting->data[1 + k] : 0;
        Block(dev, "output", &block, "lighting block");

        Command(dev, 0x06, LightingMode());
    }

    // Each effect n handled here reads its own parameter p[n - 1]. For effects other than 1 the
    // last byte is 12 minus that parameter, so 3 is sent as 9. An empty result means that all six
    // parameter bytes must be zero.
    std::vector<uint8_t> LightingMode() const
    {
        const uint8_t* p = rec_ + kLightParam;
        switch (R(kLightEffect)) {
            case 1:
                return p[0] == 1 ? std::vector<uint8_t>{}
                                 : std::vector<uint8_t>{0, 0, uint8_t(p[0] * 8)};
            case 2:
                return {0x01, uint8_t(R(kLightColorIndex) == 5 ? 0x07 : 0), 0x32,
                        uint8_t(12 - p[1])};
            case 3:
                return {0x02, 0x07, 0x32, uint8_t(12 - p[2])};
            case 4:
                return {0x03, 0x07, 0x32, uint8_t(12 - p[3])};
            case 9:
                return {0x04, 0x07, 0x32, uint8_t(12 - p[8])};
            default:
                return {};
        }
    }

    // A pad report: code then p2..p8, no checksum.
    void PadReport(uint8_t code, const std::vector<uint8_t>& params)
    {
        const std::size_t at = i_;
        const Entry* e = Take("pad", "set_feature", kFeatureLength);
        if (!e)
            return;
        // The report id and code take two bytes, leaving room for seven parameters; shorter lists
        // are padded with zeros to the nine bytes compared.
        std::vector<uint8_t> want = {0, code};
        want.insert(want.end(), params.begin(), params.end());
        want.resize(kFeatureLength, 0);
        if (e->data != want) {
            i_ = at;
            Fail("pad report " + Hex(e->data) + ", expected " + Hex(want));
            ++i_;
        }
    }

    void Pad()
    {
        // Six colours of three bytes go out two at a time under the codes 0x09, 0x0A and 0x0B.
        for (int k = 0; k < 3; ++k) {
            std::vector<uint8_t> colours(rec_ + kPadColor + 6 * k, rec_ + kPadColor + 6 * k + 6);
            PadReport(static_cast<uint8_t>(0x09 + k), colours);
        }
        const uint8_t* p = rec_ + kPadParam;
        const uint8_t c = R(kPadColorIndex);
        std::vector<uint8_t> colour(rec_ + kPadColor + 3 * c, rec_ + kPadColor + 3 * c + 3);
        std::vector<uint8_t> mode;
        switch (R(kPadEffect)) {
            case 1:
                if (p[0] != 1) {
                    // The colour index goes in the high half of the byte, counted from 1: index 2
                    // gives 0x30. In effect 2 below, index 5 gives 0x70 instead of 0x60.
                    mode = {0, uint8_t(p[0] * 8), 0, uint8_t((c + 1) * 16)};
                    mode.insert(mode.end(), colour.begin(), colour.end());
                }
                break;
            case 2:
                mode = {0x01, 0x32, p[1], uint8_t(c == 5 ? 0x70 : (c + 1) * 16)};
                mode.insert(mode.end(), colour.begin(), colour.end());
                break;
            case 3:
                mode = {0x02, 0x32, p[2]};
                break;
            case 9:
                mode = {0x03, 0x32, p[8]};
                break;
            default:
                break;
        }
        PadReport(0x08, mode);
        // The trailing read, whose answer the program ignores.
        Take("pad", "get_feature", kFeatureLength);
    }

    const std::vector<Entry>& log_;
    const uint8_t* rec_;
    Expectation e_;
    std::size_t i_ = 0;
    std::vector<std::string> errors_;
};

}  // namespace

std::vector<Entry> Parse(const std::string& text, std::vector<std::string>& errors)
{
    std::vector<Entry> out;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Blank lines are skipped but still counted, so the reported numbers match the text.
        if (line.empty())
            continue;
        Entry e;
        char dev[16] = {};
        char op[16] = {};
        char data[200] = {};
        long long t = 0;
        // The widths leave room for the terminating null in each buffer. A line with nothing after
        // data= converts only three fields and is rejected, as is an odd number of digits.
        // Rejected lines produce no entry, so Check numbers entries, not text lines.
        if (std::sscanf(line.c_str(), "t=%lld dev=%15s op=%15s data=%199s", &t, dev, op, data) !=
                4 ||
            std::string(data).size() % 2 != 0) {
            errors.push_back("line " + std::to_string(number) + " is not a wire log entry");
            continue;
        }
        e.t = t;
        e.dev = dev;
        e.op = op;
        const std::string hex = data;
        for (std::size_t k = 0; k < hex.size(); k += 2)
            e.data.push_back(static_cast<uint8_t>(std::stoul(hex.substr(k, 2), nullptr, 16)));
        out.push_back(std::move(e));
    }
    return out;
}

std::vector<std::string> Check(const std::vector<Entry>& log, const Expectation& expected)
{
    return Checker(log, expected).Run();
}

}  // namespace brevak::test::wire
