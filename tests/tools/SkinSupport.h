// Shared helpers of the skin set tests: where the generator and its output are, and its table.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <vector>

namespace skintest {

struct TableRow {
    QString name;
    QSize size;
};

QString SkinDir();
QString GeneratorPath();
// The generator's own table, as printed by "brevak-skingen --list"; empty when it cannot run.
std::vector<TableRow> GeneratorTable();
// The file of an image's 2x twin: "a/b.png" -> "a/b@2x.png".
QString DenseName(const QString& name);
// Loads Skins/<name>; a null image when it is missing or unreadable.
QImage LoadSkin(const QString& name);

}  // namespace skintest
