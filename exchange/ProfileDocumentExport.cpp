/*
 * Fills in the folder's macros and the macro area encoded from its macro file, then writes the
 * document; encoding into a copy leaves content.record's own area untouched.
 */
#include "exchange/ProfileDocumentExport.h"

#include <algorithm>

#include "macro/MacroEncoder.h"

namespace brevak {

QByteArray ExportProfileDocument(PrivateProfile& ini, const std::string& macroFilePath,
                                 ProfileContent content)
{
    content.macros = ReadMacros(ini, macroFilePath);
    SettingsRecord rebuilt = content.record;
    BuildMacroSlots(ini, macroFilePath, rebuilt);
    std::copy(&rebuilt.macroSlot[0][0], &rebuilt.macroSlot[0][0] + content.folderMacroSlots.size(),
              content.folderMacroSlots.begin());
    return WriteProfileDocument(content);
}

}  // namespace brevak
