// The generator writes the same files on every run and says so when it cannot write.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "SkinSupport.h"

// Runs the generator as a separate process and judges it by exit code, written files and error
// output. The repeat run is compared with the skin folder the build already holds.
class SkinGeneratorTest : public QObject {
    Q_OBJECT

private slots:
    void writesTheSameFilesEveryRun()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString out = tmp.filePath("Skins");
        const QString sheet = tmp.filePath("sheet.png");
        QProcess gen;
        gen.start(skintest::GeneratorPath(), {out, "--sheet", sheet});
        // False means that the process did not start or did not finish within two minutes.
        QVERIFY(gen.waitForFinished(120000));
        QCOMPARE(gen.exitCode(), 0);

        const auto rows = skintest::GeneratorTable();
        // With an empty table the loop below would compare nothing and still pass.
        QVERIFY(!rows.empty());
        for (const auto& row : rows) {
            // Each table row stands for two files, the plain image and its dense variant.
            for (const QString& name : {row.name, skintest::DenseName(row.name)}) {
                QFile built(QDir(skintest::SkinDir()).filePath(name));
                QFile again(QDir(out).filePath(name));
                QVERIFY2(built.open(QIODevice::ReadOnly), qPrintable(name));
                QVERIFY2(again.open(QIODevice::ReadOnly), qPrintable(name));
                QVERIFY2(built.readAll() == again.readAll(), qPrintable(name));
            }
        }
        // The review sheet holds the two composed main windows side by side, and the 2x one below.
        const QImage review(sheet);
        QVERIFY(!review.isNull());
        QVERIFY(review.width() >= 2000 && review.height() > 640 + 1280);
    }

    void failsClearlyWhenItCannotWrite()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        // An ordinary file takes the place of the parent folder, so creating file/Skins fails
        // whatever rights the user has.
        QFile blocker(tmp.filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QProcess gen;
        gen.start(skintest::GeneratorPath(), {tmp.filePath("file/Skins")});
        QVERIFY(gen.waitForFinished(120000));
        // Checked before the exit code, which means nothing after a crash.
        QCOMPARE(gen.exitStatus(), QProcess::NormalExit);
        QVERIFY(gen.exitCode() != 0);
        QVERIFY(gen.readAllStandardError().contains("cannot"));
    }

    void rejectsAMissingFolder()
    {
        QProcess gen;
        // --sheet comes without a value and without an output folder. Wrong usage has its own exit
        // code, 2, while a write failure only has to be non-zero.
        gen.start(skintest::GeneratorPath(), {"--sheet"});
        QVERIFY(gen.waitForFinished(60000));
        QCOMPARE(gen.exitCode(), 2);
        QVERIFY(gen.readAllStandardError().contains("usage"));
    }
};

QTEST_MAIN(SkinGeneratorTest)
#include "SkinGeneratorTest.moc"
