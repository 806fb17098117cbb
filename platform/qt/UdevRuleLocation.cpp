/*
 * Picks the udev rule file that fits a program's folder and builds the shell command that installs
 * it. The overload without a path chains the two, starting from the running program's folder.
 */
#include "platform/qt/UdevRuleLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace brevak {
namespace {

bool SameFolder(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist; without the first test two
    // missing folders would count as the same.
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

}  // namespace

QString ShippedUdevRulePath(const QString& programDir)
{
    const QString beside =
        QDir::cleanPath(programDir + QStringLiteral("/" BREVAK_UDEV_RULE_FROM_BIN));
    if (QFileInfo::exists(beside))
        return beside;
    const QString installed = QStringLiteral(BREVAK_UDEV_RULE_INSTALLED);
    if (QFileInfo::exists(installed))
        return installed;
    if (SameFolder(programDir, QStringLiteral(BREVAK_BUILD_BIN_DIR)))
        return QStringLiteral(BREVAK_UDEV_RULE_SOURCE);
    // Returned without being there, so the command still names a definite path.
    return installed;
}

QString UdevRuleCommand(const QString& rulePath)
{
    // A path with a space or a quote still reaches install as one word.
    const QString word =
        rulePath.contains(QRegularExpression(QStringLiteral("[^A-Za-z0-9_./@+-]")))
            ? '\'' + QString(rulePath).replace('\'', QLatin1String("'\\''")) + '\''
            : rulePath;
    // The && order matters: udev must reload the copied rule before the trigger replays device
    // events through it.
    return QStringLiteral("sudo install -m 644 %1 /etc/udev/rules.d/ && "
                          "sudo udevadm control --reload-rules && "
                          "sudo udevadm trigger --subsystem-match=hidraw")
        .arg(word);
}

QString UdevRuleCommand()
{
    return UdevRuleCommand(ShippedUdevRulePath(QCoreApplication::applicationDirPath()));
}

}  // namespace brevak
