/*
 * Puts the desktop panel and a question box on a real screen, grabs what the screen shows and
 * looks for the resource pictures in the grab. Both tests move their window, show it, wait until
 * it is exposed and hand it to grabScreen; the returned image goes to pictureAt with coordinates
 * counted from the window's top-left corner. The comparison tolerates colour differences and
 * partly covered pictures, so it checks placement rather than exact rendering. The grabs are also
 * saved as PNG files for viewing.
 */
#include "desktop/ClickedLabel.h"
#include "desktop/DeskTopWidget.h"
#include "desktop/TitleBar.h"
#include "desktop/deskMsgBar.h"
#include "main/ProgramGlobals.h"
#include "main/Startup.h"
#include "tests/support/KovaTest.h"
#include "tests/support/TestAppDir.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

// The panel and a question box as the X server shows them: every picture at its place.
class tst_deskshots : public QObject
{
    Q_OBJECT
private slots:
    void panelOnScreen();
    void questionBoxOnScreen();
};

namespace {

QImage grabScreen(QWidget *window, const QString &name)
{
    // Exposure does not mean that painting has finished, so the window gets 200 ms more. Window id
    // 0 then grabs the screen itself, including anything that covers the window there.
    QTest::qWait(200);
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0, window->x(), window->y(),
                                                                      window->width(), window->height()).toImage();
    // Without KOVA_SHOT_DIR the pictures go beside the registry root: a root of /tmp/t/reg gives
    // /tmp/t/shots.
    const QString folder = qEnvironmentVariableIsSet("KOVA_SHOT_DIR")
                               ? qEnvironmentVariable("KOVA_SHOT_DIR")
                               : QFileInfo(qEnvironmentVariable("KOVA_REGISTRY_ROOT")).path() + QStringLiteral("/shots");
    QDir().mkpath(folder);
    shot.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    return shot;
}

// Most of the picture's opaque pixels are on screen at `at`.
bool pictureAt(const QImage &shot, const QPoint &at, const QString &resource, const QSize &size = QSize())
{
    QImage picture(resource);
    if (size.isValid())
        picture = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    int opaque = 0, same = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor want = picture.pixelColor(x, y);
            // Translucent pixels blend with what lies behind them, so the picture alone can't tell
            // their colour on screen.
            if (want.alpha() < 255)
                continue;
            ++opaque;
            const QColor got = shot.pixelColor(at + QPoint(x, y));
            // Differences of 20, 20 and 19 add up to 59 and match; 20, 20 and 20 make 60 and do
            // not.
            if (qAbs(got.red() - want.red()) + qAbs(got.green() - want.green()) + qAbs(got.blue() - want.blue()) < 60)
                ++same;
        }
    }
    qInfo() << resource << "at" << at << same << "of" << opaque;
    // A resource that fails to load has no pixels; the minimum of 10 makes it fail instead of
    // passing as 0 of 0. With 200 opaque pixels, 140 must match.
    return opaque >= 10 && same >= opaque * 7 / 10;
}

}

void tst_deskshots::panelOnScreen()
{
    TestAppDir dir;
    ScreenWidth = 1280;
    ScreenHeight = 1024;
    DeskTopWidget desk;
    desk.move(200, 100);
    // Counting down from 4 leaves the 3 that the badge must show at the end.
    desk.setUpdateCount(4);
    desk.decrementUpdateCount();
    desk.show();
    QVERIFY(QTest::qWaitForWindowExposed(&desk));
    const QImage shot = grabScreen(&desk, QStringLiteral("panel"));

    // Button positions are relative to the title bar, so the bar's own position is added to reach
    // panel coordinates.
    const QPoint bar = desk.titleBar()->pos();
    QVERIFY(pictureAt(shot, bar + desk.titleBar()->setupButton()->pos(), QStringLiteral(":/images/setup.png")));
    QVERIFY(pictureAt(shot, bar + desk.titleBar()->minimizeButton()->pos(), QStringLiteral(":/images/x.png")));
    QVERIFY(pictureAt(shot, bar + desk.titleBar()->closeButton()->pos(), QStringLiteral(":/images/guan.png")));
    QVERIFY(pictureAt(shot, QPoint(16, 602), QStringLiteral(":/images/tabBack1.png")));
    QVERIFY(pictureAt(shot, QPoint(185, 610), QStringLiteral(":/images/infoBtn.png")));
    QCOMPARE(desk.updateBadge()->text(), QStringLiteral("3"));
}

void tst_deskshots::questionBoxOnScreen()
{
    deskMsgBar box(nullptr, 1, QStringLiteral(":/images/MsgBar.png"),
                   QStringLiteral("\n\nDuvidudoz avovo detection to new version, whether to upgrade now?\n"), true);
    applyAppStyleSheet();
    box.move(300, 300);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QImage shot = grabScreen(&box, QStringLiteral("question-box"));
    QVERIFY(pictureAt(shot, QPoint(50, 80), QStringLiteral(":/images/question.png")));
    QVERIFY(pictureAt(shot, QPoint(117, 156), QStringLiteral(":/images/sure_button.png")));
    QVERIFY(pictureAt(shot, QPoint(210, 156), QStringLiteral(":/images/nay_button.png")));
    QVERIFY(pictureAt(shot, QPoint(278, 22), QStringLiteral(":/images/close_btn.png")));
}

KOVA_TEST_MAIN(tst_deskshots)
#include "tst_deskshots.moc"
