// The main() of every benchmark program: the skin set the build made, found without help and
// required, an application object that ends with main() rather than in the exit handlers, and
// the registered benchmarks.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <cstdio>
#include <memory>

namespace brevak::bench {

// The skin folder to measure with: BREVAK_SKIN_DIR when set, else the set the build put beside
// the programs (BREVAK_BUILT_SKIN_DIR, from the build files). Empty,
// with the reason in why, when the folder holds no main window picture: figures taken without
// the pictures say nothing about the program.
inline QString FindSkinSet(QString& why)
{
    const bool fromEnv = qEnvironmentVariableIsSet("BREVAK_SKIN_DIR");
    const QString dir = fromEnv ? qEnvironmentVariable("BREVAK_SKIN_DIR")
                                : QString::fromUtf8(BREVAK_BUILT_SKIN_DIR);
    if (!dir.isEmpty() && QFileInfo(QDir(dir).filePath(QStringLiteral("main.png"))).isFile())
        return QDir(dir).absolutePath();
    why = QStringLiteral("no skin images in \"%1\"%2; build the skin set first "
                         "(cmake --build build --target brevak_skins)")
              .arg(dir, fromEnv ? QStringLiteral(" (BREVAK_SKIN_DIR)") : QString());
    return {};
}

enum class Needs { Nothing, Widgets };

// Checks the skin set and makes it the one SkinImages finds, starts an offscreen application
// when the benchmarks draw, and runs them. 2 without the skin set.
inline int BenchMain(int argc, char** argv, Needs needs = Needs::Widgets)
{
    QString why;
    const QString skins = FindSkinSet(why);
    if (skins.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", argc > 0 ? argv[0] : "bench", qPrintable(why));
        return 2;
    }
    qputenv("BREVAK_SKIN_DIR", skins.toLocal8Bit());
    std::unique_ptr<QApplication> app;
    if (needs == Needs::Widgets) {
        // Offscreen, no desktop settings touched.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("GSETTINGS_BACKEND", "memory");
        app = std::make_unique<QApplication>(argc, argv);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace brevak::bench
