// A main window over virtual devices in a temporary data folder, for the benchmarks.
#pragma once

#include <QTemporaryDir>
#include <memory>

#include "app/AppServices.h"
#include "app/CMouseConfigurationDlg.h"
#include "skin/SkinImages.h"

namespace brevak::bench {

class NoPointer final : public PointerSettingsBackend {
public:
    bool SetPointerPrecision(bool) override { return true; }
    bool SetPointerSpeed(int) override { return true; }
    bool SetWheelScrollLines(int) override { return true; }
    bool SetDoubleClickTime(int) override { return true; }
    std::string Name() const override { return "none"; }
};

struct BenchWindow {
    QTemporaryDir dir;
    std::unique_ptr<AppServices> services;
    std::unique_ptr<SkinImages> skins;
    std::unique_ptr<CMouseConfigurationDlg> window;

    // realWaits: the protocol's waits take real time (as on real hardware). Needs the
    // application that BenchMain starts.
    explicit BenchWindow(bool realWaits)
    {
        AppServicesConfig c;
        c.dataFolder = dir.filePath("data/").toStdString();
        c.locale = "en_US.UTF-8";
        c.simulate = true;
        c.sim10800 = true;
        c.simPad = true;
        c.virtualTime = !realWaits;
        c.pointer = std::make_unique<NoPointer>();
        services = std::make_unique<AppServices>(std::move(c));
        (void)services->Provision();
        skins = std::make_unique<SkinImages>();
        WindowHooks hooks;
        hooks.showSplash = false;
        hooks.trayAvailable = false;
        window = std::make_unique<CMouseConfigurationDlg>(*services, *skins, hooks);
    }
};

}  // namespace brevak::bench
