// Where the installed user guide (the README as HTML) lies for a program in `programFolder`.
#pragma once

#include <QString>

namespace brevak {

// The package's "../share/doc/brevak/README.html", else the build tree's "doc/README.html";
// empty when neither exists.
QString UserGuidePath(const QString& programFolder);

}  // namespace brevak
