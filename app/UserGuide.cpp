/*
 * Checks the disk at each call and returns the first candidate that is a regular file.
 */
#include "app/UserGuide.h"

#include <QDir>
#include <QFileInfo>

namespace brevak {

QString UserGuidePath(const QString& programFolder)
{
    const QDir dir(programFolder);
    for (const char* relative : {"../share/doc/brevak/README.html", "doc/README.html"}) {
        const QFileInfo guide(dir.filePath(QString::fromLatin1(relative)));
        // cleanPath folds the "..": /usr/bin gives /usr/share/doc/brevak/README.html.
        if (guide.isFile())
            return QDir::cleanPath(guide.absoluteFilePath());
    }
    return {};
}

}  // namespace brevak
