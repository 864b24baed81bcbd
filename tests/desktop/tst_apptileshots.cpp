/*
 * Puts the application page into one state after another and saves a picture of each from the real
 * screen. Three installed rows with painted icons and two rows from the cloud's application list
 * go into the database, and a reload turns them into tiles. Download progress, hover, delete mode
 * and the wait bar are then set directly, without a real download or start. Only the set-up and
 * the first grab are checked; what the pictures contain is not compared with anything.
 */
#include "download/DownloadManage.h"
#include "tests/desktop/AppTileDesk.h"
#include "tests/support/KovaTest.h"
#include "tests/support/SaveShot.h"
#include "tools/waitAppBar.h"

#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QTabWidget>

// The application page's tiles as the X server shows them: installed, cut names,
// recommended, downloading, delete mode, and the wait bar of a start.
class tst_apptileshots : public QObject
{
    Q_OBJECT
private slots:
    void tilesOnScreen();
};

namespace {

// Paints a rounded square with one white character on a transparent 64 by 64 image and saves it in
// the test directory, creating the folder first. A failing QVERIFY returns from this helper only:
// the test is marked as failed, but the caller goes on.
void drawIcon(const TestAppDir &dir, const QString &path, const QColor &colour, const QString &mark)
{
    QImage icon(64, 64, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    QFont font;
    font.setPixelSize(34);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 64, 64), Qt::AlignCenter, mark);
    // Ends the painting before the image is saved; the painter would otherwise stay active on it
    // until the function returns.
    p.end();
    QDir().mkpath(QFileInfo(dir.file(path)).absolutePath());
    QVERIFY(icon.save(dir.file(path)));
}

}

void tst_apptileshots::tilesOnScreen()
{
    AppTileDesk place;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The grabs come from the real screen, so the program's sizes are taken from it too.
    ScreenWidth = screen.width();
    ScreenHeight = screen.height();
    drawIcon(place.dir, QStringLiteral("几何画板/icon.png"), QColor(40, 120, 200), QStringLiteral("几"));
    drawIcon(place.dir, QStringLiteral("课堂计时工具/icon.png"), QColor(220, 120, 40), QStringLiteral("计"));
    drawIcon(place.dir, QStringLiteral("投票器/icon.png"), QColor(60, 160, 90), QStringLiteral("投"));
    place.addRow(QStringLiteral("a1"), QStringLiteral("几何画板"), QStringLiteral("run.sh"), QString(), 0,
                 QStringLiteral("1"), QStringLiteral("几何画板/icon.png"));
    place.addRow(QStringLiteral("a2"), QStringLiteral("课堂计时工具"), QStringLiteral("run.sh"), QString(), 0,
                 QStringLiteral("1"), QStringLiteral("课堂计时工具/icon.png"));
    place.addRow(QStringLiteral("a3"), QStringLiteral("投票器"), QStringLiteral("run.sh"), QString(), 0,
                 QStringLiteral("1"), QStringLiteral("投票器/icon.png"));
    const QList<APPLICATION> cloudApps = CloudApi::getAppPage(0, 2, QStringLiteral("tongyong"), QString(), QString());
    // The second entry is used by index further down, so both must be there.
    QCOMPARE(cloudApps.size(), 2);
    // These rows differ from the installed ones in two ways: the flag is "0" instead of "1", and
    // the icon is a web address instead of a path in the test directory. Their pictures therefore
    // arrive later.
    for (const APPLICATION &app : cloudApps)
        place.addRow(app.application_id, app.application_name, app.main_program, QString(), 0, QStringLiteral("0"),
                     place.cloud.url() + QStringLiteral("/files/apps/") + app.application_id + QStringLiteral("/icon.png"));
    place.reload();

    DeskTopWidget *desk = place.desk.get();
    desk->tabWidget()->setTabEnabled(2, true);
    desk->tabWidget()->setCurrentIndex(2);
    desk->move(900, 100);
    desk->show();
    QVERIFY(QTest::qWaitForWindowExposed(desk));
    for (const APPLICATION &app : cloudApps) {
        MenuButton *tile = place.tile(app.application_id);
        // Waits until the loading label is gone, so that the grab shows the icon. isVisibleTo asks
        // about the label relative to its tile, whatever the state of the windows around it.
        QTRY_VERIFY_WITH_TIMEOUT(!tile->loadingLabel()->isVisibleTo(tile), 20000);
    }
    // The second recommended application is downloading.
    MenuButton *downloading = place.tile(cloudApps.at(1).application_id);
    // Emitting the manager's signal directly makes the tile behave as if its download had begun;
    // the next line sets the progress to 40.
    emit desk->downloadManage()->sigBeginDownload(downloading->appId(), false);
    downloading->sltSetDownValue(40.0f);
    // The pointer rests on the first tile.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(place.tile(QStringLiteral("a1")), &enter);
    // The page is a child widget, so its corner is mapped to screen coordinates for the grab.
    const QRect page(desk->appWin()->mapToGlobal(QPoint(0, 0)), QSize(224, 300));
    const QImage tiles = grabScreenShot(page, QStringLiteral("apptiles"));
    QVERIFY(!tiles.isNull());

    // The call works as a switch: this one turns delete mode on for the picture, and the one after
    // the grab turns it off.
    desk->appWin()->delApplication();
    grabScreenShot(page, QStringLiteral("apptiles-delete"));
    desk->appWin()->delApplication();

    MenuButton *tile = place.tile(QStringLiteral("a3"));
    // With a check interval of a minute the bar cannot be taken away before it is grabbed.
    MenuButton::setStartCheckMs(60000);
    tile->showStartWait();
    QVERIFY(QTest::qWaitForWindowExposed(tile->waitBar()));
    grabScreenShot(tile->waitBar()->geometry(), QStringLiteral("apptiles-waitbar"));
    MenuButton::setStartCheckMs(MenuButton::DefaultStartCheckMs);
}

KOVA_TEST_MAIN(tst_apptileshots)
#include "tst_apptileshots.moc"
