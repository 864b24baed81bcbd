/*
 * Takes one board through a full round: five items are dropped on a window, the board is saved to
 * a temporary folder, and a second window opens the saved file and must show the same item types
 * in the same order. The first window lives in an inner block and is gone before the second is
 * built, so the path kept in `saved` links the two halves. After that, pixels of the second window
 * are checked, and clicks hide and show the animated picture's player until a new page removes it.
 * The steps build on each other, so their order matters.
 */
#include "board/BoardFile.h"
#include "board/BoardManage.h"
#include "board/Widget.h"
#include "board/ezItemStore.h"
#include "board/ezPaint.h"
#include "board/prepareTmpFolder.h"
#include "items/QGifWin.h"
#include "items/ezPaint_gif.h"
#include "main/ProgramGlobals.h"
#include "tests/items/MediaItemKit.h"
#include "tests/support/KovaTest.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestAppDir.h"
#include "tools/ActionBar.h"
#include "tools/OpenLabelBar.h"

#include <QDir>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>

// Pictures, an animated picture and document labels as a person meets them: dropped from
// the program's own lists, saved with the board, and opened again from the action bar.
class tst_itemsroad : public QObject
{
    Q_OBJECT
private slots:
    void droppedItemsComeBackWithTheBoard();
};

namespace {
// A failed QVERIFY normally leaves just this helper: the test is marked as failed, but the calling
// test goes on with its next line.
void press(QPushButton *button)
{
    QVERIFY(button);
    QVERIFY(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
}

QVector<int> pageTypes(BoardManage &board)
{
    QVector<int> types;
    for (ezPaint *item : board.store()->items())
        types << item->typeCode();
    return types;
}

// The text has the form kind|path, for example image|/some/photo.png. The mime data lives on the
// stack, so it is valid only until takeDrop returns.
bool drop(Widget &window, const QString &text, const QPoint &at)
{
    QMimeData data;
    data.setText(text);
    return window.takeDrop(&data, at, window.actionBar());
}

QGifWin *playerOf(Widget &window)
{
    const QList<QGifWin *> players = window.findChildren<QGifWin *>();
    return players.isEmpty() ? nullptr : players.last();
}

// The limits leave a margin around pure blue (0, 0, 255). White fails, since its red and green are
// 255.
bool blue(QRgb c)
{
    return qBlue(c) > 200 && qRed(c) < 60 && qGreen(c) < 60;
}
}

void tst_itemsroad::droppedItemsComeBackWithTheBoard()
{
    TestAppDir dir;
    ScreenWidth = 800;
    ScreenHeight = 600;
    prepareTmpFolder(WorkDirPath);
    const QString base = dir.file(QStringLiteral("Courseware"));
    QVERIFY(QDir().mkpath(base));
    QVERIFY(QDir().mkpath(dir.file(QStringLiteral("res"))));
    const QString res = dir.file(QStringLiteral("res/"));
    QVERIFY(writePicture(res + QStringLiteral("photo.png"), 200, 100, QColor(0, 0, 255)));
    QVERIFY(writeFile(res + QStringLiteral("anim.gif"), gifBytes(120, 90, {1, 2})));
    QVERIFY(writeFile(res + QStringLiteral("clip.mp4"), "video"));
    QVERIFY(writeFile(res + QStringLiteral("game.swf"), "FWS"));
    QVERIFY(writeFile(res + QStringLiteral("talk.pdf"), "%PDF"));

    QString saved;
    {
        // Declared before the window so that it is destroyed after it; the scripted answers
        // outlast the window that asks for them.
        ScriptedPrompts prompts;
        Widget window;
        window.setQuitAction([] {});
        BoardManage &board = *window.board();
        QVERIFY(drop(window, QStringLiteral("image|") + res + QStringLiteral("photo.png"), {50, 60}));
        QVERIFY(drop(window, QStringLiteral("image|") + res + QStringLiteral("anim.gif"), {300, 200}));
        QVERIFY(drop(window, QStringLiteral("media|") + res + QStringLiteral("clip.mp4"), {50, 300}));
        QVERIFY(drop(window, QStringLiteral("media|") + res + QStringLiteral("game.swf"), {50, 350}));
        QVERIFY(drop(window, QStringLiteral("office|") + res + QStringLiteral("talk.pdf"), {50, 400}));
        // The kind in the drop text does not settle the type alone: both image drops differ (420
        // and 429), and so do both media drops (421 and 422).
        QCOMPARE(pageTypes(board), QVector<int>({420, 429, 421, 422, 434}));
        // Dropped at (50, 60) with 200 by 100 pixels, the far corner is stored as (250, 160). A
        // QRect made from two points includes both, so this one is 201 wide.
        QCOMPARE(board.store()->items().first()->box(), QRect(QPoint(50, 60), QPoint(250, 160)));
        QVERIFY(QFileInfo(WorkDirPath + QStringLiteral("tmp/0photo.png")).isFile());
        QVERIFY(QFileInfo(WorkDirPath + QStringLiteral("tmp/1anim.gif")).isFile());
        prompts.queue(1);      // the lesson-save question: save
        prompts.queue(base);   // the base folder
        prompts.queue(0);      // "saved"
        QVERIFY(window.SaveFile());
        saved = board.boardFile()->currentFile();
    }
    QVERIFY(QFileInfo::exists(saved));

    ScriptedPrompts prompts;
    Widget window;
    window.setQuitAction([] {});
    ActionBar &bar = *window.actionBar();
    BoardManage &board = *window.board();
    prompts.queue(saved);
    // The open button must be visible for press to accept it, so the popup is opened first unless
    // it already shows.
    if (!bar.filePopup()->isVisible())
        press(bar.button(QStringLiteral("FileControl")));
    press(bar.filePopup()->openButton());
    QVERIFY(window.isVisible());
    QCOMPARE(pageTypes(board), QVector<int>({420, 429, 421, 422, 434}));

    const QImage shown = window.grab().toImage();
    // The centre of the picture, then its last pixel: 200 by 100 from (50, 60) fills x 50 to 249
    // and y 60 to 159. The next check, at x 251, is past the right edge.
    QVERIFY(blue(shown.pixel(150, 110)));
    QVERIFY(blue(shown.pixel(249, 159)));
    QVERIFY(!blue(shown.pixel(251, 110)));
    // Each label shows its icon at its top-left corner.
    for (int y : {300, 350, 400}) {
        const int x = y == 300 ? 50 : 48;
        QVERIFY2(countWhere(shown, [](QRgb c) { return !isWhite(c); }, QRect(x, y, 16, 16)) > 30,
                 qPrintable(QString::number(y)));
    }

    // The GIF plays over its box.
    QGifWin *player = playerOf(window);
    QVERIFY(player);
    QVERIFY(player->isVisible());
    QCOMPARE(player->geometry(), QRect(300, 200, 120, 90));
    QCOMPARE(QColor(shown.pixel(360, 245)).red(), 255);

    // Clicks on it, with the selection tool, hide it and show it again.
    board.setMode(BoardManage::SelectMode);
    // Points given to the player count from its own corner at (300, 200), so (20, 20) here is the
    // same spot as (320, 220) in the window.
    QTest::mouseClick(player, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QVERIFY(!player->isVisible());
    // The board shows the first frame in its place; a click there shows the player again.
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(320, 220));
    QVERIFY(player->isVisible());
    QTest::mouseClick(player, Qt::LeftButton, Qt::NoModifier, QPoint(60, 40));
    QVERIFY(!player->isVisible());

    // A new page takes the player away with the page it belongs to.
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(320, 220));
    QVERIFY(player->isVisible());
    // A QPointer turns null when its object is destroyed, while the plain `player` would be left
    // dangling. The wait below allows for a deletion that happens later in the event loop.
    const QPointer<QGifWin> shownPlayer = player;
    press(bar.button(QStringLiteral("NewPage")));
    QCOMPARE(bar.pageText(), QStringLiteral("2/2"));
    QTRY_VERIFY(!shownPlayer);
}

KOVA_TEST_MAIN(tst_itemsroad)
#include "tst_itemsroad.moc"
