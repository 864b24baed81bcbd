/*
 * Shows the player window on the screen, drives it with pointer presses and compares both the
 * widgets' state and pixels grabbed from the screen. The tests go from the wiring of the bar,
 * through clicks with a quiet fake player, to a generated clip whose plain colour proves that
 * video reaches the surface. playState is static and the screen sizes are globals, so these
 * outlive a single window. Grabs come after waits, since painting and window changes finish later
 * than the calls that start them.
 */
#include "desktop/CtrlWin.h"
#include "desktop/MySlider.h"
#include "desktop/PlayMainWin.h"
#include "desktop/PlayWin.h"
#include "main/ProgramGlobals.h"
#include "main/Startup.h"
#include "tests/desktop/FakePlayer.h"
#include "tests/support/KovaTest.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestAppDir.h"
#include "tests/support/WindowMouse.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>

// The media player window with its real control bar on a real X display: every control
// the bar connects lands on a slot of the window, and a person's clicks move the bar.
class tst_playerroad : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void barWiredIntoPlayer();
    void personClicksTheBar();
    void clipOnTheScreenAndTheWindowModes();
};

namespace {

// A static inside a function, because a Qt message handler is a plain function without a context
// pointer and needs a place it can reach. barWiredIntoPlayer empties the list before use.
QStringList &warnings()
{
    static QStringList list;
    return list;
}

// Debug and info messages are dropped, while warnings and more severe ones are kept. As long as it
// is installed it replaces the previous handler, so what it records is not printed.
void keepWarnings(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        warnings() << text;
}

}

void tst_playerroad::initTestCase()
{
    // QtTest runs this once before the other tests, so the style sheet is in place before their
    // windows are built.
    applyAppStyleSheet();
    ScreenWidth = QGuiApplication::primaryScreen()->virtualGeometry().width();
    ScreenHeight = QGuiApplication::primaryScreen()->virtualGeometry().height();
}

void tst_playerroad::barWiredIntoPlayer()
{
    // A slot the window lacks shows only as a warning while the bar connects.
    warnings().clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepWarnings);
    // The constructor alone runs under the temporary handler. The previous one is back before the
    // checks, so their own output takes the usual way.
    PlayMainWin player;
    qInstallMessageHandler(previous);
    QVERIFY2(warnings().isEmpty(), qPrintable(warnings().join('\n')));
    QVERIFY(player.m_ctrlWin);
    QVERIFY(player.isAncestorOf(player.m_ctrlWin));
}

void tst_playerroad::personClicksTheBar()
{
    TestAppDir dir;
    ScriptedPrompts prompts;
    FakePlayer fake(dir, "quiet");
    PlayMainWin player;
    player.move(40, 40);
    player.show();
    QVERIFY(QTest::qWaitForWindowExposed(&player));
    CtrlWin *bar = player.m_ctrlWin;
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->size(), QSize(640, 60));
    // The bar's lower edge, y = 60 in its own coordinates, has to fall on the lower edge of the
    // window.
    QCOMPARE(bar->mapTo(&player, QPoint(0, bar->height())).y(), player.height());

    // No file has been opened yet, so pause, stop and screenshot must raise no prompt of their
    // own; otherwise the count below would be more than 1.
    for (QPushButton *button : {bar->m_pauseBtn, bar->m_stopBtn, bar->m_openBtn, bar->m_screenShotBtn})
        WindowMouse::click(button, button->rect().center());
    // The open button asked for a file; cancelled, nothing plays.
    QCOMPARE(prompts.asked().size(), 1);
    QCOMPARE(prompts.asked().first().kind, PromptRequest::OpenFile);
    QCOMPARE(PlayMainWin::playState, int(PlayMainWin::Stopped));
    player.SlotPlayBtn(dir.file(QStringLiteral("a.avi")));
    QTRY_VERIFY(bar->m_playSlider->isEnabled());
    MySlider *slider = bar->m_playSlider;
    const QPoint middle(slider->width() / 2, slider->height() / 2);
    WindowMouse::press(slider, middle);
    // A press puts the handle under the pointer at once, without a drag. m_sliderHeld stays 1
    // until the release, after which m_sliderPos holds the same 500.
    QCOMPARE(slider->value(), 500);
    QCOMPARE(bar->m_sliderHeld, 1);
    WindowMouse::release(slider, middle);
    QCOMPARE(bar->m_sliderHeld, 0);
    QCOMPARE(bar->m_sliderPos, 500);

    // The bar as the screen shows it, kept beside the test's output.
    QTest::qWait(50);
    const QPoint corner = bar->mapToGlobal(QPoint(0, 0));
    const QPixmap shot = player.screen()->grabWindow(0, corner.x(), corner.y(), bar->width(), bar->height());
    QCOMPARE(shot.size(), QSize(640, 60));
    QVERIFY(shot.save(QStringLiteral("playerbar.png")));
    // The background shows at the free left end; the picture buttons differ from it.
    const QImage image = shot.toImage();
    const QColor free = image.pixelColor(20, 30);
    QCOMPARE(free, QPixmap(QStringLiteral(":/images/MainWinBottom.png")).toImage().pixelColor(20, 30));
    const QPoint pause = bar->m_pauseBtn->geometry().center();
    // Both pixels lie in the column four left of the button's centre, one at the button's middle
    // and one at row 3, near the top of the bar.
    QVERIFY(image.pixelColor(pause.x() - 4, pause.y()) != image.pixelColor(pause.x() - 4, 3));

    // Under the pointer the pause button shows its hover picture (the path without a slash).
    const QPoint hoverCorner = bar->m_pauseBtn->mapToGlobal(QPoint(0, 0));
    // The colour from before the pointer arrives is kept to prove a change; a match with the hover
    // picture alone would not show one.
    const QColor before = player.screen()->grabWindow(0, hoverCorner.x(), hoverCorner.y(), 20, 20)
                              .toImage().pixelColor(3, 10);
    WindowMouse::move(bar->m_pauseBtn, QPoint(10, 10));
    // underMouse turns true with the enter event, but the repaint may come later, hence the
    // further wait before the grab.
    QTRY_VERIFY(bar->m_pauseBtn->underMouse());
    QTest::qWait(50);
    const QImage hovered = player.screen()->grabWindow(0, hoverCorner.x(), hoverCorner.y(), 20, 20).toImage();
    const QImage hoverPicture(QStringLiteral(":images/PauseBtnHover.png"));
    QCOMPARE(hovered.pixelColor(3, 10), hoverPicture.pixelColor(3, 10));
    QVERIFY(hovered.pixelColor(3, 10) != before);
    // Pictures for a person to look at are saved when KOVA_SHOT_DIR is set; no check depends on
    // them.
    const QString folder = qEnvironmentVariable("KOVA_SHOT_DIR");
    if (!folder.isEmpty())
        player.grab().save(folder + QStringLiteral("/playerwindow.png"));
}

// Reads the widget's rectangle off the screen instead of asking the widget to paint. Window 0
// stands for the whole screen, which is why the corner is mapped to global coordinates. Video that
// another process draws into the surface can be seen this way, while QWidget::grab would give Qt's
// own painting.
static QImage tst_playerroadGrab(QWidget *widget)
{
    const QPoint corner = widget->mapToGlobal(QPoint(0, 0));
    return widget->screen()->grabWindow(0, corner.x(), corner.y(), widget->width(), widget->height()).toImage();
}

// Each channel may be off by up to 39, as a colour is not kept exactly through video encoding and
// conversion. For the clip's red of 224, a grabbed 185 still passes and 184 does not.
static bool tst_playerroadNear(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 && qAbs(a.blue() - b.blue()) < 40;
}

void tst_playerroad::clipOnTheScreenAndTheWindowModes()
{
    TestAppDir dir;
    ScriptedPrompts prompts;
    FakePlayer real(dir, "answer", QStringLiteral("real"), QStringLiteral("x11"));
    ScreenWidth = QGuiApplication::primaryScreen()->virtualGeometry().width();
    ScreenHeight = QGuiApplication::primaryScreen()->virtualGeometry().height();
    const QString clip = dir.file(QStringLiteral("clip.avi"));
    const QColor colour(0xE0, 0x60, 0x20);
    // Thirty seconds leave the clip running during the steps below, so the final Stopped comes
    // from the close button and not from the clip's end.
    QVERIFY(FakePlayer::makeClip(clip, QStringLiteral("color=c=0xE06020:size=320x240:rate=25"), 30));

    PlayMainWin player;
    CtrlWin *bar = player.m_ctrlWin;
    player.move(40, 40);
    player.show();
    QVERIFY(QTest::qWaitForWindowExposed(&player));
    player.SlotPlayBtn(QStringLiteral("board|") + clip);
    QTRY_COMPARE_WITH_TIMEOUT(bar->m_timeLabel->text(), QStringLiteral("00:00:01"), 10000);
    PlayWin *surface = player.surfaces().first();
    // The picture comes from the X server: the player drew it into the surface.
    QTRY_VERIFY_WITH_TIMEOUT(tst_playerroadNear(tst_playerroadGrab(surface).pixelColor(surface->rect().center()), colour), 5000);
    const QString folder = qEnvironmentVariable("KOVA_SHOT_DIR");
    if (!folder.isEmpty())
        tst_playerroadGrab(&player).save(folder + QStringLiteral("/playerclip.png"));

    // A click on the video pauses and a second one continues; a drag moves the window.
    const QPoint middle = surface->rect().center();
    WindowMouse::click(surface, middle);
    QCOMPARE(PlayMainWin::playState, int(PlayMainWin::Paused));
    WindowMouse::click(surface, middle);
    QCOMPARE(PlayMainWin::playState, int(PlayMainWin::Playing));
    const QPoint before = player.pos();
    WindowMouse::press(surface, middle);
    WindowMouse::move(surface, middle + QPoint(50, 30));
    // The window moved with the pointer, which is over the same place of the video again.
    WindowMouse::release(surface, middle);
    QTRY_COMPARE(player.pos(), before + QPoint(50, 30));
    // Still playing: the release that ends a drag must not count as a click, which would have
    // paused.
    QCOMPARE(PlayMainWin::playState, int(PlayMainWin::Playing));

    WindowMouse::click(bar->m_fullScreenBtn, bar->m_fullScreenBtn->rect().center());
    QTRY_VERIFY(player.isFullScreen());
    QTRY_COMPARE(player.size(), QSize(ScreenWidth, ScreenHeight));
    QVERIFY(player.controlBox()->isHidden());
    // The surface's centre is worked out anew for the full-screen size, and the video must be
    // drawn there as well.
    QTRY_VERIFY_WITH_TIMEOUT(tst_playerroadNear(tst_playerroadGrab(surface).pixelColor(surface->rect().center()), colour), 5000);
    QTest::keyClick(&player, Qt::Key_Escape);
    QTRY_VERIFY(!player.isFullScreen());
    QTRY_COMPARE(player.size(), QSize(640, 540));

    WindowMouse::click(player.minButton(), player.minButton()->rect().center());
    QTRY_COMPARE(player.size(), QSize(72, 72));
    QVERIFY(player.isMini());
    // Shrinking to the small window pauses the clip. The double click below restores the size and
    // also continues playback.
    QCOMPARE(PlayMainWin::playState, int(PlayMainWin::Paused));
    QTest::qWait(50);
    const QImage mini = tst_playerroadGrab(&player);
    if (!folder.isEmpty())
        mini.save(folder + QStringLiteral("/playermini.png"));
    QCOMPARE(mini.pixelColor(36, 36), QImage(QStringLiteral(":/images/MainMinWin.png")).pixelColor(36, 36));
    QTest::mouseDClick(player.windowHandle(), Qt::LeftButton, {}, QPoint(36, 36));
    QTRY_VERIFY(!player.isMini());
    QTRY_COMPARE(player.size(), QSize(640, 540));
    QCOMPARE(PlayMainWin::playState, int(PlayMainWin::Playing));

    WindowMouse::click(player.closeButton(), player.closeButton()->rect().center());
    QCOMPARE(PlayMainWin::playState, int(PlayMainWin::Stopped));
    QVERIFY(prompts.asked().isEmpty());
}

KOVA_TEST_MAIN(tst_playerroad)
#include "tst_playerroad.moc"
