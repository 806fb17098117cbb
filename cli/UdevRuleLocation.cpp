/*
 * Builds the shell command that installs the udev rule, with the rule file's real place filled in.
 * The path comes from disk checks that start at the running program's folder, is quoted if the
 * shell needs it, and then replaces the source-tree path in the shared command text.
 */
#include "cli/UdevRuleLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <string_view>

#include "device/DeviceIds.h"

namespace brevak::cli {
namespace {

// The rule's place in the shared command, which is written for the source tree.
constexpr std::string_view kRuleInSourceTree = "packaging/udev/70-brevak.rules";
// UdevRuleCommand replaces by text: without this path in the command it would change nothing, and
// the user would be given the source-tree path.
static_assert(std::string_view(kUdevRuleCommand).find(kRuleInSourceTree) != std::string_view::npos);

bool SameFolder(const QString& a, const QString& b)
{
    // An absent folder has an empty canonical path, so two absent folders do not count as the
    // same.
    const QString ca = QFileInfo(a).canonicalFilePath();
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
    // No file was found, but the caller still gets a path to show.
    return installed;
}

QString UdevRuleCommand()
{
    QString command = QString::fromLatin1(kUdevRuleCommand);
    const QString path = ShippedUdevRulePath(QCoreApplication::applicationDirPath());
    // A path with a space or a quote still reaches install as one word.
    const QString word = path.contains(QRegularExpression(QStringLiteral("[^A-Za-z0-9_./@+-]")))
                             ? '\'' + QString(path).replace('\'', QLatin1String("'\\''")) + '\''
                             : path;
    return command.replace(QLatin1String(kRuleInSourceTree.data(), kRuleInSourceTree.size()), word);
}

}  // namespace brevak::cli
