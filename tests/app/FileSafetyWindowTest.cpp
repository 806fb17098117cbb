// The main window over files it cannot take as they are: an unknown language code, a text file or
// a macro file it cannot read. It says which file and why, in words, and writes nothing wrong.
#include <QDir>
#include <QtTest>
#include <cstring>

#include "WindowSupport.h"

using namespace brevak;
using brevak::test::WindowFixture;

namespace {

// True only if the file opens and the whole of `bytes` is accepted. The QFile closes on return, so
// its buffer is flushed before the window reads the file.
bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A file that cannot be opened reads as empty, so a caller's check for expected text fails instead
// of passing.
QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool Apply(WindowFixture& f)
{
    return f.ApplyAndWait([&] { f.window->OnApply(); });
}

}  // namespace

class FileSafetyWindowTest : public QObject {
    Q_OBJECT

private slots:
    void unknownLanguageIsEnglishAndSaid()
    {
        WindowFixture f;
        f.Create(true, false, false, {}, [](WindowFixture& w) {
            // XX is a code the window does not know, and the label sits in a section with an empty
            // name.
            QVERIFY(WriteFile(w.dir.filePath("data/str0.ini"),
                              "[Skins]\r\nLan=XX\r\n[Profile]\r\nIsDefault=Y\r\n"
                              "[]\r\nItem1=Old left\r\n"));
        });
        QCOMPARE(f.errors.size(), 1);
        QVERIFY2(f.errors[0].contains("str0.ini") && f.errors[0].contains("\"XX\"") &&
                     f.errors[0].contains("English"),
                 qPrintable(f.errors[0]));
        // Labels an earlier build wrote under [] are the English ones now.
        QCOMPARE(QString::fromStdString(f.window->Captions()[0]), QStringLiteral("Old left"));
        QVERIFY(Apply(f));
        const QByteArray text = ReadFile(f.dir.filePath("data/str0.ini"));
        QVERIFY2(text.contains("[Setting-EN]"), text.constData());
        // The labels now go to [Setting-EN], while the old nameless section stays as it was,
        // neither dropped nor written a second time.
        QCOMPARE(text.count("[]"), 1);
    }

    void unreadableTextFileIsNamed()
    {
        WindowFixture f;
        f.Create(true, false, false, {}, [](WindowFixture& w) {
            QFile::remove(w.dir.filePath("data/str0.ini"));
            // A directory under the file's name cannot be opened as a file, whatever rights the
            // test runs with. The file has to go first, since mkdir fails on a name already taken.
            QVERIFY(QDir().mkdir(w.dir.filePath("data/str0.ini")));
        });
        QCOMPARE(f.errors.size(), 1);
        QVERIFY2(f.errors[0].contains("str0.ini") && f.errors[0].contains("directory"),
                 qPrintable(f.errors[0]));
    }

    void unreadableMacroFileKeepsTheSlots()
    {
        WindowFixture f;
        f.Create(true, false, false, {}, [](WindowFixture& w) {
            QVERIFY(WriteFile(w.dir.filePath("data/record.ini"),
                              "[MacroName]\r\nMacroCount=1\r\n0=Hello\r\n[Hello]\r\n"
                              "DelayTimeSelStatus=1\r\nMacroLoopTimes=1\r\nItemCount=2\r\n"
                              "Item0=C   Dn\r\nItem1=C   Up\r\n"));
        });
        QVERIFY(f.errors.isEmpty());
        QVERIFY(Apply(f));
        // A copy by value, taken while the macro file could still be read, so the next Apply
        // cannot change what it is compared with.
        const SettingsRecord withMacro = f.Working();
        const QString macros = f.dir.filePath("data/record.ini");
        QVERIFY(QFile::remove(macros));
        QVERIFY(QDir().mkdir(macros));
        QVERIFY(Apply(f));
        // The list was empty before the first Apply, so this single error belongs to the
        // unreadable file, and the Apply still ran to its end.
        QCOMPARE(f.errors.size(), 1);
        QVERIFY2(f.errors[0].contains("record.ini"), qPrintable(f.errors[0]));
        QVERIFY(std::memcmp(withMacro.macroSlot, f.Working().macroSlot,
                            sizeof withMacro.macroSlot) == 0);
        // Still a directory: Apply did not put a new macro file in its place.
        QVERIFY(QFileInfo(macros).isDir());
    }
};

QTEST_MAIN(FileSafetyWindowTest)
#include "FileSafetyWindowTest.moc"
