// brevakctl doctor against the emulated kernel: the rule, a denied node, no device, the virtual
// devices; and what devices, apply, the window and the session service say to a user who may not
// open the node.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

#include "HidrawSession.h"

using namespace brevak;
using namespace brevak::test;

namespace {

const QString kInstalledRule = QStringLiteral("/run/udev/rules.d/70-brevak.rules");

QJsonObject Check(const CliRun& run, const QString& name)
{
    for (const auto& c : run.Json()["checks"].toArray())
        if (c.toObject()["name"].toString() == name)
            return c.toObject();
    return {};
}

// The rule a fix's install command names; empty when the text holds no such command.
QString RuleIn(const QString& text)
{
    static const QRegularExpression command(
        QStringLiteral("install -m 644 (\\S+) /etc/udev/rules\\.d/"));
    return command.match(text).captured(1);
}

// Run as "nobody" on a session bus of its own: the main program, and once its name is there,
// Apply called on it.
const char* const kApplyOnTheBus = R"(
bin=$1 data=$2
"$bin/Brevak-10800dpi" --data-dir "$data" 2>/dev/null &
program=$!
for i in $(seq 300); do
    gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.NameHasOwner org.brevak.Manager1 | grep -q true && break
    sleep 0.1
done
gdbus call --session --dest org.brevak.Manager1 --object-path /org/brevak/Manager1 \
    --method org.brevak.Manager1.Apply
kill $program
wait $program
)";

}  // namespace

class HidrawDoctorTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QFile::remove(kInstalledRule); }

    void Cases_data()
    {
        QTest::addColumn<bool>("plugged");
        QTest::addColumn<QString>("rule");  // "", "shipped", "edited"
        QTest::addColumn<bool>("nobody");   // the client runs as another user; the node 0600
        QTest::addColumn<bool>("simulate");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("failing");  // the checks that fail, in order
        QTest::newRow("no rule installed") << true << "" << false << false << 3 << "udev-rule";
        QTest::newRow("with the rule") << true << "shipped" << false << false << 0 << "";
        QTest::newRow("an edited rule") << true << "edited" << false << false << 3 << "udev-rule";
        QTest::newRow("no device") << false << "shipped" << false << false << 3 << "devices";
        QTest::newRow("a denied node") << true << "shipped" << true << false << 3
                                       << "devices,access,session";
        QTest::newRow("the virtual devices") << false << "" << false << true << 0 << "udev-rule";
    }
    void Cases()
    {
        QFETCH(bool, plugged);
        QFETCH(QString, rule);
        QFETCH(bool, nobody);
        QFETCH(bool, simulate);
        QFETCH(int, exitCode);
        QFETCH(QString, failing);
        HidrawSession s;
        QVERIFY2(s.Error().isEmpty(), qPrintable(s.Error()));
        if (plugged)
            s.Kernel().Plug(SimDevice::Mouse10800);
        if (!rule.isEmpty()) {
            QFile shipped(qEnvironmentVariable("BREVAK_SOURCE_DIR") +
                          "/packaging/udev/70-brevak.rules");
            QVERIFY(shipped.open(QIODevice::ReadOnly));
            QByteArray bytes = shipped.readAll();
            if (rule == "edited")
                bytes.replace("a11d", "a11e");
            QVERIFY(QDir().mkpath("/run/udev/rules.d"));
            QVERIFY(WriteAll(kInstalledRule, bytes));
        }
        if (nobody)
            s.Kernel().SetNodeMode(SimDevice::Mouse10800, 0600);
        QStringList args{"doctor", "--json"};
        if (simulate)
            args.prepend("--simulate");
        const CliRun run = nobody ? s.CtlAsNobody(args) : s.Ctl(args);
        QVERIFY2(run.exitCode == exitCode, run.err.constData());
        QStringList failed;
        for (const auto& c : run.Json()["checks"].toArray()) {
            const QJsonObject o = c.toObject();
            if (!o["ok"].toBool())
                failed << o["name"].toString();
            QVERIFY2(o["ok"].toBool() || !o["fix"].toString().isEmpty(),
                     qPrintable(o["name"].toString()));
        }
        QCOMPARE(failed.join(','), failing);
        QCOMPARE(run.Json()["checks"].toArray().size(), 8);
        // Run from the build folder, the fixes name the source tree's rule by its whole path.
        const QString source =
            qEnvironmentVariable("BREVAK_SOURCE_DIR") + "/packaging/udev/70-brevak.rules";
        if (nobody) {
            const QString detail = Check(run, "access")["detail"].toString();
            QVERIFY2(detail.contains(s.Kernel().NodePath(SimDevice::Mouse10800, "command")) &&
                         detail.contains("mode 0600") && detail.contains("no ACL entry"),
                     qPrintable(detail));
            QVERIFY(Check(run, "access")["fix"].toString().contains(source));
            QVERIFY(Check(run, "session")["fix"].toString().contains("GROUP="));
        }
        if (failing.contains("udev-rule") && !simulate)
            QVERIFY2(Check(run, "udev-rule")["fix"].toString().contains(
                         "sudo install -m 644 " + source + " /etc/udev/rules.d/"),
                     qPrintable(Check(run, "udev-rule")["fix"].toString()));
        if (plugged && !nobody && !simulate)
            QVERIFY(Check(run, "devices")["detail"].toString().contains("10800 firmware 0x0400"));
        if (simulate)
            QVERIFY(!Check(run, "udev-rule")["required"].toBool());
    }

    // Everything that tells this user to install the rule names the one doctor names, by a
    // path that is there: from the build folder, the source tree's.
    void DeniedMessagesNameTheRuleDoctorNames()
    {
        HidrawSession s;
        QVERIFY2(s.Error().isEmpty(), qPrintable(s.Error()));
        s.Kernel().Plug(SimDevice::Mouse10800);
        s.Kernel().SetNodeMode(SimDevice::Mouse10800, 0600);
        const QString rule = RuleIn(Check(s.CtlAsNobody({"doctor", "--json"}), "access")["fix"]
                                        .toString());
        QVERIFY2(QFileInfo(rule).isAbsolute() && QFileInfo(rule).isFile(), qPrintable(rule));

        // The window's first notice.
        const QString notice =
            QString::fromUtf8(s.ProgramAsNobodyUntil("/etc/udev/rules.d/", 30000));
        QVERIFY2(notice.contains("this user may not open it"), qPrintable(notice));
        QCOMPARE(RuleIn(notice), rule);
        // brevakctl's own upload.
        const CliRun apply = s.CtlAsNobody({"apply"});
        QCOMPARE(apply.exitCode, 3);
        QCOMPARE(RuleIn(QString::fromUtf8(apply.err)), rule);
        // The running program's answer to Apply on the bus.
        QProcessEnvironment env = s.Environment();
        env.insert(QStringLiteral("HOME"), s.Sandbox().Root());
        const CliRun bus = s.CommandAsNobody(
            {"dbus-run-session", "--", "sh", "-c", kApplyOnTheBus, "sh",
             qEnvironmentVariable("BREVAK_BIN_DIR"), s.Sandbox().DataDir()},
            env, {}, 60000);
        const QString error = QString::fromUtf8(bus.err);
        QVERIFY2(error.contains("org.brevak.Manager1.Error.Failed") &&
                     error.contains("this user may not open it"),
                 qPrintable(error));
        QCOMPARE(RuleIn(error), rule);
    }

    // The node opens with EACCES for this user: devices names it and the rule.
    void DevicesNamesADeniedNode()
    {
        HidrawSession s;
        QVERIFY2(s.Error().isEmpty(), qPrintable(s.Error()));
        s.Kernel().Plug(SimDevice::Mouse10800);
        s.Kernel().SetNodeMode(SimDevice::Mouse10800, 0600);
        const CliRun run = s.CtlAsNobody({"devices"});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QVERIFY2(run.out.contains("no access") &&
                     run.out.contains(s.Kernel().NodePath(SimDevice::Mouse10800, "command").toUtf8()) &&
                     run.out.contains("70-brevak.rules"),
                 run.out.constData());
    }
};

QTEST_GUILESS_MAIN(HidrawDoctorTest)
#include "HidrawDoctorTest.moc"
