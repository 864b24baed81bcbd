/*
 * Draws one stroke on the mouse input panel, then checks that paging hides it and passes the key
 * on to another window. A catcher widget records the keys it gets and the delay of the first,
 * measured on a clock started just before paging. The catcher is made active before each page
 * call, so that it is in front when the key comes.
 */
#include "board/BoardItemOrder.h"
#include "main/ProgramGlobals.h"
#include "tests/support/KovaTest.h"
#include "tests/support/SaveShot.h"
#include "tools/MouseInputWid.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QWidget>

// On a real X server: Page Down on the mouse input panel hides it, and the window in front
// receives the key after the wait.
class tst_pagekeys : public QObject
{
    Q_OBJECT
private slots:
    void pageDownReachesTheWindowInFront();
};

namespace {
class KeyCatcher : public QWidget
{
public:
    QList<int> keys;
    QElapsedTimer clock;
    // -1 means no key yet; later keys leave the first delay alone.
    qint64 firstAt = -1;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (firstAt < 0)
            firstAt = clock.elapsed();
        keys << event->key();
    }
};

// A plain fill in place of the desktop picture. It reads the screen globals, so they are set
// before the source is handed over.
QPixmap pagekeysDesktop()
{
    QPixmap picture(ScreenWidth, ScreenHeight);
    picture.fill(QColor(90, 140, 90));
    return picture;
}
}

void tst_pagekeys::pageDownReachesTheWindowInFront()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ScreenWidth = 1280;
    ScreenHeight = 1024;
    MouseInputWid::setDesktopSource(pagekeysDesktop);
    MouseInputWid panel;
    panel.setBakImg();
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QWindow *window = panel.windowHandle();
    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(200, 300));
    // Ten steps of (60, 20) from (200, 300) end at (800, 500), the release point; the whole drag
    // makes one board item.
    for (int k = 1; k <= 10; ++k)
        QTest::mouseMove(window, QPoint(200 + 60 * k, 300 + 20 * k));
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(800, 500));
    QCOMPARE(PanelItemOrder.size(), 1);
    grabScreenShot(QRect(0, 0, 1280, 1024), QStringLiteral("mouseinput_xvfb"));

    // The helper is the window in front, as a presentation would be.
    KeyCatcher helper;
    helper.setWindowTitle(QStringLiteral("presentation"));
    helper.setGeometry(100, 100, 300, 200);
    helper.show();
    QVERIFY(QTest::qWaitForWindowExposed(&helper));
    helper.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&helper));

    helper.clock.start();
    panel.respond_pageDown();
    QVERIFY(panel.isHidden());
    QTRY_VERIFY_WITH_TIMEOUT(!helper.keys.isEmpty(), 5000);
    QCOMPARE(helper.keys, QList<int>{Qt::Key_PageDown});
    QVERIFY2(helper.firstAt >= 200, qPrintable(QString::number(helper.firstAt)));

    // Showing the panel again may take the activation, so the helper is activated once more.
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    helper.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&helper));
    panel.respond_pageUp();
    QTRY_COMPARE_WITH_TIMEOUT(helper.keys.size(), 2, 5000);
    QCOMPARE(helper.keys.last(), int(Qt::Key_PageUp));
    // The source belongs to the class and would outlive this panel.
    MouseInputWid::setDesktopSource(nullptr);
}

KOVA_TEST_MAIN(tst_pagekeys)
#include "tst_pagekeys.moc"
