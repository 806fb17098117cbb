// brevakctl export/import of FILE.json as a process: the exact round trip through the data
// folder, macros into another folder, the shipped schema (a real validator), the refusals with
// their exit codes and the data folder left byte for byte.
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QtTest>

#include "CliSupport.h"

using brevak::test::CliRun;
using brevak::test::CliSandbox;
using brevak::test::ReadAll;
using brevak::test::WriteAll;

namespace {

// One macro of three items that runs three times. MacrosTravelIntoAnotherFolder looks for these 3
// loops to tell this macro from another of the same name.
const QByteArray kMacroFile =
    "[MacroName]\r\nMacroCount=1\r\n0=Copy\r\n"
    "[Copy]\r\nDelayTimeSelStatus=1\r\nMacroLoopTimes=3\r\nItemCount=3\r\n"
    "Item0=C   Dn\r\nItem1=80 ms\r\nItem2=C   Up\r\n";

QString Describe(const CliRun& run)
{
    return QStringLiteral("exit %1, stderr: %2").arg(run.exitCode).arg(QString::fromUtf8(run.err));
}

// Runs the Debian validator over `document` with the shipped schema; "" when it is valid.
QString SchemaErrors(const QString& document)
{
    // Without BREVAK_SOURCE_DIR the path points at no shipped schema, python fails to open it and
    // the result is a "validator failed" text, so a missing setup can't pass as a valid document.
    const QString schema =
        qEnvironmentVariable("BREVAK_SOURCE_DIR") + "/packaging/schema/brevak-profile.schema.json";
    QProcess p;
    // The schema itself is checked first and raises when it is broken, which ends python with a
    // non-zero code. Errors in the document are only printed and the exit code stays 0, so the
    // code below can tell a failed validator from an invalid document.
    p.start("/usr/bin/python3",
            {"-c",
             "import json,sys,jsonschema\n"
             "s=json.load(open(sys.argv[1]))\n"
             "jsonschema.Draft202012Validator.check_schema(s)\n"
             "errors=[e.message for e in jsonschema.Draft202012Validator(s).iter_errors("
             "json.load(open(sys.argv[2])))]\n"
             "print('\\n'.join(errors))\n",
             schema, document});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return "validator failed: " + QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Parses, edits and writes the document anew. QJsonObject sorts its keys, so the layout may differ
// from `doc` even where the values don't.
QByteArray Edited(const QByteArray& doc, const std::function<void(QJsonObject&)>& edit)
{
    QJsonObject o = QJsonDocument::fromJson(doc).object();
    edit(o);
    return QJsonDocument(o).toJson();
}

}  // namespace

class CliProfileJsonTest : public QObject {
    Q_OBJECT

private:
    // A data folder with a macro on button 4 and a few changed settings, its profile exported.
    QByteArray Exported(CliSandbox& box, const QString& file)
    {
        // A failed step only warns, because QVERIFY can't return from a method that has a result.
        // Callers check that the returned bytes aren't empty.
        for (const QStringList& args :
             {QStringList{"set", "dpi", "2", "2250"}, QStringList{"set", "rate", "250"},
              QStringList{"set", "light", "respiration", "4"}}) {
            const CliRun run = box.Run(args);
            if (run.exitCode != 0)
                qWarning() << Describe(run);
        }
        // WriteAll makes no folders, so this relies on the runs above having created the data
        // folder. The macro has to be in record.ini before button 4 is set to it by name.
        WriteAll(box.File("record.ini"), kMacroFile);
        const CliRun macro = box.Run({"set", "button", "4", "macro", "Copy", "while-held"});
        if (macro.exitCode != 0)
            qWarning() << Describe(macro);
        const CliRun run = box.Run({"--json", "export", file});
        if (run.exitCode != 0 || run.Json().value("profile").toString() != file)
            qWarning() << Describe(run) << run.out;
        return ReadAll(file);
    }

private slots:
    void RoundTripInTheSameFolderGivesTheSameFiles()
    {
        CliSandbox box;
        QVERIFY(box.IsValid());
        const QString file = box.Root() + "/Game.json";
        const QByteArray doc = Exported(box, file);
        QVERIFY(!doc.isEmpty());
        QCOMPARE(SchemaErrors(file), QString());
        // Taken after the export, so it holds the state the document describes.
        const auto before = box.Snapshot();
        // A hand edit first, then the file as written: the files come back byte for byte.
        const QString edited = box.Root() + "/edited.json";
        QVERIFY(WriteAll(edited, Edited(doc, [](QJsonObject& o) { o["pollingRateHz"] = 1000; })));
        QCOMPARE(box.Run({"import", edited}).exitCode, 0);
        // Proves that the edited import changed something; otherwise the last comparison would
        // also hold for an import that does nothing.
        QVERIFY(box.Snapshot() != before);
        const CliRun run = box.Run({"--json", "import", file});
        QCOMPARE(run.exitCode, 0);
        // Import answers with the number of the profile it wrote, where export answers with the
        // file's path.
        QCOMPARE(run.Json().value("profile").toInt(), 1);
        QCOMPARE(box.Snapshot(), before);
    }

    void MacrosTravelIntoAnotherFolder()
    {
        CliSandbox from;
        const QString file = from.Root() + "/Game.json";
        const QByteArray doc = Exported(from, file);
        QVERIFY(!doc.isEmpty());

        CliSandbox to;
        // Run for its side effect: the sandbox creates no data folder, and record.ini can't be
        // written without one.
        QCOMPARE(to.Run({"profiles"}).exitCode, 0);
        // The same name as the macro in the document but other contents, one item and one loop, so
        // the import can neither reuse it nor overwrite it.
        WriteAll(to.File("record.ini"),
                 "[MacroName]\r\nMacroCount=1\r\n0=Copy\r\n[Copy]\r\nDelayTimeSelStatus=0\r\n"
                 "MacroLoopTimes=1\r\nItemCount=1\r\nItem0=X   Dn\r\n");
        const CliRun run = to.Run({"import", file});
        QCOMPARE(run.exitCode, 0);
        // The new name is reported on stderr even though the import succeeds.
        QVERIFY2(run.err.contains("Copy (2)"), run.err.constData());
        const QJsonObject macros = to.Run({"--json", "macros"}).Json();
        const QJsonArray list = macros.value("macros").toArray();
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[0].toObject().value("items").toArray().size(), 1);  // untouched
        QCOMPARE(list[1].toObject().value("name").toString(), QString("Copy (2)"));
        QCOMPARE(list[1].toObject().value("loops").toInt(), 3);
        const QJsonObject view = to.Run({"--json", "show"}).Json().value("view").toObject();
        // Index 3 is button 4. Its function has to follow the rename, or the button would play the
        // folder's own Copy.
        QCOMPARE(view.value("buttons").toArray()[3].toObject().value("function").toString(),
                 QString("macro Copy (2) while-held"));
        QCOMPARE(view.value("pollingRateHz").toInt(), 250);
        QCOMPARE(view.value("dpi").toArray()[1].toObject().value("dpi").toInt(), 2250);
    }

    void RefusalsLeaveTheFolderAsItWas_data()
    {
        QTest::addColumn<QByteArray>("edit");  // "" takes `raw` as the file
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("says");
        // False only means that the validator isn't asked, not that the schema accepts the file.
        QTest::addColumn<bool>("schemaRejects");
        // The rows expect exit 4 where the file isn't usable as a profile document at all, and 2
        // where it is one but holds a version or value that is refused.
        QTest::newRow("truncated") << QByteArray() << QByteArray("{\"format\": \"brevak-pro")
                                   << 4 << "not a profile document" << false;
        // Both values are the same, so the repetition alone is the reason to refuse. Python's
        // parser keeps the last of two equal keys, so the validator would not notice it.
        QTest::newRow("duplicate_key")
            << QByteArray() << QByteArray("{\"format\":\"brevak-profile\",\"version\":1,\"version\":1}")
            << 4 << "version appears twice" << false;
        QTest::newRow("wrong_format") << QByteArray("format=other") << QByteArray() << 4
                                      << "not a profile document" << true;
        QTest::newRow("over_1_mb") << QByteArray("big") << QByteArray() << 4 << "larger than 1 MB"
                                   << false;
        // The message counts stages from 1: the test changes standard[0] and expects
        // dpi/standard/1/dpi.
        QTest::newRow("dpi_outside_the_scale") << QByteArray("dpi") << QByteArray() << 2
                                               << "dpi/standard/1/dpi" << true;
        QTest::newRow("rate") << QByteArray("pollingRateHz=300") << QByteArray() << 2
                              << "pollingRateHz: 300 Hz" << true;
        QTest::newRow("higher_version") << QByteArray("version=2") << QByteArray() << 2
                                        << "newer than this program" << true;
    }

    void RefusalsLeaveTheFolderAsItWas()
    {
        QFETCH(QByteArray, edit);
        QFETCH(QByteArray, raw);
        QFETCH(int, exitCode);
        QFETCH(QString, says);
        QFETCH(bool, schemaRejects);
        CliSandbox box;
        const QString good = box.Root() + "/Game.json";
        const QByteArray doc = Exported(box, good);
        QVERIFY(!doc.isEmpty());
        // Rows with an empty `edit` use `raw` as it is; the others derive the file from a good
        // export, so that only one thing is wrong with it.
        QByteArray bad = raw;
        if (edit == "big") {
            // Cuts the closing brace and adds a member of 1 << 20 = 1048576 spaces. The file stays
            // well-formed JSON and is over the limit however small the export is.
            bad = doc.left(doc.lastIndexOf('}')) + ", \"padding\": \"" + QByteArray(1 << 20, ' ') + "\"}";
        } else if (edit == "dpi") {
            // Qt's JSON values are copies, so the changed stage has to be put back into its array,
            // the array into dpi and dpi into the document.
            bad = Edited(doc, [](QJsonObject& o) {
                QJsonObject dpi = o["dpi"].toObject();
                QJsonArray standard = dpi["standard"].toArray();
                QJsonObject stage = standard[0].toObject();
                stage["dpi"] = 20000;
                standard[0] = stage;
                dpi["standard"] = standard;
                o["dpi"] = dpi;
            });
        } else if (!edit.isEmpty()) {
            // Splits "key=value". "pollingRateHz=300" becomes the number 300, while "other" in
            // "format=other" fails toInt and stays a string.
            const QList<QByteArray> kv = edit.split('=');
            bool number = false;
            const int n = kv[1].toInt(&number);
            bad = Edited(doc, [&](QJsonObject& o) {
                o[QString::fromLatin1(kv[0])] = number ? QJsonValue(n) : QJsonValue(QString(kv[1]));
            });
        }
        // Lies beside the data folder, not in it, so it doesn't show up in the snapshots.
        const QString file = box.Root() + "/bad.json";
        QVERIFY(WriteAll(file, bad));
        if (schemaRejects)
            QVERIFY(!SchemaErrors(file).isEmpty());
        const auto before = box.Snapshot();
        const CliRun run = box.Run({"--json", "import", file});
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(says.toUtf8()), run.err.constData());
        // With --json a refusal still answers on stdout, with the same code as the process.
        QCOMPARE(run.Json().value("exit").toInt(), exitCode);
        QCOMPARE(box.Snapshot(), before);
    }
};

QTEST_GUILESS_MAIN(CliProfileJsonTest)
#include "CliProfileJsonTest.moc"
