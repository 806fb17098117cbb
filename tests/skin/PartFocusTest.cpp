// The keyboard among a widget's painted parts: Tab order in reading order with the widget's child
// widgets between the parts, entering and leaving from both sides, arrows in a one-of-many group,
// and the keys kept from the window.
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "skin/FocusableParts.h"

namespace brevak {
namespace {

// Two options of one group on the top line with a child field between them, a button and a
// disabled button below, and a hidden one.
class PartsWidget : public QWidget, public FocusableParts {
public:
    explicit PartsWidget(QWidget* parent, bool childFirst) : QWidget(parent), FocusableParts(this)
    {
        setObjectName("parts");
        field = new QLineEdit(this);
        field->setObjectName("field");
        field->setGeometry(childFirst ? QRect(2, 6, 30, 16) : QRect(60, 6, 40, 16));
        resize(200, 80);
    }

    int AccessiblePartCount() const override { return 5; }
    AccessiblePart DescribePart(int index) const override
    {
        static const QRect kRects[] = {{40, 8, 12, 12}, {120, 8, 12, 12}, {120, 40, 30, 14},
                                       {10, 40, 30, 14}, {60, 60, 10, 10}};
        AccessiblePart part;
        part.rect = kRects[index];
        part.name = QString("part %1").arg(index);
        if (index < 2) {
            part.role = QAccessible::RadioButton;
            part.checked = chosen == index;
            part.group = 1;
        }
        part.enabled = index != 3;
        part.visible = index != 4;
        return part;
    }

    QLineEdit* field;
    int chosen = 0;
    QList<int> clicks;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        for (int i = 0; i < AccessiblePartCount(); ++i)
            if (DescribePart(i).rect.contains(event->position().toPoint())) {
                clicks << i;
                if (i < 2)
                    chosen = i;
            }
    }
};

// Counts the keys that reach it: a key a part kept never does.
class Window : public QWidget {
public:
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override { keys << event->key(); }
};

}  // namespace

class PartFocusTest : public QObject {
    Q_OBJECT

    // "parts:N" for a part, else the focus widget's name.
    QString Where() const
    {
        QWidget* focus = QApplication::focusWidget();
        if (focus == parts_)
            return QString("parts:%1").arg(parts_->FocusedPart());
        return focus ? focus->objectName() : QString("none");
    }
    QStringList Walk(Qt::Key key, int presses)
    {
        QStringList seen;
        for (int i = 0; i < presses; ++i) {
            QTest::keyClick(QApplication::focusWidget(), key,
                            key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            QCoreApplication::processEvents();
            seen << Where();
        }
        return seen;
    }
    void Build(bool childFirst)
    {
        window_ = std::make_unique<Window>();
        before_ = new QPushButton("before", window_.get());
        before_->setObjectName("before");
        before_->setGeometry(0, 0, 60, 20);
        parts_ = new PartsWidget(window_.get(), childFirst);
        parts_->move(0, 30);
        after_ = new QPushButton("after", window_.get());
        after_->setObjectName("after");
        after_->setGeometry(0, 120, 60, 20);
        window_->resize(220, 150);
        window_->show();
        QApplication::setActiveWindow(window_.get());
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        before_->setFocus(Qt::OtherFocusReason);
    }

    std::unique_ptr<Window> window_;
    QPushButton* before_ = nullptr;
    PartsWidget* parts_ = nullptr;
    QPushButton* after_ = nullptr;

private slots:
    void cleanup() { window_.reset(); }

    // Forward and back through the same stops; the disabled and the hidden part are no stops,
    // and Shift+Tab comes in at the last stop although the window's chain finds the child first.
    void tabVisitsEveryStopInReadingOrder_data()
    {
        QTest::addColumn<bool>("childFirst");
        QTest::addColumn<QStringList>("forward");
        QTest::newRow("part first") << false
                                    << QStringList{"parts:0", "field", "parts:1", "parts:2", "after"};
        QTest::newRow("child first") << true
                                     << QStringList{"field", "parts:0", "parts:1", "parts:2", "after"};
    }
    void tabVisitsEveryStopInReadingOrder()
    {
        QFETCH(bool, childFirst);
        QFETCH(QStringList, forward);
        Build(childFirst);
        QCOMPARE(Walk(Qt::Key_Tab, forward.size()), forward);
        QStringList back = forward;
        std::reverse(back.begin(), back.end());
        back = back.mid(1) << "before";
        QCOMPARE(Walk(Qt::Key_Backtab, back.size()), back);
        QVERIFY(parts_->clicks.isEmpty());
    }

    // The arrows move among the group's options and pick each as a click does, and stop at the
    // ends; elsewhere they do nothing. No arrow, Enter, Escape, Space or F1 reaches the window,
    // and none of them clicks.
    void arrowsMoveAmongOptionsAndKeysStayInside()
    {
        Build(false);
        Walk(Qt::Key_Tab, 1);
        QCOMPARE(Where(), QString("parts:0"));
        QCOMPARE(Walk(Qt::Key_Right, 2), (QStringList{"parts:1", "parts:1"}));
        QCOMPARE(parts_->clicks, QList<int>{1});
        QCOMPARE(parts_->chosen, 1);
        QCOMPARE(Walk(Qt::Key_Up, 1), QStringList{"parts:0"});
        QCOMPARE(parts_->chosen, 0);
        parts_->clicks.clear();
        Walk(Qt::Key_Tab, 3);
        QCOMPARE(Where(), QString("parts:2"));
        for (Qt::Key key : {Qt::Key_Left, Qt::Key_Down, Qt::Key_Return, Qt::Key_Enter,
                            Qt::Key_Escape, Qt::Key_Space, Qt::Key_F1})
            QCOMPARE(Walk(key, 1), QStringList{"parts:2"});
        QCOMPARE(parts_->clicks, QList<int>{});
        QCOMPARE(window_->keys, QList<int>{});
    }
};

}  // namespace brevak

QTEST_MAIN(brevak::PartFocusTest)
#include "PartFocusTest.moc"
