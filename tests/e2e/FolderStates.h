// A data folder's files with their bytes: taken, put back, and compared by name, for the tests
// that kill a program inside a save and ask which state the folder is in afterwards.
#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

namespace brevak::e2e {

using FolderState = QMap<QString, QByteArray>;

// Every file directly in `folder` (hidden ones too) with its bytes.
inline FolderState TakeFolderState(const QString& folder)
{
    FolderState files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        QFile f(it.next());
        files.insert(it.fileName(), f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
    }
    return files;
}

// Makes `folder` hold exactly `state`; false when a file could not be written or removed.
inline bool PutFolderState(const QString& folder, const FolderState& state)
{
    bool ok = QDir().mkpath(folder);
    for (const QString& name : TakeFolderState(folder).keys())
        if (!state.contains(name))
            ok = QFile::remove(folder + "/" + name) && ok;
    for (auto it = state.begin(); it != state.end(); ++it) {
        QFile f(folder + "/" + it.key());
        ok = f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
             f.write(it.value()) == it->size() && ok;
    }
    return ok;
}

// The names whose bytes differ between `a` and `b`, or that only one has.
inline QStringList FolderDifference(const FolderState& a, const FolderState& b)
{
    QSet<QString> names(a.keyBegin(), a.keyEnd());
    names.unite(QSet<QString>(b.keyBegin(), b.keyEnd()));
    QStringList differ;
    for (const QString& name : names)
        if (!a.contains(name) || !b.contains(name) || a.value(name) != b.value(name))
            differ << name;
    differ.sort();
    return differ;
}

// Temporary files of a save and the journal of a set of changes: a write was cut short.
inline QStringList WritesInProgress(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral(".*.tmp-*"), QStringLiteral(".changes.journal")},
                                  QDir::Files | QDir::Hidden | QDir::System);
}

}  // namespace brevak::e2e
