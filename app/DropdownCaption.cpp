/*
 * Shortens a caption that is too wide for its drop-down, trying the key form, then the macro form,
 * then a plain cut at the end. Every step measures with the same font metrics.
 */
#include "app/DropdownCaption.h"

#include <QFontMetrics>

#include "profile/LanguageTable.h"

namespace brevak {

QString ShortDropdownCaption(const QString& caption, const LanguageTable& language,
                             const QFont& font, int width)
{
    const QFontMetrics metrics(font);
    const auto fits = [&](const QString& text) { return metrics.horizontalAdvance(text) <= width; };
    if (fits(caption))
        return caption;
    const auto text = [&](TextId id) { return QString::fromStdString(language.Text(id)); };

    // "Assign Keyboard Key-Prnt Scrn": the key name is what the user needs to see.
    const QString keyPrefix = text(TextId::TextAssignKey) + QLatin1Char('-');
    // Without the empty test a missing label would leave just "-" as the prefix and match a
    // caption that merely begins with a dash.
    if (!text(TextId::TextAssignKey).isEmpty() && caption.startsWith(keyPrefix)) {
        const QString key = caption.mid(keyPrefix.size());
        const QString shortForm = text(TextId::TextKeyShort).arg(key);
        if (fits(shortForm))
            return shortForm;
        return metrics.elidedText(key, Qt::ElideRight, width);
    }
    // "Macro:NAME": the word stays and the name gives way at its end.
    const QString macroPrefix = text(TextId::TextMacro) + QLatin1Char(':');
    if (!text(TextId::TextMacro).isEmpty() && caption.startsWith(macroPrefix)) {
        const QString name = caption.mid(macroPrefix.size());
        const int room = width - metrics.horizontalAdvance(macroPrefix);
        // With width 60 and a prefix of 40, room is 20; if three letters and the ellipsis need 25,
        // the prefix is dropped and the name gets all 60.
        if (room >= metrics.horizontalAdvance(name.left(3) + QChar(0x2026)))
            return macroPrefix + metrics.elidedText(name, Qt::ElideRight, room);
        return metrics.elidedText(name, Qt::ElideRight, width);
    }
    return metrics.elidedText(caption, Qt::ElideRight, width);
}

}  // namespace brevak
