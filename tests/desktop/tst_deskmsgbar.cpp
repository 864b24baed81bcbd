/*
 * Builds the message box directly and checks its fixed layout, its result code and its reaction to
 * keys and mouse. The data-driven test finds the widgets by object name before running the box,
 * then has one button clicked while exec() blocks. A result of 0 stands for the sure button, and 1
 * for close and cancel as well as for a box not yet answered. Tests that run exec() arrange their
 * click beforehand, since nothing after the call runs until the box ends.
 */
#include "desktop/deskMsgBar.h"
#include "tests/desktop/DeskTestHelpers.h"
#include "tests/support/KovaTest.h"

#include <QLabel>

// The desktop message box: its look by kind, the three ways to end it, and what does
// not end or move it.
class tst_deskmsgbar : public QObject
{
    Q_OBJECT
private slots:
    void kindsAndAnswers_data();
    void kindsAndAnswers();
    void keysLeaveItOpen();
    void onlyALeftDragMovesIt();
    void checkBoxReadsAfterTheBoxEnds();
};

void tst_deskmsgbar::kindsAndAnswers_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    // Kinds 0 and 7 must look alike and differ from kind 1, the question. Kind 1 gets a cancel row
    // of its own because the cancel button is hidden in the others.
    for (int kind : {0, 1, 7}) {
        QTest::addRow("kind %d sure", kind) << kind << "sureBtn" << 0;
        QTest::addRow("kind %d close", kind) << kind << "closebutton" << 1;
    }
    QTest::addRow("kind 1 cancel") << 1 << "CancleBtn" << 1;
}

void tst_deskmsgbar::kindsAndAnswers()
{
    QFETCH(int, kind);
    QFETCH(QString, button);
    QFETCH(int, result);
    deskMsgBar box(nullptr, kind, QStringLiteral(":/images/MsgBar.png"), QStringLiteral("\n\nHello\n"), false);

    QCOMPARE(box.size(), QSize(320, 210));
    QVERIFY(box.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(box.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(!box.testAttribute(Qt::WA_QuitOnClose));
    QCOMPARE(box.result, 1);
    auto *close = box.findChild<QPushButton *>(QStringLiteral("closebutton"));
    auto *text = box.findChild<QLabel *>(QStringLiteral("textLabel"));
    auto *picture = box.findChild<QLabel *>(QStringLiteral("imgLabel"));
    auto *sure = box.findChild<QPushButton *>(QStringLiteral("sureBtn"));
    auto *cancel = box.findChild<QPushButton *>(QStringLiteral("CancleBtn"));
    QCOMPARE(close->geometry(), QRect(278, 22, 22, 22));
    QCOMPARE(text->geometry(), QRect(110, 58, 180, 80));
    QCOMPARE(text->text(), QStringLiteral("\n\nHello\n"));
    QCOMPARE(picture->geometry(), QRect(50, 80, 48, 48));
    QCOMPARE(box.checkBox->geometry(), QRect(200, 120, 100, 20));
    QVERIFY(box.checkBox->isHidden());
    QVERIFY(!box.checkBox->isChecked());
    QVERIFY(sure->isDefault());
    QCOMPARE(sure->text(), QString());
    const bool question = kind == 1;
    QVERIFY(samePicture(picture->pixmap(Qt::ReturnByValue), question ? QStringLiteral(":/images/question.png")
                                                     : QStringLiteral(":/images/info.png")));
    // The cancel button keeps its place even when hidden, and the sure button then takes that same
    // spot at x 210. In a question, sure sits at x 117 and ends at 201, which leaves 9 pixels
    // before cancel.
    QCOMPARE(sure->geometry(), QRect(question ? QPoint(117, 156) : QPoint(210, 156), QSize(84, 32)));
    QCOMPARE(cancel->geometry(), QRect(210, 156, 84, 32));
    QCOMPARE(cancel->isHidden(), !question);
    for (QWidget *child : box.findChildren<QWidget *>())
        QCOMPARE(child->focusPolicy(), Qt::NoFocus);

    answerModalBox(button);
    box.exec();
    QCOMPARE(box.result, result);
    QVERIFY(box.isHidden());
}

void tst_deskmsgbar::keysLeaveItOpen()
{
    deskMsgBar box(nullptr, 1, QStringLiteral(":/images/MsgBar.png"), QStringLiteral("\n\nAsk\n"), true);
    // The zero timer fires inside the event loop of exec(), when the box is already modal. The
    // click on sure at the end is what lets exec() return.
    QTimer::singleShot(0, [&box] {
        for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter})
            QTest::keyClick(QApplication::activeModalWidget(), key);
        QVERIFY(box.isVisible());
        QTest::mouseClick(box.findChild<QPushButton *>(QStringLiteral("sureBtn")), Qt::LeftButton);
    });
    box.exec();
    QCOMPARE(box.result, 0);
}

void tst_deskmsgbar::onlyALeftDragMovesIt()
{
    deskMsgBar box(nullptr, 0, QStringLiteral(":/images/MsgBar.png"), QStringLiteral("\n\nDrag\n"), false);
    box.move(100, 100);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QPoint start = box.pos();

    QTest::mousePress(&box, Qt::RightButton, Qt::NoModifier, QPoint(30, 30));
    dragTo(&box, box.mapToGlobal(QPoint(90, 80)), Qt::RightButton);
    QTest::mouseRelease(&box, Qt::RightButton, Qt::NoModifier, QPoint(90, 80));
    QCOMPARE(box.pos(), start);

    QTest::mousePress(&box, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    // The target is worked out in global coordinates before the box moves. Pressing at (30,30) and
    // dragging by (60,50) must shift the box by exactly that offset.
    dragTo(&box, box.mapToGlobal(QPoint(30, 30)) + QPoint(60, 50), Qt::LeftButton);
    QTest::mouseRelease(&box, Qt::LeftButton, Qt::NoModifier, QPoint(90, 80));
    QCOMPARE(box.pos(), start + QPoint(60, 50));
}

void tst_deskmsgbar::checkBoxReadsAfterTheBoxEnds()
{
    deskMsgBar box(nullptr, 1, QStringLiteral(":/images/MsgBar.png"), QStringLiteral("\n\nUpdate?\n"), true);
    // isHidden() is asked because the box is not shown yet: isVisible() would be false for the
    // child whatever the last constructor argument was.
    QVERIFY(!box.checkBox->isHidden());
    QCOMPARE(box.checkBox->text(), QStringLiteral("Next time no longer remind"));
    answerModalBox(QStringLiteral("CancleBtn"), true);
    box.exec();
    QCOMPARE(box.result, 1);
    QVERIFY(box.checkBox->isChecked());
}

KOVA_TEST_MAIN(tst_deskmsgbar)
#include "tst_deskmsgbar.moc"
