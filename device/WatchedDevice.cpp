/*
 * Wraps HID handles so that each transfer is passed on unchanged while its outcome is noted. The
 * upload's progress callback has to store the current step in the shared watch before the
 * transfers run, as a failure is recorded with whatever step is there.
 */
#include "device/WatchedDevice.h"

namespace brevak {

WatchedDevice::WatchedDevice(std::shared_ptr<HidDevice> inner, std::string name, UploadWatch& watch)
    : inner_(std::move(inner)), name_(std::move(name)), watch_(watch)
{
}

bool WatchedDevice::Note(bool ok)
{
    // Later failures do not replace the first one, even when they come from another device.
    if (!ok && !watch_.firstFailure)
        watch_.firstFailure = UploadFailure{name_, watch_.step};
    return ok;
}

bool WatchedDevice::SetFeatureReport(const uint8_t* data, std::size_t length)
{
    return Note(inner_->SetFeatureReport(data, length));
}

int WatchedDevice::GetFeatureReport(uint8_t* data, std::size_t length)
{
    const int n = inner_->GetFeatureReport(data, length);
    // A negative count is the failure; an answer of zero bytes passes.
    Note(n >= 0);
    return n;
}

bool WatchedDevice::WriteOutputReport(const uint8_t* data, std::size_t length)
{
    return Note(inner_->WriteOutputReport(data, length));
}

HidReadResult WatchedDevice::ReadInputReport(uint8_t* data, std::size_t length, int timeoutMs)
{
    const HidReadResult r = inner_->ReadInputReport(data, length, timeoutMs);
    Note(r.status == HidReadStatus::Ok);
    return r;
}

UploadTargets WatchTargets(const UploadTargets& targets, UploadWatch& watch)
{
    const auto wrap = [&watch](const std::shared_ptr<HidDevice>& d, const char* name) {
        return d ? std::make_shared<WatchedDevice>(d, name, watch) : std::shared_ptr<HidDevice>();
    };
    // Copying first keeps the connection values and report lengths, so planning against a device
    // memory works as with the unwrapped targets.
    UploadTargets out = targets;
    out.command10800 = wrap(targets.command10800, "10800");
    out.command3360 = wrap(targets.command3360, "3360");
    out.pad = wrap(targets.pad, "pad");
    return out;
}

}  // namespace brevak
