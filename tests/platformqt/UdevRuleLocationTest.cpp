// The rule's install command as the shell reads it: a path with spaces, quotes or shell words
// reaches install as that one path; and the rule a program in the build folder names.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

#include "platform/qt/UdevRuleLocation.h"

using brevak::ShippedUdevRulePath;
using brevak::UdevRuleCommand;

class UdevRuleLocationTest : public QObject {
    Q_OBJECT

private slots:
    void ThePathIsOneWordForTheShell_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("plain") << "/usr/lib/udev/rules.d/70-brevak.rules";
        QTest::newRow("space") << "/home/a b/opt/lib/udev/rules.d/70-brevak.rules";
        QTest::newRow("quote") << "/home/o'neil/lib/udev/rules.d/70-brevak.rules";
        QTest::newRow("shell words") << "/tmp/$(touch x);`id` *&|;\"/70-brevak.rules";
    }
    void ThePathIsOneWordForTheShell()
    {
        QFETCH(QString, path);
        QString command = UdevRuleCommand(path);
        const QString head = QStringLiteral("sudo install -m 644 ");
        QVERIFY2(command.startsWith(head), qPrintable(command));
        const qsizetype end = command.indexOf(QLatin1String(" /etc/udev/rules.d/ && "));
        QVERIFY2(end > 0, qPrintable(command));
        QVERIFY(command.endsWith(QLatin1String("sudo udevadm trigger --subsystem-match=hidraw")));
        // The shell takes the word back apart: one argument, the path as it was.
        const QString word = command.mid(head.size(), end - head.size());
        QProcess sh;
        sh.start(QStringLiteral("sh"),
                 {QStringLiteral("-c"),
                  QStringLiteral("set -- ") + word + QStringLiteral("; printf '%s\\n%s' \"$#\" \"$1\""),
                  QStringLiteral("sh")});
        QVERIFY(sh.waitForFinished(10000));
        QCOMPARE(QString::fromUtf8(sh.readAllStandardOutput()), QStringLiteral("1\n") + path);
    }

    // A program in the build folder names the source tree's rule by its whole path, unless one
    // is installed where this build installs it.
    void TheBuildFolderNamesARuleThatIsThere()
    {
        const QString rule = ShippedUdevRulePath(qEnvironmentVariable("BREVAK_BIN_DIR"));
        QVERIFY2(QFileInfo(rule).isAbsolute() && QFileInfo(rule).isFile(), qPrintable(rule));
        QVERIFY(rule.endsWith(QLatin1String("/70-brevak.rules")));
    }
};

QTEST_GUILESS_MAIN(UdevRuleLocationTest)
#include "UdevRuleLocationTest.moc"
