/*
 * Drives a whole board window by clicks and drags through one erasing session. A saved sample page
 * with one stroke is opened, a line is drawn, and each eraser cuts one of the two items. The
 * page's records are captured once after the erasing, and that copy is the yardstick after the
 * page switch and again after save, new and open. The pixels are checked at the same three
 * moments, so both the data and the picture must survive.
 */
#include "board/BoardFile.h"
#include "board/BoardManage.h"
#include "board/PageMgr.h"
#include "board/QPanel.h"
#include "board/Widget.h"
#include "board/ezItemStore.h"
#include "board/ezPaint.h"
#include "board/prepareTmpFolder.h"
#include "main/ProgramGlobals.h"
#include "tests/board/BoardRoad.h"
#include "tests/board/SampleLesson.h"
#include "tests/support/KovaTest.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestAppDir.h"
#include "tests/support/SaveShot.h"
#include "tools/ActionBar.h"
#include "tools/OpenLabelBar.h"

#include <QAbstractButton>
#include <QDataStream>
#include <QDir>
#include <QMouseEvent>
#include <QPushButton>

// A person erases with the tool panel's two erasers: a pen stroke with the stroke eraser,
// part of a line with the rectangle eraser; a page switch, a save and a reopening keep
// both.
class tst_eraserroad : public QObject
{
    Q_OBJECT
private slots:
    void aPersonErasesAndKeepsIt();
};

namespace {
// Opens the popup only when it is hidden, so two file commands can follow each other in either
// state. The getter is called on the popup after that, just before the click.
void fileCommand(ActionBar &bar, QPushButton *(OpenLabelBar::*which)() const)
{
    if (!bar.filePopup()->isVisible())
        click(bar.button(QStringLiteral("FileControl")));
    click((bar.filePopup()->*which)());
}

// Gives the first item of that type in store order, or null when the page has none.
ezPaint *itemOfType(BoardManage &board, int type)
{
    for (ezPaint *item : board.store()->items()) {
        if (item->typeCode() == type)
            return item;
    }
    return nullptr;
}

bool isInk(QRgb c)
{
    return qGray(c) < 100;
}

// What the page shows: the stroke cut where the stroke eraser went, the line where the
// rectangle eraser went, the rest still there.
void checkErased(BoardManage &board, QWidget &window)
{
    // Looked up anew on each call, since reopening the file builds new items. Both pointers are
    // checked before use, and a failed check leaves just this function.
    ezPaint *stroke = itemOfType(board, 400);
    ezPaint *line = itemOfType(board, 406);
    QVERIFY(stroke && line);
    QVERIFY(stroke->hasMask());
    QVERIFY(stroke->mask().contains(char(0)));
    QCOMPARE(line->erasedRects().size(), 1);
    QVERIFY(itemOfType(board, 418));
    QVERIFY(itemOfType(board, 419));
    const QImage shown = window.grab().toImage();
    // On the stroke eraser's path, which ran down x 165 from y 20 to 140.
    QCOMPARE(shown.pixelColor(165, 75), QColor(Qt::white));
    QVERIFY(isInk(shown.pixel(60, 40)));
    // The rectangle went from (210,280) to (250,320) across the line at y 300, so x 230 is erased
    // and x 400 is not.
    QCOMPARE(shown.pixelColor(230, 300), QColor(Qt::white));
    QVERIFY(isInk(shown.pixel(400, 300)));
}
}

void tst_eraserroad::aPersonErasesAndKeepsIt()
{
    TestAppDir dir;
    ScreenWidth = 800;
    ScreenHeight = 600;
    prepareTmpFolder(WorkDirPath);
    // A lesson board with one pen stroke, from an earlier lesson.
    const QString sample = saveSampleLesson();
    QVERIFY(!sample.isEmpty());

    ScriptedPrompts prompts;
    Widget window;
    window.setQuitAction([] {});
    BoardManage &board = *window.board();
    ActionBar &bar = *window.actionBar();
    QPanel *panel = window.toolPanel();
    openFromActionBar(bar, prompts, sample);
    QVERIFY(window.isVisible());
    QVERIFY(panel->isVisible());
    QCOMPARE(board.store()->items().size(), 1);

    click(panel->button(QStringLiteral("pen")));
    click(panel->button(QStringLiteral("line_plain")));
    dragOn(window, QPoint(100, 300), QPoint(500, 300));
    QCOMPARE(board.store()->items().size(), 2);

    click(panel->button(QStringLiteral("eraser")));
    QVERIFY(panel->choices()->isVisible());
    saveShot(*panel, QStringLiteral("erasers.png"));
    click(panel->button(QStringLiteral("eraser_stroke")));
    QCOMPARE(board.toolCode(), 221);
    dragOn(window, QPoint(165, 20), QPoint(165, 140));
    click(panel->button(QStringLiteral("eraser_rect")));
    QCOMPARE(board.toolCode(), 222);
    dragOn(window, QPoint(210, 280), QPoint(250, 320));
    saveShot(window, QStringLiteral("erased.png"));
    checkErased(board, window);
    const QList<QByteArray> erased = pageRecords(board);
    // The sample's stroke, the new line and the two erasers, which are items of the page
    // themselves.
    QCOMPARE(erased.size(), 4);

    // Another page and back.
    click(bar.button(QStringLiteral("NewPage")));
    QCOMPARE(bar.pageText(), QStringLiteral("2/2"));
    QVERIFY(board.store()->items().isEmpty());
    click(bar.button(QStringLiteral("PageUp")));
    QCOMPARE(bar.pageText(), QStringLiteral("1/2"));
    QCOMPARE(pageRecords(board), erased);
    checkErased(board, window);

    // Saved and opened again.
    prompts.queue(0);
    fileCommand(bar, &OpenLabelBar::saveButton);
    QVERIFY(!board.pageManager()->isModified());
    // Empties the board first, so what is compared below can only come from the file.
    fileCommand(bar, &OpenLabelBar::newButton);
    QVERIFY(board.store()->items().isEmpty());
    prompts.queue(sample);
    fileCommand(bar, &OpenLabelBar::openButton);
    QCOMPARE(bar.pageText(), QStringLiteral("1/2"));
    QCOMPARE(pageRecords(board), erased);
    checkErased(board, window);
}

KOVA_TEST_MAIN(tst_eraserroad)
#include "tst_eraserroad.moc"
