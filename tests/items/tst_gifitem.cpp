/*
 * Drives the animated picture item by hand: mouse events go straight to its handlers, and the
 * outcome is read from its box, its record and its player, a child widget of the board window.
 * Each test gets a fresh application folder, a fake board view and a real window from init().
 * Building an item copies the GIF into the tmp folder and creates the player at once, whereas an
 * item read from a record waits for its first paint. Folder, view and window therefore have to be
 * in place before an item is made.
 */
#include "items/QGifWin.h"
#include "items/ezPaint_gif.h"
#include "main/ProgramGlobals.h"
#include "tests/items/MediaItemKit.h"
#include "tests/support/FakeBoardView.h"
#include "tests/support/KovaTest.h"
#include "tests/support/TestAppDir.h"

#include <QDir>
#include <QMovie>

// The animated picture: its copy, box and record, and the player window that follows
// clicks, drags and undo.
class tst_gifitem : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void insertedGifOpensItsPlayerOverTheBox();
    void clicksToggleThePlayerAndDragsCarryIt();
    void undoingTheCreationClosesThePlayer();
    void aPannedBoardStartsThePlayerHidden();
    void thePlayerGoesWithItsItemAndItsPage();
    void rotationChangesNothing();
    void recordBytes();
    void readItemFindsItsFileInThisBoardsFolder();

private:
    QString makeGif(const QString &name, int w = 120, int h = 90);
    std::unique_ptr<TestAppDir> m_dir;
    std::unique_ptr<FakeBoardView> m_view;
    std::unique_ptr<QWidget> m_window;
};

void tst_gifitem::init()
{
    // The folder comes first because WorkDirPath, used two lines below, follows it.
    m_dir = std::make_unique<TestAppDir>();
    QVERIFY(QDir().mkpath(m_dir->file(QStringLiteral("src"))));
    QVERIFY(QDir().mkpath(WorkDirPath + QStringLiteral("tmp")));
    m_view = std::make_unique<FakeBoardView>();
    m_window = std::make_unique<QWidget>();
    m_window->resize(800, 600);
    m_window->show();
    // The view gets a plain pointer and does not own the window; both live until cleanup(). The
    // items are locals of the tests and are gone before that.
    m_view->window = m_window.get();
}

void tst_gifitem::cleanup()
{
    m_window.reset();
    m_view.reset();
    m_dir.reset();
}

// Writes a GIF of three frames into src, apart from the tmp folder, so the item's own copy can be
// told from its source.
QString tst_gifitem::makeGif(const QString &name, int w, int h)
{
    const QString path = m_dir->file(QStringLiteral("src/") + name);
    writeFile(path, gifBytes(w, h, {1, 2, 3}));
    return path;
}

void tst_gifitem::insertedGifOpensItsPlayerOverTheBox()
{
    ezPaint_gif item(makeGif(QStringLiteral("cat.gif")), 300, 200, m_window.get());
    QCOMPARE(item.typeCode(), 429);
    // The box is given by its two corners, (300, 200) plus 120 x 90, which QRect counts as 121 x
    // 91. The player's geometry below is the plain 120 x 90.
    QCOMPARE(item.box(), QRect(QPoint(300, 200), QPoint(420, 290)));
    QCOMPARE(item.rotationCentre(), QPoint(360, 245));
    QCOMPARE(item.startPoint(), QPoint(0, 0));
    const QString copy = WorkDirPath + QStringLiteral("tmp/0cat.gif");
    QCOMPARE(item.fileName(), copy);
    QVERIFY(QFileInfo(copy).isFile());
    QGifWin *player = item.player();
    QVERIFY(player);
    QCOMPARE(player->parentWidget(), m_window.get());
    QCOMPARE(player->geometry(), QRect(300, 200, 120, 90));
    QCOMPARE(player->windowTitle(), copy);
    QVERIFY(player->isVisible());
    QVERIFY(player->movie() && player->movie()->isValid());
    QCOMPARE(player->movie()->frameCount(), 3);
    // The board paints the first frame (red) itself.
    const QImage page = render(item);
    QVERIFY(isRed(page.pixel(310, 210)));
    // A point 10 pixels right of the box, showing that the frame is not painted beyond it.
    QVERIFY(isWhite(page.pixel(430, 210)));
}

void tst_gifitem::clicksToggleThePlayerAndDragsCarryIt()
{
    ezPaint_gif item(makeGif(QStringLiteral("cat.gif")), 300, 200, m_window.get());
    QGifWin *player = item.player();
    // A click is a press and a release at one point with no move between them, sent through the
    // same handler as a drag.
    auto click = [&item](const QPoint &p) {
        QMouseEvent press = mouse(QEvent::MouseButtonPress, p.x(), p.y());
        item.dragEvent(&press);
        QMouseEvent release = mouse(QEvent::MouseButtonRelease, p.x(), p.y());
        item.dragEvent(&release);
    };
    click(QPoint(310, 210));
    QVERIFY(!player->isVisible());
    click(QPoint(310, 210));
    QVERIFY(player->isVisible());
    click(QPoint(310, 210));
    QVERIFY(!player->isVisible());

    // A drag keeps the hidden player hidden, moved to the new place.
    QMouseEvent press = mouse(QEvent::MouseButtonPress, 310, 210);
    item.dragEvent(&press);
    QMouseEvent move = mouse(QEvent::MouseMove, 350, 230);
    item.dragEvent(&move);
    QVERIFY(!player->isVisible());
    QMouseEvent release = mouse(QEvent::MouseButtonRelease, 350, 230);
    item.dragEvent(&release);
    QVERIFY(!player->isVisible());
    // The drag from (310, 210) to (350, 230) is 40 right and 20 down, so the corner goes from
    // (300, 200) to (340, 220). The hidden player is moved too, ready for when it is shown again.
    QCOMPARE(player->pos(), QPoint(340, 220));
    QCOMPARE(item.box(), QRect(QPoint(340, 220), QPoint(460, 310)));

    // The drag's press counted as a click: the next click leaves it hidden, the one
    // after shows it.
    click(QPoint(350, 230));
    QVERIFY(!player->isVisible());
    click(QPoint(350, 230));
    QVERIFY(player->isVisible());
    // A shown player hides during a drag and comes back at the new place.
    item.dragEvent(&press);
    QVERIFY(!player->isVisible());
    QMouseEvent back = mouse(QEvent::MouseMove, 300, 200);
    item.dragEvent(&back);
    QMouseEvent drop = mouse(QEvent::MouseButtonRelease, 300, 200);
    item.dragEvent(&drop);
    QVERIFY(player->isVisible());
    QCOMPARE(player->pos(), QPoint(330, 210));
}

void tst_gifitem::undoingTheCreationClosesThePlayer()
{
    ezPaint_gif item(makeGif(QStringLiteral("cat.gif")), 300, 200, m_window.get());
    QGifWin *player = item.player();
    // True undoes and false redoes. The undo lets go of the movie but keeps the player widget,
    // which is why the same pointer can still be asked afterwards.
    QVERIFY(item.undoRedo(true));
    QVERIFY(item.isDeleted());
    QVERIFY(!player->isVisible());
    QVERIFY(!player->movie());
    // Redo brings it back playing.
    QVERIFY(item.undoRedo(false));
    QVERIFY(player->isVisible());
    QVERIFY(player->movie() && player->movie()->state() == QMovie::Running);
}

void tst_gifitem::aPannedBoardStartsThePlayerHidden()
{
    // The mode must be set before the item is built, since the constructor creates the player and
    // settles whether it shows.
    m_view->mode = 4;
    ezPaint_gif item(makeGif(QStringLiteral("cat.gif")), 300, 200, m_window.get());
    QVERIFY(item.playerCreated());
    QVERIFY(!item.player()->isVisible());
}

void tst_gifitem::thePlayerGoesWithItsItemAndItsPage()
{
    // A QPointer turns null when its object is destroyed, so it can be asked after the item has
    // gone. The checks wait in the event loop because the player need not be deleted at once.
    QPointer<QGifWin> player;
    {
        ezPaint_gif item(makeGif(QStringLiteral("cat.gif")), 300, 200, m_window.get());
        player = item.player();
    }
    QTRY_VERIFY(!player);

    // The board window closes every player before it leaves the page.
    ezPaint_gif item(makeGif(QStringLiteral("dog.gif")), 10, 10, m_window.get());
    player = item.player();
    // The slot is called by its name, so renaming it still compiles but makes this call return
    // false.
    QVERIFY(QMetaObject::invokeMethod(player, "sltCloseMovie"));
    QVERIFY(!player->isVisible());
    QTRY_VERIFY(!player);
    // The item outlives its player here and must not keep a pointer to the deleted widget.
    QVERIFY(!item.player());
}

void tst_gifitem::rotationChangesNothing()
{
    ezPaint_gif item(makeGif(QStringLiteral("cat.gif")), 300, 200, m_window.get());
    const QByteArray before = recordOf(item);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseMove, QEvent::MouseButtonRelease}) {
        QMouseEvent event = mouse(type, 500, 500);
        // The item reports the events as handled, yet neither its angle nor a byte of its record
        // may change.
        QVERIFY(item.rotateEvent(&event));
    }
    QCOMPARE(item.angle(), 0.0);
    QCOMPARE(recordOf(item), before);
}

void tst_gifitem::recordBytes()
{
    ezPaint_gif item(makeGif(QStringLiteral("cat.gif")), 300, 200, m_window.get());
    Bytes expected;
    // The record starts with place and size, then four zeros, the path of the copy and the base
    // part.
    expected.i32(300).i32(200).i32(120).i32(90).i32(0).i32(0).i32(0).i32(0);
    text(expected, WorkDirPath + QStringLiteral("tmp/0cat.gif")).raw(baseRecordOf(item));
    QCOMPARE(recordOf(item), expected.b);

    std::unique_ptr<ezPaint> read = readItem(429, expected.b);
    QVERIFY(read);
    QCOMPARE(recordOf(*read), expected.b);
    Bytes negative;
    // The same layout with a width of -1: a negative size must end the read as corrupt data
    // instead of giving an item with an impossible box.
    negative.i32(300).i32(200).i32(-1).i32(90).i32(0).i32(0).i32(0).i32(0);
    text(negative, QStringLiteral("x.gif")).raw(baseRecordOf(item));
    QDataStream::Status status = QDataStream::Ok;
    readItem(429, negative.b, &status);
    QCOMPARE(status, QDataStream::ReadCorruptData);
}

void tst_gifitem::readItemFindsItsFileInThisBoardsFolder()
{
    ezPaint_gif item(makeGif(QStringLiteral("cat.gif")), 300, 200, m_window.get());
    const QByteArray bytes = recordOf(item);

    // The board opened elsewhere: its page folder holds the copy under the same name.
    TestAppDir moved;
    // WorkDirPath now points into the second folder, while the record still holds the path in the
    // first one.
    QVERIFY(QDir().mkpath(WorkDirPath + QStringLiteral("tmp")));
    // One frame of kind 2, which is painted green, where the first copy starts with red. As both
    // files exist, the colour tells which one was read.
    QVERIFY(writeFile(WorkDirPath + QStringLiteral("tmp/0cat.gif"), gifBytes(120, 90, {2})));
    std::unique_ptr<ezPaint> read = readItem(429, bytes);
    auto *gif = static_cast<ezPaint_gif *>(read.get());
    QVERIFY(!gif->playerCreated());
    QCOMPARE(gif->sourcePath(), WorkDirPath + QStringLiteral("tmp/0cat.gif"));
    // The first paint reads the frame and opens the player in the board window.
    const QImage page = render(*gif);
    QCOMPARE(QColor(page.pixel(310, 210)), QColor(0, 255, 0));
    QVERIFY(gif->playerCreated());
    QCOMPARE(gif->player()->geometry(), QRect(300, 200, 120, 90));

    // Neither here nor at the stored path: an empty item, no movie to play.
    QVERIFY(QFile::remove(WorkDirPath + QStringLiteral("tmp/0cat.gif")));
    // The stored path is a second place to look, so the first copy has to go as well before the
    // item can come up empty.
    QVERIFY(QFile::remove(item.fileName()));
    std::unique_ptr<ezPaint> empty = readItem(429, bytes);
    auto *none = static_cast<ezPaint_gif *>(empty.get());
    QVERIFY(none->sourcePath().isEmpty());
    render(*none);
    QVERIFY(none->firstFrame().isNull());
    // Even without a file the paint creates a player with a movie object, so callers find an empty
    // file name and not a null movie.
    QVERIFY(none->player()->movie()->fileName().isEmpty());
}

KOVA_TEST_MAIN(tst_gifitem)
#include "tst_gifitem.moc"
