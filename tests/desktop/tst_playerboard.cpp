/*
 * Runs the board window with a fake player process and scripted file prompts, and follows a media
 * file from the board to the player. One test plays an item from the context menu, takes a
 * screenshot back onto the page and closes the player. The other opens a file by prompt, first
 * cancelled and then answered.
 */
#include "board/BoardManage.h"
#include "board/Widget.h"
#include "board/ezItemStore.h"
#include "board/ezPaint.h"
#include "board/prepareTmpFolder.h"
#include "desktop/CtrlWin.h"
#include "desktop/PlayMainWin.h"
#include "main/ProgramGlobals.h"
#include "tests/desktop/FakePlayer.h"
#include "tests/support/KovaTest.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestAppDir.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

// From a media item on the board to the player and back: the item's play command shows
// the player, and its screenshot lands on the page as a picture.
class tst_playerboard : public QObject
{
    Q_OBJECT
private slots:
    void playCommandAndScreenshotToBoard();
    void openCommandCancelledLeavesNoPlayer();
};

void tst_playerboard::playCommandAndScreenshotToBoard()
{
    TestAppDir dir;
    ScreenWidth = 800;
    ScreenHeight = 600;
    prepareTmpFolder(WorkDirPath);
    ScriptedPrompts prompts;
    FakePlayer fake(dir);
    PlayMainWin::setQueryInterval(0, 3600000);
    Widget window;
    window.setQuitAction([] {});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    BoardManage &board = *window.board();
    QVERIFY(dir.write(QStringLiteral("clip.avi"), "movie"));
    ezPaint *item = board.insertMedia(QStringLiteral("board|") + dir.file(QStringLiteral("clip.avi")), 100, 100);
    QVERIFY(item);
    // The item is selected before the menu opens, since the play command has to be visible for it.
    board.store()->setSelection(item);
    window.showContextMenu();
    QMenu *menu = window.contextMenu();
    QTRY_VERIFY(menu->isVisible());
    QAction *play = window.editAction("slotMediaPlay");
    QVERIFY(play->isVisible());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(play).center());

    PlayMainWin *player = window.mediaPlayer();
    QVERIFY(player);
    QTRY_VERIFY(player->isVisible());
    QCOMPARE(player->playList(), QStringList{QStringLiteral("board|") + dir.file(QStringLiteral("clip.avi"))});
    // The play list keeps the "board|" prefix, but the process receives the bare path. Until the
    // fake has twelve arguments, value(11) yields an empty string, so polling is harmless.
    QTRY_COMPARE(fake.arguments().value(11), dir.file(QStringLiteral("clip.avi")));

    // Counted before the click, so that exactly one new item, the last in the store, can be told
    // apart from the media item.
    const int before = board.store()->items().size();
    QTest::mouseClick(player->m_ctrlWin->m_screenShotBtn, Qt::LeftButton);
    QTRY_COMPARE(board.store()->items().size(), before + 1);
    QCOMPARE(board.store()->items().last()->typeCode(), 420);

    // Closing the player lets the board forget it.
    QTest::mouseClick(player->closeButton(), Qt::LeftButton);
    // Polled, because the window may drop its player only once events have run.
    QTRY_VERIFY(!window.mediaPlayer());
    QCOMPARE(fake.commands().last(), QStringLiteral("quit"));
}

void tst_playerboard::openCommandCancelledLeavesNoPlayer()
{
    TestAppDir dir;
    ScreenWidth = 800;
    ScreenHeight = 600;
    prepareTmpFolder(WorkDirPath);
    ScriptedPrompts prompts;
    FakePlayer fake(dir);
    Widget window;
    window.setQuitAction([] {});
    window.respond_openVSHFile();
    // No answer is queued yet, so this one prompt counts as cancelled.
    QCOMPARE(prompts.asked().size(), 1);
    QCOMPARE(prompts.asked().first().kind, PromptRequest::OpenFile);
    QTRY_VERIFY(!window.mediaPlayer());

    const QString clip = dir.file(QStringLiteral("clip.avi"));
    // The answer must be queued before the call, which asks for the file and shows the player
    // before it returns.
    prompts.queue(clip);
    window.respond_openVSHFile();
    QVERIFY(window.mediaPlayer());
    QVERIFY(window.mediaPlayer()->isVisible());
    QTRY_COMPARE(fake.arguments().value(11), clip);
}

KOVA_TEST_MAIN(tst_playerboard)
#include "tst_playerboard.moc"
