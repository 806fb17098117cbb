// The program's questions and error boxes open with the keyboard on their default button, so
// that a screen reader says the choice Enter would make, and Tab starts from there.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include "app/DialogSkin.h"
#include "app/WindowHooks.h"

using namespace brevak;

class DialogFocusTest : public QObject {
    Q_OBJECT

private slots:
    void defaultButtonHasTheFocus_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("focused");
        QTest::newRow("yes/no, Yes the default (the firmware gate)") << 0 << "&Yes";
        QTest::newRow("ok/cancel, Cancel the default (the reset)") << 1 << "Cancel";
        QTest::newRow("unapplied edits, keep editing the default") << 2 << "Keep editing";
        QTest::newRow("an error's one button") << 3 << "OK";
    }
    void defaultButtonHasTheFocus()
    {
        QFETCH(int, box);
        QFETCH(QString, focused);
        DialogSkin skin(qApp);
        const WindowHooks hooks = WindowHooks::Desktop();
        QString seen;
        // The box runs its own loop: it is looked at and closed from inside that loop.
        QTimer look;
        look.setInterval(20);
        connect(&look, &QTimer::timeout, this, [&] {
            auto* open = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!open || !open->isActiveWindow())
                return;
            const auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
            seen = button ? button->text() : QStringLiteral("(no button)");
            look.stop();
            open->done(0);
        });
        look.start();
        const QString text = QStringLiteral("Question?");
        const QString caption = QStringLiteral("Brevak-10800dpi");
        switch (box) {
            case 0:
                hooks.askYesNo(nullptr, text, caption);
                break;
            case 1:
                hooks.askOkCancel(nullptr, text, caption);
                break;
            case 2:
                hooks.askUnapplied(nullptr, text, caption, QStringLiteral("Apply"),
                                   QStringLiteral("Discard"), QStringLiteral("Keep editing"));
                break;
            default:
                hooks.showError(nullptr, text, caption);
                break;
        }
        QCOMPARE(seen, focused);
    }
};

QTEST_MAIN(DialogFocusTest)
#include "DialogFocusTest.moc"
