// The services the window tests build: the virtual devices with instant waits, a data folder
// in a temporary place, English, and a pointer backend that takes every setting.
#pragma once

#include <QDir>
#include <QString>
#include <memory>

#include "app/AppServices.h"
#include "device/PointerSettings.h"

namespace brevak::test {

class NoPointer final : public PointerSettingsBackend {
public:
    bool SetPointerPrecision(bool) override { return true; }
    bool SetPointerSpeed(int) override { return true; }
    bool SetWheelScrollLines(int) override { return true; }
    bool SetDoubleClickTime(int) override { return true; }
    std::string Name() const override { return "none"; }
};

// The data folder is "data/" below `folder`; the pointer backend is a NoPointer.
inline AppServicesConfig VirtualServicesConfig(const QString& folder, bool m10800, bool m3360,
                                               bool pad)
{
    AppServicesConfig config;
    config.dataFolder = QDir(folder).filePath("data/").toStdString();
    config.locale = "en_US.UTF-8";
    config.simulate = true;
    config.sim10800 = m10800;
    config.sim3360 = m3360;
    config.simPad = pad;
    config.virtualTime = true;
    config.pointer = std::make_unique<NoPointer>();
    return config;
}

}  // namespace brevak::test
