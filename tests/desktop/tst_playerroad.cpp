#include "desktop/CtrlWin.h"
#include "desktop/MySlider.h"
#include "desktop/PlayMainWin.h"
#include "main/Startup.h"
#include "tests/support/KovaTest.h"
#include "tests/support/WindowMouse.h"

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
};

namespace {

QStringList &warnings()
{
    static QStringList list;
    return list;
}

void keepWarnings(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        warnings() << text;
}

}

void tst_playerroad::initTestCase()
{
    applyAppStyleSheet();
}

void tst_playerroad::barWiredIntoPlayer()
{
    // A slot the window lacks shows only as a warning while the bar connects.
    warnings().clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepWarnings);
    PlayMainWin player;
    qInstallMessageHandler(previous);
    QVERIFY2(warnings().isEmpty(), qPrintable(warnings().join('\n')));
    QVERIFY(player.m_ctrlWin);
    QVERIFY(player.isAncestorOf(player.m_ctrlWin));
}

void tst_playerroad::personClicksTheBar()
{
    PlayMainWin player;
    player.move(40, 40);
    player.show();
    QVERIFY(QTest::qWaitForWindowExposed(&player));
    CtrlWin *bar = player.m_ctrlWin;
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->size(), QSize(640, 60));
    QCOMPARE(bar->mapTo(&player, QPoint(0, bar->height())).y(), player.height());

    for (QPushButton *button : {bar->m_pauseBtn, bar->m_stopBtn, bar->m_openBtn,
                                bar->m_screenShotBtn, bar->m_fullScreenBtn})
        WindowMouse::click(button, button->rect().center());
    MySlider *slider = bar->m_playSlider;
    const QPoint middle(slider->width() / 2, slider->height() / 2);
    WindowMouse::press(slider, middle);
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
    QVERIFY(image.pixelColor(pause.x() - 4, pause.y()) != image.pixelColor(pause.x() - 4, 3));

    // Under the pointer the pause button shows its hover picture (the path without a slash).
    const QPoint hoverCorner = bar->m_pauseBtn->mapToGlobal(QPoint(0, 0));
    const QColor before = player.screen()->grabWindow(0, hoverCorner.x(), hoverCorner.y(), 20, 20)
                              .toImage().pixelColor(3, 10);
    WindowMouse::move(bar->m_pauseBtn, QPoint(10, 10));
    QTRY_VERIFY(bar->m_pauseBtn->underMouse());
    QTest::qWait(50);
    const QImage hovered = player.screen()->grabWindow(0, hoverCorner.x(), hoverCorner.y(), 20, 20).toImage();
    const QImage hoverPicture(QStringLiteral(":images/PauseBtnHover.png"));
    QCOMPARE(hovered.pixelColor(3, 10), hoverPicture.pixelColor(3, 10));
    QVERIFY(hovered.pixelColor(3, 10) != before);
    const QString folder = qEnvironmentVariable("KOVA_SHOT_DIR");
    if (!folder.isEmpty())
        player.grab().save(folder + QStringLiteral("/playerwindow.png"));
}

KOVA_TEST_MAIN(tst_playerroad)
#include "tst_playerroad.moc"
