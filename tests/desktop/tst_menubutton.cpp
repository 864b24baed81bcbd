/*
 * Runs tiles alone or inside a desk with a local cloud, a temporary application folder and
 * recorded prompts, and follows a click through to the started process, the cloud calls or the
 * download. Scripts record the folder and arguments they were started with, and the tests compare
 * that record with the expected launch. The cloud keeps a list of called functions, which tests
 * reset before the step they want to count. The start check delay and the drag runner are static
 * settings shared by the tiles, so they are set and restored around each test.
 */
#include "desktop/AppLaunch.h"
#include "desktop/deskMsgBar.h"
#include "download/DownloadManage.h"
#include "download/NetDLFiles.h"
#include "tests/desktop/AppTileDesk.h"
#include "tests/support/KovaTest.h"

#include <QCheckBox>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QWebView>

// The application tile: painting, drag, download display, click, launch, update offer,
// paid downloads and the panel's application commands.
class tst_menubutton : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void captionCutsToFourCharacters();
    void paintingShowsDownloadAndHover();
    void dragStartsOnOnePixelAndCarriesThePoint();
    void addTileIsNeverDragged();
    void downloadDisplayFollowsTheEngine();
    void launchStartsTheScriptWithItsArguments();
    void ticketLaunchAndSecondClick();
    void commandFileLaunch();
    void quickExitShowsTheBoxAtTheFirstCheck();
    void startCheckWithoutProcessShowsNothing();
    void programOutsideIsNotStarted();
    void updateOffer();
    void recommendedDownloadCharges();
    void tileTakesNoSecondClickWhileTheCloudAnswers();
    void chargeScoreTable_data();
    void chargeScoreTable();
    void runAppSlotBranches();
    void changeAppStateWithoutRowDoesNothing();
    void deleteRefusedWhileRunning();
};

namespace {

// An upper limit for steps that wait on a process or the cloud; a wait ends as soon as its
// condition holds.
const int WaitMs = 20000;

// One solid colour stays the same in each pixel after scaling, so painted icons can be compared
// exactly.
QPixmap colourIcon(const QColor &colour)
{
    QPixmap icon(64, 64);
    icon.fill(colour);
    return icon;
}

// Builds a tile without a desk unless a page is passed. With installed false it is a recommended
// tile. The tests hold the result in a unique_ptr.
MenuButton *bareTile(const QString &name, bool installed, MyAppWin *page = nullptr,
                     const QString &id = QStringLiteral("t1"))
{
    return new MenuButton(QStringLiteral("10002"), colourIcon(Qt::darkGreen), QPixmap(), name, QStringLiteral("d"),
                          QStringLiteral("run.sh"), QString(), id, 1, 25, 6, page, QStringLiteral("1.0"), 1, 0,
                          installed, 1, QString());
}

// The tile's own painting, without its children.
QImage ownPaint(QWidget *tile)
{
    // Empty render flags switch off DrawChildren and DrawWindowBackground, which are on by
    // default. What the tile does not paint stays transparent, so labels and progress widgets
    // cannot influence a comparison.
    QImage image(tile->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    tile->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

// Delivers the move synchronously with the held buttons stated explicitly, so the effect can be
// checked on the next line. The event's own button is NoButton, as a move has no button that
// caused it.
void sendMove(QWidget *tile, const QPoint &at, Qt::MouseButtons buttons)
{
    QMouseEvent move(QEvent::MouseMove, at, tile->mapToGlobal(at), Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(tile, &move);
}

// Returns the first match among the twelve applications asked for, or an empty APPLICATION when
// none matches; an empty application_id tells the caller so. The local cloud must be running, so
// callers build their AppTileDesk first.
APPLICATION cloudAppOfClass(const QString &classify)
{
    const QList<APPLICATION> apps = CloudApi::getAppPage(0, 12, QStringLiteral("tongyong"), QString(), QString());
    for (const APPLICATION &app : apps) {
        if (app.main_integral_classify == classify)
            return app;
    }
    return APPLICATION();
}

// Scripted answers for the deskMsgBar boxes, ticking the box's check box first when asked.
void answerBoxes(AppTileDesk &place, int answer, bool tick, QStringList *asked)
{
    // The responder keeps a reference to place and the pointer asked, so it must be removed before
    // either goes out of scope. updateOffer does this at the end of each pass.
    PromptService::setResponder([&place, answer, tick, asked](const PromptRequest &request) {
        *asked << request.text;
        if (tick) {
            // The box is found through the desk's children, and isVisibleTo asks whether its check
            // box would show even if the box itself is not on screen. Boxes that offer no tick are
            // left alone. The tick has to be set before the answer is returned.
            for (deskMsgBar *box : place.desk->findChildren<deskMsgBar *>()) {
                if (box->checkBox->isVisibleTo(box))
                    box->checkBox->setChecked(true);
            }
        }
        return QVariant(answer);
    });
}

}

void tst_menubutton::init()
{
    // The spy in quickExitShowsTheBoxAtTheFirstCheck is built from a signature string, and its
    // ExitStatus argument can be recorded only when the type is registered under that name.
    qRegisterMetaType<QProcess::ExitStatus>("QProcess::ExitStatus");
    // A short delay lets the wait bar go soon after the start. Tests that run the check by hand
    // raise it to 60000 so that the timer cannot get in first.
    MenuButton::setStartCheckMs(20);
}

void tst_menubutton::cleanup()
{
    // Both settings are static and would leak into the next test. Qt Test runs cleanup after a
    // failed check too, so they are restored in that case as well.
    MenuButton::setStartCheckMs(MenuButton::DefaultStartCheckMs);
    MenuButton::setDragRunner(nullptr);
}

void tst_menubutton::captionCutsToFourCharacters()
{
    // Six characters are cut to the first four, while a name of exactly four stays whole. The
    // download text replaces the name only for a tile that is not installed and is downloading; an
    // installed one keeps its name during a download.
    QCOMPARE(tileCaption(QStringLiteral("几何画板工具"), true, false), QStringLiteral("几何画板"));
    QCOMPARE(tileCaption(QStringLiteral("abcd"), true, false), QStringLiteral("abcd"));
    QCOMPARE(tileCaption(QStringLiteral("abcde"), false, false), QStringLiteral("abcd"));
    QCOMPARE(tileCaption(QStringLiteral("abc"), false, true), QStringLiteral("正在下载"));
    QCOMPARE(tileCaption(QStringLiteral("abc"), true, true), QStringLiteral("abc"));

    std::unique_ptr<MenuButton> five(bareTile(QStringLiteral("abcde"), true));
    std::unique_ptr<MenuButton> four(bareTile(QStringLiteral("abcd"), true));
    std::unique_ptr<MenuButton> three(bareTile(QStringLiteral("abc"), true));
    // Both tiles draw "abcd", so their pictures must match. The three-character tile proves that
    // the comparison notices a different caption and is not just matching two blank pictures.
    QCOMPARE(ownPaint(five.get()), ownPaint(four.get()));
    QVERIFY(ownPaint(four.get()) != ownPaint(three.get()));
}

void tst_menubutton::paintingShowsDownloadAndHover()
{
    TestAppDir dir;
    // A recommended tile paints only its caption: "正在下载" while its download shows.
    std::unique_ptr<MenuButton> loading(bareTile(QStringLiteral("abc"), false));
    // The reference tile is simply named with the download text, which has four characters and so
    // is not cut. Its picture is what the loading tile must look like.
    std::unique_ptr<MenuButton> named(bareTile(QStringLiteral("正在下载"), false, nullptr, QStringLiteral("t2")));
    const QImage before = ownPaint(loading.get());
    loading->sltStartTodownloadApp(QStringLiteral("t1"), false);
    // The tile is never shown, so isVisible would be false for all its children. isVisibleTo asks
    // whether the frame would show if the tile did.
    QVERIFY(loading->progressFrame()->isVisibleTo(loading.get()));
    QCOMPARE(loading->toolTip(), QStringLiteral("正在下载abc"));
    QCOMPARE(ownPaint(loading.get()), ownPaint(named.get()));
    QVERIFY(ownPaint(loading.get()) != before);

    // Hovering an installed tile lays the hover picture over its icon.
    std::unique_ptr<MenuButton> tile(bareTile(QStringLiteral("abcd"), true));
    const QImage plain = ownPaint(tile.get());
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(tile.get(), &enter);
    const QImage hovered = ownPaint(tile.get());
    // The expected picture repeats the tile's own steps: the 64 pixel icon is scaled to 42, then
    // the hover picture is scaled and laid on top. Size and transformation mode must match the
    // tile's, or single pixels would differ.
    QImage expected(42, 42, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    {
        QPainter p(&expected);
        p.drawPixmap(0, 0, colourIcon(Qt::darkGreen).scaled(42, 42, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        p.drawPixmap(0, 0, QPixmap(QStringLiteral(":/images/appBtn_h.png")).scaled(42, 42, Qt::IgnoreAspectRatio,
                                                                                   Qt::SmoothTransformation));
    }
    // The icon square starts at 8, 15 within the tile and is 42 pixels wide and high. The next
    // check makes sure that the hover picture really changes it.
    QCOMPARE(hovered.copy(8, 15, 42, 42), expected);
    QVERIFY(plain.copy(8, 15, 42, 42) != expected);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(tile.get(), &leave);
    QCOMPARE(ownPaint(tile.get()), plain);
    // A disabled tile shows no hover.
    QApplication::sendEvent(tile.get(), &enter);
    // The tile is disabled while the hover is still on, without a leave event. The comparison
    // covers the icon square alone, so it says nothing about how a disabled caption is painted.
    tile->setEnabled(false);
    QCOMPARE(ownPaint(tile.get()).copy(8, 15, 42, 42), plain.copy(8, 15, 42, 42));
}

void tst_menubutton::dragStartsOnOnePixelAndCarriesThePoint()
{
    AppTileDesk place;
    place.install(QStringLiteral("a1"), QStringLiteral("画图板"), QStringLiteral("recordargs.sh"));
    place.reload();
    MenuButton *tile = place.tile(QStringLiteral("a1"));
    QVERIFY(tile);
    QByteArray payload;
    QPoint hotSpot;
    QSize picture;
    int drags = 0;
    // The runner stands in for running the drag, which would block until a real drop. The drag's
    // data is copied out here, while the QDrag is known to exist, and the returned action plays
    // the part of the drop's result.
    MenuButton::setDragRunner([&](QDrag *drag) {
        ++drags;
        payload = drag->mimeData()->data(QStringLiteral("image/app-pic"));
        hotSpot = drag->hotSpot();
        picture = drag->pixmap().size();
        return Qt::MoveAction;
    });
    // The tile is hidden by hand first, so that its being shown afterwards can be put down to the
    // handling of the move drop.
    tile->hide();
    QTest::mousePress(tile, Qt::LeftButton, Qt::NoModifier, QPoint(10, 12));
    sendMove(tile, QPoint(11, 12), Qt::LeftButton);
    QCOMPARE(drags, 1);
    // The payload is x and then y as 32-bit big-endian integers: 11 is 0000000b and 12 is
    // 0000000c. Negative values use two's complement, so -2 becomes fffffffe, and 300 becomes
    // 0000012c. Whatever reads the drop has to use the same layout.
    QCOMPARE(payload, QByteArray::fromHex("0000000b0000000c"));
    QCOMPARE(tileDragPayload(QPoint(-2, 300)), QByteArray::fromHex("fffffffe0000012c"));
    // The hot spot is the point of the move, not the point 10, 12 of the press.
    QCOMPARE(hotSpot, QPoint(11, 12));
    QCOMPARE(picture, QSize(58, 80));
    // A move drop shows the tile again.
    QVERIFY(!tile->isHidden());
    // The release that ends the drag is no click: nothing starts.
    QTest::mouseRelease(tile, Qt::LeftButton, Qt::NoModifier, QPoint(11, 12));
    QCOMPARE(place.process(QStringLiteral("a1"))->state(), QProcess::NotRunning);
    // A process that ran and ended is also NotRunning. An empty program name shows that no start
    // was even attempted.
    QVERIFY(place.process(QStringLiteral("a1"))->program().isEmpty());
    QVERIFY(!tile->checkTimer()->isActive());
    // A move without the left button starts nothing.
    QTest::mousePress(tile, Qt::RightButton, Qt::NoModifier, QPoint(10, 12));
    sendMove(tile, QPoint(12, 12), Qt::RightButton);
    QCOMPARE(drags, 1);
}

void tst_menubutton::addTileIsNeverDragged()
{
    AppTileDesk place;
    place.reload();
    MenuButton *add = place.tile(MenuButton::AddTileId);
    QVERIFY(add);
    // With no applications on the desk the add tile takes the first position.
    QCOMPARE(add->pos(), QPoint(25, 6));
    int drags = 0;
    MenuButton::setDragRunner([&](QDrag *) {
        ++drags;
        return Qt::IgnoreAction;
    });
    QTest::mousePress(add, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // The same one-pixel move starts a drag on an application tile, so the zero below comes from
    // the kind of tile and not from the distance.
    sendMove(add, QPoint(11, 10), Qt::LeftButton);
    QCOMPARE(drags, 0);
    // That release ended a drag attempt: the store is not asked for.
    QTest::mouseRelease(add, Qt::LeftButton, Qt::NoModifier, QPoint(11, 10));
    QVERIFY(place.prompts.asked().isEmpty());
    // Any other release opens the store; offline the panel says why it cannot.
    QTest::mouseClick(add, Qt::RightButton);
    QCOMPARE(place.askedTexts(),
             QStringList{"\n\nThe current network is not available, please check the network status.\n"});
}

void tst_menubutton::downloadDisplayFollowsTheEngine()
{
    AppTileDesk place;
    DownloadManage *engine = place.desk->downloadManage();
    QCOMPARE(GlobalDownloadManage, engine);
    const APPLICATION app = cloudAppOfClass(QStringLiteral("basis"));
    QVERIFY(!app.application_id.isEmpty());
    // This tile is made by hand and is not one the page created. It is declared after place and
    // therefore destroyed before it, while its page and the engine still exist.
    std::unique_ptr<MenuButton> tile(bareTile(QStringLiteral("abc"), false, place.desk->appWin(), app.application_id));
    place.reload();
    tile->show();
    QVERIFY(tile->recommendLabel()->isVisibleTo(tile.get()));
    // Without an icon address there is nothing to wait for.
    QTRY_VERIFY(!tile->loadingLabel()->isVisibleTo(tile.get()));

    // Another id's start leaves the tile alone.
    emit engine->sigBeginDownload(QStringLiteral("other"), true);
    // The engine's signals reach the tile whatever application they concern, so the tile has to
    // compare the id with its own.
    QVERIFY(!tile->progressFrame()->isVisibleTo(tile.get()));

    // The fault is set by path, so the cloud's address is cut from the front of the package
    // address. The stalled file keeps the transfer running while the display is examined; a quick
    // finish would change it.
    QVERIFY(place.cloud.setFileFault(app.application_zip.mid(place.cloud.url().size()), QStringLiteral("stall"),
                                     QUrlQuery(QStringLiteral("after=10"))));
    QVERIFY(engine->beginAppDownload(app, false));
    QVERIFY(tile->progressFrame()->isVisibleTo(tile.get()));
    QVERIFY(tile->cancelButton()->isVisibleTo(tile.get()));
    QVERIFY(!tile->recommendLabel()->isVisibleTo(tile.get()));
    // The signal is sent by hand from the real downloader. The fraction is cut and not rounded:
    // 99.9 shows as 99, so the bar does not read 100 before the end.
    emit engine->runningDownloader(app.application_id)->sigUpdateProgress(99.9f);
    QCOMPARE(tile->downloadProgressBar()->value(), 99);
    // A second report connects again; the stop still restores the mark once.
    emit engine->sigBeginDownload(app.application_id, true);

    // Cancelling on the tile must stop the engine's transfer as well as reset the display, so both
    // sides are checked. The tool tip goes back from the download text to the plain name.
    QTest::mouseClick(tile->cancelButton(), Qt::LeftButton);
    QVERIFY(!engine->isDownloading(app.application_id));
    QVERIFY(!tile->progressFrame()->isVisibleTo(tile.get()));
    QVERIFY(!tile->cancelButton()->isVisibleTo(tile.get()));
    QVERIFY(tile->recommendLabel()->isVisibleTo(tile.get()));
    QCOMPARE(tile->toolTip(), QStringLiteral("abc"));

    // Installed: the local icon, the description as tool tip, mark and progress gone.
    QImage icon(64, 64, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    // Saving fails when the folder does not exist yet; the second half then creates it and tries
    // again.
    QVERIFY(icon.save(place.dir.file(QStringLiteral("abc/icon.png"))) || (QDir().mkpath(place.dir.file(QStringLiteral("abc")))
                                                                          && icon.save(place.dir.file(QStringLiteral("abc/icon.png")))));
    tile->markInstalled(QStringLiteral("other"), QStringLiteral("abc/icon.png"), QStringLiteral("x"));
    QVERIFY(!tile->isInstalled());
    // The progress display is switched on again so that markInstalled has something to remove.
    emit engine->sigBeginDownload(app.application_id, false);
    tile->markInstalled(app.application_id, QStringLiteral("abc/icon.png"), QStringLiteral("the description"));
    QVERIFY(tile->isInstalled());
    QCOMPARE(tile->toolTip(), QStringLiteral("the description"));
    QVERIFY(!tile->progressFrame()->isVisibleTo(tile.get()));
    QVERIFY(!tile->recommendLabel()->isVisibleTo(tile.get()));
    QVERIFY(!tile->cancelButton()->isVisibleTo(tile.get()));
    // The point is the middle of the icon square, 8 + 21 and 15 + 21. Red there proves that the
    // local picture replaced the green one given at construction.
    QCOMPARE(ownPaint(tile.get()).pixelColor(29, 36), QColor(Qt::red));
}

void tst_menubutton::launchStartsTheScriptWithItsArguments()
{
    AppTileDesk place;
    place.install(QStringLiteral("a1"), QStringLiteral("画图板"), QStringLiteral("recordargs.sh"),
                  QStringLiteral("-a,,two words,"));
    place.reload();
    MenuButton *tile = place.tile(QStringLiteral("a1"));
    QVERIFY(tile);
    QTest::mouseClick(tile, Qt::LeftButton);
    QVERIFY(tile->waitBar() && tile->waitBar()->isVisible());
    // The bar is 78 pixels square and centred on a 1280 by 1024 screen, which puts it at 601, 473.
    QCOMPARE(tile->waitBar()->pos(), QPoint((1280 - 78) / 2, (1024 - 78) / 2));
    // The first recorded entry is a folder, here the root of the application folder. The rest
    // shows how "-a,,two words," is taken apart: commas separate, empty pieces are dropped, and
    // the space inside a piece separates too, giving three arguments.
    QTRY_COMPARE_WITH_TIMEOUT(place.started(QString()), (QStringList{place.dir.path(), "-a", "two", "words"}), WaitMs);
    // The first check that finds it running takes the bar away.
    QTRY_VERIFY(!tile->waitBar());
    QVERIFY(!tile->checkTimer()->isActive());
    QVERIFY(place.prompts.asked().isEmpty());
    QCOMPARE(place.process(QStringLiteral("a1"))->state(), QProcess::Running);
}

void tst_menubutton::ticketLaunchAndSecondClick()
{
    AppTileDesk place;
    place.install(QStringLiteral("t1"), QStringLiteral("投票器"), QStringLiteral("recordargs.sh"), QString(), 1);
    place.reload();
    MenuButton *tile = place.tile(QStringLiteral("t1"));
    QTest::mouseClick(tile, Qt::LeftButton);
    // The ticket depends on the day, so the expected value is computed with the same functions
    // instead of being a fixed text.
    const LaunchTicket today = launchTicket(QDate::currentDate(), launchTicketKey());
    QTRY_COMPARE_WITH_TIMEOUT(place.started(QStringLiteral("投票器")),
                              (QStringList{place.dir.file(QStringLiteral("投票器")), today.ticket,
                                           QString::number(today.number)}),
                              WaitMs);
    QVERIFY(today.ticket.endsWith(QLatin1Char('=')) && today.ticket.size() == 12);
    // The first click's bar must be gone before the second click; otherwise the check for no bar
    // below would find the old one.
    QTRY_VERIFY(!tile->waitBar());
    QProcess *process = place.process(QStringLiteral("t1"));
    // A restart would give the process another id, so an equal id proves that the first one was
    // left running.
    const qint64 pid = process->processId();
    // A second click while it runs starts nothing and shows no bar.
    QTest::mouseClick(tile, Qt::LeftButton);
    QCOMPARE(process->processId(), pid);
    QVERIFY(!tile->waitBar());
    QVERIFY(!tile->checkTimer()->isActive());
}

void tst_menubutton::commandFileLaunch()
{
    AppTileDesk place;
    place.placeScript(QStringLiteral("recordargs.sh"), QStringLiteral("bin/record.sh"));
    // The file's line shows three rules at once: the backslash is read as a path separator, the
    // path is taken from the root of the application folder, and the quotes keep "y z" together as
    // one argument. The script still runs with the tile's own folder as its first recorded entry.
    QVERIFY(place.dir.write(QStringLiteral("计算器/cmd.txt"), "bin\\record.sh x \"y z\""));
    // The row names Call.exe, but what starts is the script named in cmd.txt.
    place.addRow(QStringLiteral("c1"), QStringLiteral("计算器"), QStringLiteral("Call.exe"), QString());
    place.reload();
    QTest::mouseClick(place.tile(QStringLiteral("c1")), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(place.started(QStringLiteral("计算器")),
                              (QStringList{place.dir.file(QStringLiteral("计算器")), "x", "y z"}), WaitMs);
}

void tst_menubutton::quickExitShowsTheBoxAtTheFirstCheck()
{
    AppTileDesk place;
    place.install(QStringLiteral("q1"), QStringLiteral("记事本"), QStringLiteral("quitnow.sh"));
    place.reload();
    // With a minute's delay the timer stays out of the way, and the check can be run by hand once
    // the process has surely ended.
    MenuButton::setStartCheckMs(60000);
    MenuButton *tile = place.tile(QStringLiteral("q1"));
    // The spy is connected before the click, because the script may end at once and a later spy
    // could miss the signal.
    QSignalSpy ended(place.process(QStringLiteral("q1")), SIGNAL(finished(int, QProcess::ExitStatus)));
    QTest::mouseClick(tile, Qt::LeftButton);
    QVERIFY(tile->waitBar()->isVisible());
    QVERIFY(ended.wait(WaitMs));
    // invokeMethod returns false when no such slot exists, so a renamed slot fails here. In the
    // same thread it runs the slot before returning.
    QVERIFY(QMetaObject::invokeMethod(tile, "sltCheckAppState"));
    QCOMPARE(place.askedTexts(),
             QStringList{"\n\nProgram cannot be started, to determine whether the application is!\n"});
    QVERIFY(!tile->waitBar());
    QVERIFY(!tile->checkTimer()->isActive());
}

void tst_menubutton::startCheckWithoutProcessShowsNothing()
{
    AppTileDesk place;
    place.install(QStringLiteral("q1"), QStringLiteral("记事本"), QStringLiteral("quitnow.sh"));
    place.reload();
    MenuButton::setStartCheckMs(60000);
    MenuButton *tile = place.tile(QStringLiteral("q1"));
    QTest::mouseClick(tile, Qt::LeftButton);
    QVERIFY(tile->checkTimer()->isActive());
    // A logout ended every process meanwhile.
    place.processes.killAll();
    QVERIFY(QMetaObject::invokeMethod(tile, "sltCheckAppState"));
    // This differs from a process that ended by itself: there the check asks with a box, but when
    // the process object is gone it stays silent. The bar and the timer are cleared in both cases.
    QVERIFY(place.prompts.asked().isEmpty());
    QVERIFY(!tile->waitBar());
    QVERIFY(!tile->checkTimer()->isActive());
    // Without a process a click does nothing at all.
    QTest::mouseClick(tile, Qt::LeftButton);
    QVERIFY(!tile->checkTimer()->isActive());
}

void tst_menubutton::programOutsideIsNotStarted()
{
    AppTileDesk place;
    // The program exists on the system but lies outside the application folder. The file is there
    // to be run, so its location is what keeps it from starting.
    place.addRow(QStringLiteral("o1"), QStringLiteral("外面"), QStringLiteral("/bin/true"), QString());
    place.reload();
    MenuButton::setStartCheckMs(60000);
    MenuButton *tile = place.tile(QStringLiteral("o1"));
    QTest::mouseClick(tile, Qt::LeftButton);
    QCOMPARE(place.process(QStringLiteral("o1"))->state(), QProcess::NotRunning);
    // The program name is still empty, so the path was turned down before any start. The user
    // learns of it through the ordinary start check, with the same message as for a program that
    // quits.
    QVERIFY(place.process(QStringLiteral("o1"))->program().isEmpty());
    QVERIFY(QMetaObject::invokeMethod(tile, "sltCheckAppState"));
    QCOMPARE(place.askedTexts(),
             QStringList{"\n\nProgram cannot be started, to determine whether the application is!\n"});
}

void tst_menubutton::updateOffer()
{
    // One row of the decision table: mustUpdate, answer and tick go in, updates and marked are the
    // expected results. The name is there for the failure message.
    struct Case
    {
        const char *name;
        QString mustUpdate;
        int answer;   // QDialog::Accepted: sure
        bool tick;
        bool updates;
        bool marked;
    };
    // A compulsory update goes ahead without a question, so its answer of 0 does not hold it back.
    // The mark is set for one combination alone, a refusal with the tick; a plain refusal leaves
    // no trace.
    const QList<Case> cases = {
        {"must update", QStringLiteral("1"), 0, false, true, false},
        {"sure", QStringLiteral("0"), QDialog::Accepted, false, true, false},
        {"cancel with the tick", QStringLiteral("0"), QDialog::Rejected, true, false, true},
        {"cancel alone", QStringLiteral("0"), QDialog::Rejected, false, false, false},
    };
    for (const Case &c : cases) {
        // A new desk for each row keeps the update requests and the database flag of one case out
        // of the next.
        AppTileDesk place;
        place.install(QStringLiteral("u1"), QStringLiteral("画图板"), QStringLiteral("recordargs.sh"));
        place.reload();
        APPLICATION update;
        update.application_id = QStringLiteral("u1");
        update.application_must_update = c.mustUpdate;
        place.desk->sltReadUpdateXml({update});
        QCOMPARE(place.desk->pendingUpdateList().size(), 1);
        QStringList asked;
        answerBoxes(place, c.answer, c.tick, &asked);
        // The spy must be in place before the click, because the answered question and the relayed
        // signal both happen during it.
        QSignalSpy relayed(place.desk->appWin(), &MyAppWin::sigUpdateVersion);
        QTest::mouseClick(place.tile(QStringLiteral("u1")), Qt::LeftButton);

        const QList<DownloadManage::UpdateRequest> requests = place.desk->downloadManage()->updateRequests();
        QCOMPARE(requests.size(), c.updates ? 1 : 0);
        if (c.updates)
            QCOMPARE(requests.first().first, 1);
        // The update itself may report on its own box; only the question matters here.
        QStringList questions;
        for (const QString &text : qAsConst(asked)) {
            if (text.contains(QLatin1String("Detected a new version")))
                questions << text;
        }
        QCOMPARE(questions, c.mustUpdate == QLatin1String("1") ? QStringList()
                                                                : QStringList{"\n“画图板”Detected a new version, whether to upgrade now?\n"});
        QCOMPARE(relayed.size(), c.marked ? 1 : 0);
        // The flag is read from the database and not from the tile, which shows that the mark was
        // really stored. It must agree with the relayed signal: both appear in the ticked refusal
        // and in no other case.
        dataBaseConn conn;
        QSqlQuery flag(conn.database());
        QVERIFY(flag.exec(QStringLiteral("select UPDATE_FLAG from MNG_APPS_LIST where APP_ID='u1'")) && flag.next());
        QCOMPARE(flag.value(0).toString(), c.marked ? QStringLiteral("1") : QStringLiteral("0"));
        // Declining starts the program; updating does not.
        if (c.updates)
            QVERIFY2(place.process(QStringLiteral("u1"))->program().isEmpty(), c.name);
        else
            QTRY_COMPARE_WITH_TIMEOUT(place.started(QStringLiteral("画图板")).value(0),
                                      place.dir.file(QStringLiteral("画图板")), WaitMs);
        // The responder still refers to place and asked, which both end with this pass of the
        // loop.
        PromptService::setResponder(nullptr);
    }
}

void tst_menubutton::recommendedDownloadCharges()
{
    AppTileDesk place;
    const APPLICATION free = cloudAppOfClass(QStringLiteral("basis"));
    const APPLICATION points = cloudAppOfClass(QStringLiteral("integral"));
    const APPLICATION currency = cloudAppOfClass(QStringLiteral("pay"));
    for (const APPLICATION &app : {free, points, currency}) {
        QVERIFY(!app.application_id.isEmpty());
        // The rows are entered as not installed and with an icon address on the local cloud, so
        // they become recommended tiles that have to load their picture first.
        place.addRow(app.application_id, app.application_name, app.main_program, QString(), 0, QStringLiteral("0"),
                     place.cloud.url() + QStringLiteral("/files/apps/") + app.application_id + QStringLiteral("/icon.png"));
    }
    place.reload();
    QCOMPARE(place.desk->appWin()->recommendedApps().size(), 3);
    MenuButton *freeTile = place.tile(free.application_id);
    QVERIFY(!freeTile->isInstalled());

    // While its web icon loads a click does nothing.
    QVERIFY(freeTile->loadingLabel()->isVisibleTo(freeTile));
    // The call list is emptied before the early click, so the check after the loop can prove that
    // this click booked nothing.
    place.cloud.reset();
    QTest::mouseClick(freeTile, Qt::LeftButton);
    for (const APPLICATION &app : {free, points, currency}) {
        MenuButton *tile = place.tile(app.application_id);
        QTRY_VERIFY_WITH_TIMEOUT(!tile->loadingLabel()->isVisibleTo(tile), WaitMs);
    }
    QVERIFY(!place.functions().contains(QStringLiteral("updateScore")));

    // Free: charged without the check, then downloaded.
    QTest::mouseClick(freeTile, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(freeTile->progressFrame()->isVisibleTo(freeTile), WaitMs);
    QStringList calls = place.functions();
    QVERIFY(!calls.contains(QStringLiteral("checkResDownloaded")));
    // Exactly one booking for one click; a second would charge the user twice. The free class goes
    // through updateScore too but skips checkResDownloaded.
    QCOMPARE(calls.count(QStringLiteral("updateScore")), 1);
    QCOMPARE(place.named(QStringLiteral("updateScore"), 0, QStringLiteral("action")), QStringLiteral("download_software"));
    QVERIFY(place.prompts.asked().isEmpty());

    // Points, unpaid: the cost is asked; cancel stops before the charge.
    MenuButton *pointsTile = place.tile(points.application_id);
    place.cloud.reset();
    QTest::mouseClick(pointsTile, Qt::LeftButton);
    // The tile answers through the event loop, so the calls are compared after its wait for the
    // cloud is over. With no answer queued the question counts as refused, and updateScore is
    // missing from the list.
    QTRY_VERIFY_WITH_TIMEOUT(!pointsTile->isWaitingForCloud(), WaitMs);
    QCOMPARE(place.functions(), QStringList{"checkResDownloaded"});
    QCOMPARE(place.askedTexts(), QStringList{"\n\ndownload the need to 10integral.\n"});
    // Sure: charged and downloaded.
    place.prompts.queue(QDialog::Accepted);
    QTest::mouseClick(pointsTile, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(pointsTile->progressFrame()->isVisibleTo(pointsTile), WaitMs);
    calls = place.functions();
    // The list was not reset after the refused click. The first check belongs to that click, the
    // second check and the booking to the accepted one. Only the first three entries are compared,
    // since the download may add more calls.
    QCOMPARE(calls.mid(0, 3), (QStringList{"checkResDownloaded", "checkResDownloaded", "updateScore"}));
    QCOMPARE(place.askedTexts().size(), 2);

    // Cloud currency with another answer to the check: charged without a question.
    MenuButton *currencyTile = place.tile(currency.application_id);
    // The cloud is made to answer the check with code 1010. The prompt count below stays at 2, so
    // nothing was asked for this tile.
    QVERIFY(place.cloud.setFault(QStringLiteral("checkResDownloaded"), QStringLiteral("wrong-code"),
                                 QUrlQuery(QStringLiteral("code=1010"))));
    QTest::mouseClick(currencyTile, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(currencyTile->progressFrame()->isVisibleTo(currencyTile), WaitMs);
    QCOMPARE(place.askedTexts().size(), 2);
    // Counted since the reset before the points tile: one booking for the points and one for the
    // currency.
    QCOMPARE(place.functions().count(QStringLiteral("updateScore")), 2);
    QCOMPARE(tileCostText(QStringLiteral("pay"), QStringLiteral("5")), QStringLiteral("5cloud currency"));
    // A class that the function does not know gives an empty text and no bare number.
    QCOMPARE(tileCostText(QStringLiteral("vip"), QStringLiteral("5")), QString());
}

void tst_menubutton::tileTakesNoSecondClickWhileTheCloudAnswers()
{
    AppTileDesk place;
    const APPLICATION free = cloudAppOfClass(QStringLiteral("basis"));
    place.addRow(free.application_id, free.application_name, free.main_program, QString(), 0, QStringLiteral("0"),
                 QStringLiteral("about:blank"));
    place.reload();
    MenuButton *tile = place.tile(free.application_id);
    // The loading state would swallow the click, so the end of the picture load is reported by
    // hand.
    tile->slotLoadImgFinish(true);
    place.cloud.reset();
    // The booking request gets no answer, which keeps the tile in its waiting state long enough
    // for further clicks.
    QVERIFY(place.cloud.setFault(QStringLiteral("updateScore"), QStringLiteral("no-answer")));
    QTest::mouseClick(tile, Qt::LeftButton);
    QVERIFY(tile->isWaitingForCloud());
    // The request must have reached the cloud before the extra clicks, so that a count of 1 at the
    // end is the first click's booking.
    QTRY_COMPARE_WITH_TIMEOUT(place.functions().count(QStringLiteral("updateScore")), 1, WaitMs);
    // The GUI goes on meanwhile; a second click books nothing.
    QTest::mouseClick(tile, Qt::LeftButton);
    QTest::mouseClick(tile, Qt::LeftButton);
    QVERIFY(place.cloud.clearFault(QStringLiteral("updateScore")));
    QTRY_VERIFY_WITH_TIMEOUT(!tile->isWaitingForCloud(), WaitMs);
    QCOMPARE(place.functions().count(QStringLiteral("updateScore")), 1);
    // The lost answer reads as no network: nothing was downloaded.
    QCOMPARE(place.askedTexts(), QStringList{"\n\nNetwork connection failed, please check the network status!\n"});
    // Without a confirmed booking the download must not begin, or the application would be had
    // without being charged.
    QVERIFY(!place.desk->downloadManage()->isDownloading(free.application_id));
}

void tst_menubutton::chargeScoreTable_data()
{
    // kind names the cloud's fault and is empty for an ordinary reply; code is the number sent
    // with it. message is empty where no box may appear.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("charged");
    QTest::addColumn<QString>("message");
    QTest::newRow("no reply") << "empty" << QString() << false
                              << "\n\nNetwork connection failed, please check the network status!\n";
    QTest::newRow("1004") << "wrong-code" << "1004" << false << "\n\nI'm sorry, your cloud currency shortage!\n";
    QTest::newRow("1005") << "wrong-code" << "1005" << false << "\n\nSorry, your integral value!\n";
    QTest::newRow("1007") << "wrong-code" << "1007" << false << "\n\nI'm sorry, this resource does not exist!\n";
    // Code 1009 counts as charged although it is not the ordinary reply, and it shows no message.
    // The three codes above it refuse, each with its own text.
    QTest::newRow("1009") << "wrong-code" << "1009" << true << QString();
    QTest::newRow("booked") << QString() << QString() << true << QString();
}

void tst_menubutton::chargeScoreTable()
{
    QFETCH(QString, kind);
    QFETCH(QString, code);
    QFETCH(bool, charged);
    QFETCH(QString, message);
    AppTileDesk place;
    const APPLICATION app = cloudAppOfClass(QStringLiteral("basis"));
    // The "booked" row has an empty kind, so no fault is set and the cloud answers normally.
    if (!kind.isEmpty())
        QVERIFY(place.cloud.setFault(QStringLiteral("updateScore"), kind, QUrlQuery(QStringLiteral("code=") + code)));
    QSignalSpy refreshed(place.desk.get(), &DeskTopWidget::sigRefreshIntegral);
    // chargeScore returns its result directly, so no wait is needed before the prompts, the signal
    // and the recorded request are compared.
    QCOMPARE(place.desk->chargeScore(QStringLiteral("10002"), QStringLiteral("download_software"), app.application_id),
             charged);
    QCOMPARE(place.askedTexts(), message.isEmpty() ? QStringList() : QStringList{message});
    // The points display is refreshed exactly when the charge counts, and that includes code 1009.
    // A refused charge leaves it alone.
    QCOMPARE(refreshed.size(), charged ? 1 : 0);
    QCOMPARE(place.named(QStringLiteral("updateScore"), 0, QStringLiteral("user_id")), QStringLiteral("10002"));
    QCOMPARE(place.named(QStringLiteral("updateScore"), 0, QStringLiteral("id")), app.application_id);
}

void tst_menubutton::runAppSlotBranches()
{
    AppTileDesk place;
    place.install(QStringLiteral("a1"), QStringLiteral("画图板"), QStringLiteral("recordargs.sh"));
    place.reload();
    // The reload asked the cloud for its recommendations; only the commands count here.
    QVERIFY(place.cloud.reset());
    DeskTopWidget *desk = place.desk.get();
    DownloadManage *engine = desk->downloadManage();
    // Gives the four fields a command needs: the word CALLDESKTOP, the application id, the user
    // name and the password.
    const auto command = [](const QString &id) {
        return QStringList{"CALLDESKTOP", id, "teacher", "123456"};
    };

    // Not a command, or too short: nothing.
    desk->setCmdFields({"CALLDESKTOP", "a1", "x"});
    desk->RunAppSLot();
    desk->setCmdFields({"OTHER", "a1", "x", "y"});
    desk->RunAppSLot();
    // Two commands are covered by this one check: the first has the right word but three fields,
    // the second has four fields but the wrong word.
    QVERIFY(place.process(QStringLiteral("a1"))->program().isEmpty());

    // On the desktop and idle: started, with the wait bar.
    desk->setCmdFields(command(QStringLiteral("a1")));
    desk->RunAppSLot();
    MenuButton *tile = place.tile(QStringLiteral("a1"));
    QVERIFY(tile->waitBar() && tile->waitBar()->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(place.started(QStringLiteral("画图板")).value(0), place.dir.file(QStringLiteral("画图板")),
                              WaitMs);
    // The start must be over before the command is repeated, otherwise the timer of the first
    // start could still be active in the check below.
    QTRY_VERIFY(!tile->waitBar());
    // Running: a second command starts nothing.
    const qint64 pid = place.process(QStringLiteral("a1"))->processId();
    // The fields set above are still in place, so this repeats the same command.
    desk->RunAppSLot();
    QCOMPARE(place.process(QStringLiteral("a1"))->processId(), pid);
    QVERIFY(!tile->checkTimer()->isActive());
    // Being upgraded: the message only.
    engine->addUpdateDownloader(QStringLiteral("a1"));
    QVERIFY(engine->isUpdating(QStringLiteral("a1")));
    desk->RunAppSLot();
    QCOMPARE(place.askedTexts(), QStringList{"\n\nApplication is under upgrading.\n"});
    // An application that is on the desktop is served without the cloud: the start, the repeat and
    // the upgrade message made no call.
    QVERIFY(place.functions().isEmpty());

    // The client's own id: fetched, neither charged nor downloaded.
    desk->setCmdFields(command(ClientAppId));
    desk->RunAppSLot();
    QTRY_COMPARE_WITH_TIMEOUT(desk->cmdApp().application_id, ClientAppId, WaitMs);
    QTRY_VERIFY(!desk->isRunAppWaiting());
    QCOMPARE(place.functions(), QStringList{"getAppDetail"});
    // The fields stay as they were in this branch. In the last one they are emptied, which is how
    // the test sees that a command was carried through.
    QCOMPARE(desk->cmdFields(), command(ClientAppId));

    // Already downloading: the transfer window's download page is asked for.
    const APPLICATION app = cloudAppOfClass(QStringLiteral("basis"));
    // Entering the id by hand makes the engine report a running download without a real transfer.
    engine->addRunningDownloader(app.application_id);
    place.cloud.reset();
    desk->setCmdFields(command(app.application_id));
    desk->RunAppSLot();
    // Both conditions are needed: cmdApp still holds the client's id from the step before until
    // the new answer arrives, so a finished wait alone would not show which command was answered.
    QTRY_VERIFY_WITH_TIMEOUT(!desk->isRunAppWaiting() && desk->cmdApp().application_id == app.application_id, WaitMs);
    QCOMPARE(desk->notifyType(), 1);
    QCOMPARE(place.functions(), QStringList{"getAppDetail"});
    // The entry made by hand has to go, or the next run of the same command would take the already
    // downloading branch again.
    engine->stopRunningDownloads();

    // Not on the desktop: fetched, charged, downloaded, the command done.
    place.cloud.reset();
    desk->RunAppSLot();
    // The slot returns while the cloud is still being asked. The waiting flag is what turns the
    // repeated call away, and the single getAppDetail counted below confirms it.
    QVERIFY(desk->isRunAppWaiting());
    // A repeat while the cloud answers is not served twice.
    desk->RunAppSLot();
    QTRY_VERIFY_WITH_TIMEOUT(desk->cmdFields().isEmpty(), WaitMs);
    QCOMPARE(place.functions().mid(0, 2), (QStringList{"getAppDetail", "updateScore"}));
    QCOMPARE(place.functions().count(QStringLiteral("getAppDetail")), 1);
    // The engine may start the transfer or put it in its queue, so either state is accepted.
    QVERIFY(engine->isDownloading(app.application_id) || engine->isWaiting(app.application_id));
}

void tst_menubutton::changeAppStateWithoutRowDoesNothing()
{
    AppTileDesk place;
    DownloadManage *engine = place.desk->downloadManage();
    const APPLICATION app = cloudAppOfClass(QStringLiteral("basis"));
    QSignalSpy begun(engine, &DownloadManage::sigBeginDownload);
    QSignalSpy listed(engine, &DownloadManage::sigDownloadInfo);
    QSignalSpy installed(engine, &DownloadManage::downldOver);
    // The calls made while finding the application are cleared before the signal is sent.
    place.cloud.reset();
    emit engine->sigChangeAppState(app, true);
    // The signal is handled before emit returns, so empty spies mean that nothing began, not that
    // it is still to come.
    QVERIFY(begun.isEmpty() && listed.isEmpty() && installed.isEmpty());
    QVERIFY(engine->runningIds().isEmpty() && engine->waitingIds().isEmpty());
    QVERIFY(!engine->hasAppRecord(app.application_id));

    // With a row of another version the package is fetched again.
    place.addRow(app.application_id, app.application_name, app.main_program, QString());
    emit engine->sigChangeAppState(app, true);
    QVERIFY(engine->isDownloading(app.application_id));
    // The order counts in this list: the package comes first, then the second address with its
    // surrounding blanks removed.
    QCOMPARE(engine->downloadUrlsOf(app.application_id),
             (QStringList{app.application_zip, app.application_anzhuangbao_url.trimmed()}));
    QCOMPARE(begun.size(), 1);
    QCOMPARE(place.desk->notifyType(), 1);
}

void tst_menubutton::deleteRefusedWhileRunning()
{
    AppTileDesk place;
    place.install(QStringLiteral("a1"), QStringLiteral("画图板"), QStringLiteral("recordargs.sh"));
    place.reload();
    MyAppWin *page = place.desk->appWin();
    MenuButton *tile = place.tile(QStringLiteral("a1"));
    // delApplication switches the page's delete mode: this call turns it on, and the same call
    // further down turns it off again.
    page->delApplication();
    QVERIFY(tile->delButton()->isVisibleTo(tile));
    // The add tile has to stay on the page, so it shows no delete button even in delete mode.
    QVERIFY(!place.tile(MenuButton::AddTileId)->delButton()->isVisibleTo(place.tile(MenuButton::AddTileId)));
    // In delete mode a click starts nothing.
    QTest::mouseClick(tile, Qt::LeftButton);
    QVERIFY(place.process(QStringLiteral("a1"))->program().isEmpty());
    page->delApplication();

    QTest::mouseClick(tile, Qt::LeftButton);
    QTRY_COMPARE(place.process(QStringLiteral("a1"))->state(), QProcess::Running);
    tile->sltDelThisApp();
    QCOMPARE(place.askedTexts(), QStringList{"\n\nPlease close the application and then delete it!\n"});
    QVERIFY(page->appEntryMap().contains(QStringLiteral("a1")));
    place.processes.process(QStringLiteral("a1"))->kill();
    // kill returns before the process has ended, so the state must be waited for; deleting too
    // early would be refused again.
    QTRY_COMPARE(place.process(QStringLiteral("a1"))->state(), QProcess::NotRunning);
    tile->sltDelThisApp();
    // The entry is gone from the page's map as soon as the slot returns. The earlier refusal left
    // it in place, so the process state is what decides.
    QVERIFY(!page->appEntryMap().contains(QStringLiteral("a1")));
}

KOVA_TEST_MAIN(tst_menubutton)
#include "tst_menubutton.moc"
