// Brevak-10800dpi: the tray application that configures the mouse and its pad.
#include <QApplication>
#include <cstdio>

#include "access/AccessibleFactory.h"
#include "app/CMouseConfigurationApp.h"
#include "platform/HeapTrim.h"

int main(int argc, char** argv)
{
    // Options first: --help and --version must work without a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    brevak::StartupOptions options;
    QString error;
    if (!brevak::ParseStartupOptions(arguments, options, error)) {
        std::fprintf(stderr, "Brevak-10800dpi: %s\n(see --help)\n", qPrintable(error));
        return 2;
    }
    if (options.help) {
        std::fputs(qPrintable(brevak::StartupHelpText()), stdout);
        return 0;
    }
    if (options.version) {
        std::puts("Brevak-10800dpi 2.1");
        return 0;
    }

    // Pictures and window buffers freed while the window is hidden go back to the system.
    brevak::KeepLargeBlocksOffHeap();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brevak-10800dpi"));
    QApplication::setApplicationVersion(QStringLiteral("2.1"));
    QApplication::setDesktopFileName(QStringLiteral("brevak-10800dpi"));
    // The program lives in the tray: a hidden window is no reason to end.
    QApplication::setQuitOnLastWindowClosed(false);
    brevak::InstallAccessibleFactory();

    brevak::CMouseConfigurationApp program(options);
    switch (program.InitInstance(error)) {
        case brevak::CMouseConfigurationApp::Init::SecondInstance:
            return 0;  // silently, as the running copy is the one the user meant
        case brevak::CMouseConfigurationApp::Init::Failed:
            std::fprintf(stderr, "Brevak-10800dpi: %s\n", qPrintable(error));
            return 1;
        case brevak::CMouseConfigurationApp::Init::Run:
            break;
    }
    return program.Run();
}
