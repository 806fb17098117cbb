/*
 * Finds the skin folder and the generator through environment variables, runs the generator to
 * read its table, and loads images by their names relative to the skin folder.
 */
#include "SkinSupport.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

namespace skintest {

QString SkinDir()
{
    return qEnvironmentVariable("BREVAK_SKIN_DIR");
}

QString GeneratorPath()
{
    // The build puts the generator in tools/ beside bin/.
    return QDir(qEnvironmentVariable("BREVAK_BIN_DIR"))
        .filePath(QStringLiteral("../tools/brevak-skingen"));
}

std::vector<TableRow> GeneratorTable()
{
    QProcess gen;
    gen.start(GeneratorPath(), {QStringLiteral("--list")});
    // A generator that cannot start, takes longer than 60 seconds or exits with an error gives an
    // empty table.
    if (!gen.waitForFinished(60000) || gen.exitCode() != 0) {
        return {};
    }
    std::vector<TableRow> rows;
    for (const QByteArray& line : gen.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        // A line such as "Enable.png 10 9" has three fields. The empty piece after the last
        // newline is dropped here, and so would be a name with a space in it.
        if (f.size() == 3) {
            rows.push_back({QString::fromUtf8(f[0]), QSize(f[1].toInt(), f[2].toInt())});
        }
    }
    return rows;
}

QString DenseName(const QString& name)
{
    QString dense = name;
    return dense.replace(QStringLiteral(".png"), QStringLiteral("@2x.png"));
}

QImage LoadSkin(const QString& name)
{
    return QImage(QDir(SkinDir()).filePath(name));
}

}  // namespace skintest
