/*
 * Splits the "word: state" text of the running program into its two parts, asking the program over
 * the bus when the caller brings no text, and otherwise names the backend this session's desktop
 * would get.
 */
#include "cli/FocusBackendWords.h"

#include "platform/focus/FocusBackends.h"
#include "platform/qt/ManagerBus.h"

namespace brevak::cli {

std::pair<QString, QString> FocusBackendWords(QString reported)
{
    if (reported.isEmpty()) {
        if (ManagerClient program; program.Available())
            reported = program.Property(QStringLiteral("FocusBackend")).toString();
    }
    const qsizetype colon = reported.indexOf(QLatin1Char(':'));
    // "x11: active" gives "x11" and "active"; text without a colon, or starting with one, falls
    // through to the detected backend.
    if (colon > 0)
        return {reported.left(colon), reported.mid(colon + 1).trimmed()};
    return {QLatin1String(FocusBackendName(ChooseFocusBackend(FocusDesktop::Detect()))),
            QStringLiteral("the main program is not running; it takes this backend when it "
                           "starts in this session")};
}

}  // namespace brevak::cli
