// Skin image names as the windows form them ("Skins\a.png", "/skins/a.png", "Skins\" + "/a.png"),
// reduced to the folder and file components below the skin folder.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace brevak {

// Splits a name at both separators, drops empty and "." components (so doubled and leading
// separators collapse) and a leading "Skins" component in any case. Returns an empty list for a
// name that would leave the skin folder ("..") or names nothing.
QStringList SplitSkinName(QStringView name);

// The cache key of a name: its components joined by '/' and folded to lower case.
QString SkinNameKey(const QStringList& parts);

}  // namespace brevak
