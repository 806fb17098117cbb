// `brevakctl apps` as a process: the rules in apps.ini, the default line, on/off, the backend,
// and refusals that leave the file as it was.
#include <QJsonArray>
#include <QtTest>

#include "CliSupport.h"

using brevak::test::CliRun;
using brevak::test::CliSandbox;

// Runs the real command in a sandbox and checks three things: the exit code, what is printed, and
// the exact bytes of apps.ini. The last one matters most, as a refused command must leave them
// untouched.
class CliAppsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CliSandbox> box_;

    CliRun Apps(const QStringList& args) { return box_->Run(QStringList{"apps"} + args, ""); }
    QString Describe(const CliRun& run)
    {
        return QStringLiteral("exit %1, stderr: %2")
            .arg(run.exitCode)
            .arg(QString::fromUtf8(run.err));
    }

private slots:
    void init()
    {
        // Qt Test calls init before each test function and each data row, so no rule carries over
        // from one row to the next.
        box_ = std::make_unique<CliSandbox>();
        QVERIFY(box_->IsValid());
        // A profile list with three lines, as `switch` makes it.
        QCOMPARE(box_->Run({"switch", "3"}, "").exitCode, 0);
        QCOMPARE(box_->Run({"switch", "1"}, "").exitCode, 0);
    }

    void rulesDefaultAndOnOffGoToAppsIni()
    {
        CliRun run = Apps({"--json"});
        QCOMPARE(run.exitCode, 0);
        QJsonObject json = run.Json();
        QCOMPARE(json.value("enabled").toBool(), true);
        QVERIFY(json.value("default").isNull());
        QCOMPARE(json.value("rules").toArray().size(), 0);
        QCOMPARE(json.value("backend").toString(), QString("manual"));  // no display, no desktop
        QVERIFY2(!QFile::exists(box_->File("apps.ini")), "showing writes nothing");

        // The order matters: FIREFOX comes after Firefox to show that ids match without regard to
        // case and that the later rule replaces the earlier one. The id [Apps] looks like the
        // file's own section header and must still be kept as a plain value.
        for (const QStringList& args :
             {QStringList{"set", "Firefox", "2"}, QStringList{"set", "steam.desktop", "3"},
              QStringList{"set", "[Apps]", "1"}, QStringList{"set", "FIREFOX", "3"},
              QStringList{"default", "2"}, QStringList{"off"}, QStringList{"notify", "off"}}) {
            run = Apps(args);
            QVERIFY2(run.exitCode == 0, qPrintable(Describe(run)));
        }
        QCOMPARE(box_->Snapshot().value("apps.ini"),
                 QByteArray("[Apps]\nEnabled=0\nDefault=2\nNotify=0\nApp1=FIREFOX\nProfile1=3\n"
                            "App2=steam.desktop\nProfile2=3\nApp3=[Apps]\nProfile3=1\n"));

        run = Apps({});
        QVERIFY(run.out.contains("Profiles follow the application in front: off"));
        QVERIFY(run.out.contains("Default profile: 2 ("));
        QVERIFY(run.out.contains("FIREFOX -> 3 ("));

        // The rule was stored as steam.desktop; the short name finds it too.
        QCOMPARE(Apps({"remove", "steam"}).exitCode, 0);
        QCOMPARE(Apps({"default", "none"}).exitCode, 0);
        QCOMPARE(Apps({"on"}).exitCode, 0);
        json = Apps({"--json"}).Json();
        QCOMPARE(json.value("enabled").toBool(), true);
        QVERIFY(json.value("default").isNull());
        const QJsonArray rules = json.value("rules").toArray();
        QCOMPARE(rules.size(), 2);
        // With steam gone the later rule moves up, from App3 to index 1 here.
        QCOMPARE(rules[1].toObject().value("app").toString(), QString("[Apps]"));
        QCOMPARE(rules[1].toObject().value("line").toInt(), 1);
    }

    void badInputChangesNothing_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown verb") << QStringList{"add", "x", "1"} << 2 << "Usage:";
        QTest::newRow("set without line") << QStringList{"set", "x"} << 2 << "Usage:";
        QTest::newRow("notify neither on nor off") << QStringList{"notify", "loud"} << 2 << "Usage:";
        QTest::newRow("line 7") << QStringList{"set", "x", "7"} << 2 << "1..6";
        QTest::newRow("line not a number") << QStringList{"set", "x", "two"} << 2 << "1..6";
        QTest::newRow("default 0") << QStringList{"default", "0"} << 2 << "or none";
        QTest::newRow("empty id") << QStringList{"set", " ", "1"} << 2 << "empty";
        QTest::newRow("control character") << QStringList{"set", "a\nb", "1"} << 2 << "control";
        QTest::newRow("remove unknown") << QStringList{"remove", "nothing"} << 2 << "no rule";
    }
    void badInputChangesNothing()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        // Puts a rule in the file first, so that the comparison at the end has real content to
        // protect.
        QCOMPARE(Apps({"set", "xeyes", "2"}).exitCode, 0);
        const QByteArray before = box_->Snapshot().value("apps.ini");
        const CliRun run = Apps(args);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
        QCOMPARE(box_->Snapshot().value("apps.ini"), before);
    }

    void aDamagedFileIsNeitherShownAsEmptyNorWrittenOver()
    {
        // The length is given because the text holds a NUL, where a plain C string would end: 12
        // characters up to the equals sign plus 3 bytes make 15.
        const QByteArray damaged("[Apps]\nApp1=\0\x01\x02", 15);
        QVERIFY(brevak::test::WriteAll(box_->File("apps.ini"), damaged));
        QCOMPARE(Apps({}).exitCode, 4);
        // Writing is refused like showing: starting from an empty rule set would wipe out whatever
        // could still be rescued from the file.
        const CliRun run = Apps({"set", "xeyes", "2"});
        QCOMPARE(run.exitCode, 4);
        QVERIFY(run.err.contains("apps.ini"));
        QCOMPARE(box_->Snapshot().value("apps.ini"), damaged);
    }
};

QTEST_GUILESS_MAIN(CliAppsTest)
#include "CliAppsTest.moc"
