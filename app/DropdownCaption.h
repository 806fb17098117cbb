// What a button drop-down shows of its caption: the stored caption when it fits, else a shorter
// form that keeps the key or the macro in view. The stored caption (the button's label) stays
// as it is.
#pragma once

#include <QFont>
#include <QString>

namespace brevak {

class LanguageTable;

// `width`: the pixels the drop-down has for its text at `font`. The result fits, elided at the
// end where nothing shorter does.
QString ShortDropdownCaption(const QString& caption, const LanguageTable& language,
                             const QFont& font, int width);

}  // namespace brevak
