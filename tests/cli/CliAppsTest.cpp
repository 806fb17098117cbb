// `brevakctl apps` as a process: the rules in apps.ini, the default line, on/off, the backend,
// and refusals that leave the file as it was.
#include <QJsonArray>
#include <QtTest>

#include "CliSupport.h"

using brevak::test::CliRun;
using brevak::test::CliSandbox;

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
        // One word, the same that the running program would give; the sentence beside it.
        QCOMPARE(json.value("backend").toString(), QString("manual"));  // no display, no desktop
        QVERIFY(json.value("backendStatus").toString().contains("not running"));
        QVERIFY2(!QFile::exists(box_->File("apps.ini")), "showing writes nothing");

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

        QCOMPARE(Apps({"remove", "steam"}).exitCode, 0);
        QCOMPARE(Apps({"default", "none"}).exitCode, 0);
        QCOMPARE(Apps({"on"}).exitCode, 0);
        json = Apps({"--json"}).Json();
        QCOMPARE(json.value("enabled").toBool(), true);
        QVERIFY(json.value("default").isNull());
        const QJsonArray rules = json.value("rules").toArray();
        QCOMPARE(rules.size(), 2);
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

    // Rules the user wrote by hand that no switch can use are named, with why, and every
    // rewrite keeps them: a line out of range, a second rule for an application, a rule with no
    // line, rules past the 100th, and keys that are not rules.
    void unusableRulesAreNamedAndKept()
    {
        QByteArray ini("[Apps]\nApp1=firefox\nProfile1=2\nApp2=steam\nProfile2=9\n"
                       "App3=FIREFOX\nProfile3=4\nApp4=xterm\nNote=mine\n");
        for (int n = 5; n <= 104; ++n)
            ini += "App" + QByteArray::number(n) + "=app" + QByteArray::number(n) + "\nProfile" +
                   QByteArray::number(n) + "=1\n";
        QVERIFY(brevak::test::WriteAll(box_->File("apps.ini"), ini));
        const auto unusable = [this] {
            QStringList seen;
            for (const QJsonValue& u : Apps({"--json"}).Json().value("unusable").toArray())
                seen << u.toObject().value("app").toString() + ":" +
                            u.toObject().value("reason").toString();
            return seen;
        };
        QCOMPARE(unusable(),
                 (QStringList{"steam:line", "FIREFOX:second", "xterm:line", "app104:limit"}));
        const CliRun shown = Apps({});
        QVERIFY(shown.out.contains("Not used (kept in"));
        QVERIFY2(shown.out.contains("App2=steam, Profile2=9: the profile line is not one of 1..6"),
                 shown.out.constData());
        QVERIFY(shown.out.contains("App3=FIREFOX, Profile3=4: an earlier rule names the same"));
        QVERIFY(shown.out.contains("past the 100th rule"));

        // The table is full: nothing is written.
        CliRun run = Apps({"set", "xeyes", "3"});
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.err.contains("already 100"));
        // Removing another application's rule keeps every unusable one; the 101st moves up.
        run = Apps({"remove", "app50"});
        QVERIFY2(run.exitCode == 0, qPrintable(Describe(run)));
        QCOMPARE(unusable(), (QStringList{"steam:line", "FIREFOX:second", "xterm:line"}));
        QVERIFY(box_->Snapshot().value("apps.ini").contains("Note=mine"));
        QCOMPARE(Apps({"--json"}).Json().value("rules").toArray().size(), 100);
        // A set for the application of a broken rule is what that rule meant.
        QCOMPARE(Apps({"remove", "app51"}).exitCode, 0);
        QCOMPARE(Apps({"set", "steam", "2"}).exitCode, 0);
        QCOMPARE(unusable(), (QStringList{"FIREFOX:second", "xterm:line"}));
        // Removing an application removes its second rule too, or that one would take over.
        QCOMPARE(Apps({"remove", "firefox"}).exitCode, 0);
        QCOMPARE(unusable(), (QStringList{"xterm:line"}));
        const QByteArray after = box_->Snapshot().value("apps.ini");
        QVERIFY(!after.contains("FIREFOX") && !after.contains("firefox"));
        QVERIFY(after.contains("=xterm\n"));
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
