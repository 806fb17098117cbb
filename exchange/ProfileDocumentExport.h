// Writing a profile of a data folder as a document: the macros and the macro area come from
// that folder's macro file, so the command line and the window export alike.
#pragma once

#include <QByteArray>
#include <string>

#include "exchange/ProfileDocument.h"
#include "platform/ini/PrivateProfile.h"

namespace brevak {

// The document of `content` (record, name, scale and labels filled in), with the macros of the
// macro file `macroFilePath` and the macro area a load encodes from it.
QByteArray ExportProfileDocument(PrivateProfile& ini, const std::string& macroFilePath,
                                 ProfileContent content);

}  // namespace brevak
