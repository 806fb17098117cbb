/*
 * Reduces the spellings of a skin name to one component list, whose joined, lower-cased form
 * serves as a common key.
 */
#include "skin/SkinName.h"

namespace brevak {

QStringList SplitSkinName(QStringView name)
{
    QString text = name.toString();
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QStringList parts;
    for (const QString& part : text.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".")) {
            continue;
        }
        // Names are program constants, but nothing below may reach outside the skin folder.
        if (part == QLatin1String("..")) {
            // Even "a/../b.png" is refused whole, not resolved to "b.png".
            return {};
        }
        parts.append(part);
    }
    // One only: "Skins/skins/a.png" keeps "skins" and "a.png".
    if (!parts.isEmpty() &&
        parts.front().compare(QLatin1String("skins"), Qt::CaseInsensitive) == 0) {
        parts.removeFirst();
    }
    return parts;
}

QString SkinNameKey(const QStringList& parts)
{
    return parts.join(QLatin1Char('/')).toLower();
}

}  // namespace brevak
