// Tarnis: brings the running Brevak-10800dpi to the front, or starts it. Always exits 0.
#include <QCoreApplication>

#include "launcher/CTarnisDlg.h"
#include "platform/qt/AppChannel.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    brevak::CTarnisDlg(QCoreApplication::applicationFilePath(), brevak::AppChannelPath()).Run();
    return 0;
}
