/*
 * Composes each button's caption from the function stored in the record, adding a key name after
 * '-' or a macro name after ':' where the function takes one.
 */
#include "macro/StoredCaptions.h"

#include <vector>

#include "macro/KeyTables.h"
#include "macro/MacroFile.h"
#include "profile/ButtonFunctions.h"

namespace brevak {

ButtonCaptions StoredButtonCaptions(const SettingsRecord& record, const LanguageTable& table,
                                    PrivateProfile& ini, const std::string& macroFilePath)
{
    MacroFile macros(ini, macroFilePath);
    const std::vector<std::string> names = macros.ReadNames(kMacroSlotCount);
    ButtonCaptions captions;
    for (int button = 0; button < kButtonCount; ++button) {
        const ButtonFunction* f = FunctionOfButton(record, button);
        if (!f)
            continue;
        std::string caption = FunctionCaption(*f, table);
        if (f->param == ButtonParam::Key) {
            caption += "-" + std::string(GetKeyCodeName(record.buttonKey[button]));
        } else if (f->param == ButtonParam::Macro) {
            // A slot beyond the names read gives a caption that ends in ':'. With "Copy" as the
            // only name, slot 0 adds ":Copy" and slot 3 adds ":".
            const std::size_t slot = record.buttonMacroIndex[button];
            caption += ":" + (slot < names.size() ? names[slot] : std::string());
        }
        captions[static_cast<std::size_t>(button)] = caption;
    }
    return captions;
}

}  // namespace brevak
