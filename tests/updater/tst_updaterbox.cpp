/*
 * Runs the updater's message box inside the test process, working on a fixture folder. The first
 * test passes 60000 as the second argument, so the box stays in its opening state while its look
 * and its deafness to keys are checked. The second passes 0 and follows the box until it hides,
 * then checks the exit code, the copied file and the recorded program start.
 */
#include "UpdaterFixture.h"
#include "updater/deskMsgBar.h"

#include <QApplication>
#include <QLabel>
#include <QMovie>
#include <QtTest>

class tst_updaterbox : public QObject
{
    Q_OBJECT
private slots:
    void boxAsHandedOver();
    void copyEndsInTheStartedProgram();
};

void tst_updaterbox::boxAsHandedOver()
{
    UpdaterFixture dir;
    deskMsgBar box(dir.path(), 60000);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCOMPARE(box.size(), QSize(320, 210));
    QVERIFY(box.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(box.windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(box.windowTitle(), QStringLiteral("Tazel教育云客户端升级"));

    QLabel *text = nullptr;
    QLabel *animation = nullptr;
    // The two labels are told apart by whether they carry a movie; if either kind is missing, its
    // pointer stays null and the next check fails.
    for (QLabel *label : box.findChildren<QLabel *>())
        (label->movie() ? animation : text) = label;
    QVERIFY(text && animation);
    QCOMPARE(text->geometry(), QRect(13, 147, 295, 50));
    QCOMPARE(text->text(), QStringLiteral("云客户端升级中，请稍候 ..."));
    QCOMPARE(animation->geometry(), QRect(140, 78, 40, 40));
    QVERIFY(animation->movie()->isValid());
    QCOMPARE(animation->movie()->state(), QMovie::Running);
    QVERIFY(animation->movie()->frameCount() > 1);

    // No key closes the box while the files may be moving.
    for (int key : {int(Qt::Key_Escape), int(Qt::Key_Return), int(Qt::Key_Space)})
        QTest::keyClick(&box, Qt::Key(key));
    QTest::keyClick(&box, Qt::Key_F4, Qt::AltModifier);
    QVERIFY(box.isVisible());
}

void tst_updaterbox::copyEndsInTheStartedProgram()
{
    UpdaterFixture dir;
    QVERIFY(dir.installStandIn(dir.file("TZDesk")));
    QVERIFY(dir.write(dir.update("a.txt"), "new a"));
    deskMsgBar box(dir.path(), 0);
    box.show();
    QTRY_VERIFY_WITH_TIMEOUT(!box.isVisible(), 20000);
    QCOMPARE(box.exitCode(), 0);
    QCOMPARE(dir.read(dir.file("a.txt")), QByteArray("new a"));
    // The start record can appear after the box has gone, so it is polled for.
    QTRY_COMPARE_WITH_TIMEOUT(dir.standInStarts(dir.path()).size(), 1, 20000);
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Qt needs this call when a resource file is compiled into a static library.
    Q_INIT_RESOURCE(updater);
    tst_updaterbox test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_updaterbox.moc"
