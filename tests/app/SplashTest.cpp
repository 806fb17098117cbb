// The splash: fixed size, not closable by keys, clicks or the window manager, closed by its timer.
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>

#include "app/CSplashWnd.h"

using brevak::CDlgSplash;

class SplashTest : public QObject {
    Q_OBJECT

private slots:
    void OnlyTheTimerClosesIt()
    {
        QImage picture(CDlgSplash::kWidth, CDlgSplash::kHeight, QImage::Format_RGB32);
        picture.fill(Qt::red);
        CDlgSplash splash(picture, 400);
        int tries = 0;
        // While it runs, everything a user could do to end it early.
        QTimer::singleShot(50, &splash, [&] {
            QTest::keyClick(&splash, Qt::Key_Escape);
            QTest::keyClick(&splash, Qt::Key_F4, Qt::AltModifier);
            QTest::mouseClick(&splash, Qt::LeftButton);
            splash.reject();
            splash.accept();
            QVERIFY(!splash.close());
            tries = splash.isVisible() ? 1 : -1;
        });
        QElapsedTimer clock;
        clock.start();
        const int result = splash.exec();
        QCOMPARE(tries, 1);
        QVERIFY2(clock.elapsed() >= 390, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(splash.size(), QSize(537, 423));
        QCOMPARE(splash.grab().toImage().pixelColor(10, 10), QColor(Qt::red));
    }

    void MissingPictureStillEnds()
    {
        CDlgSplash splash(QImage(), 50);
        QCOMPARE(splash.exec(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(SplashTest)
#include "SplashTest.moc"
