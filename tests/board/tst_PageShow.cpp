#include "tests/support/KovaTest.h"

#include "board/BoardCommands.h"
#include "board/BoardItemOrder.h"
#include "board/BoardManage.h"
#include "board/EraseBuffers.h"
#include "board/ItemPaintBounds.h"
#include "board/PageMgr.h"
#include "board/Widget.h"
#include "board/Work.h"
#include "board/ezCanvas.h"
#include "board/ezItemStore.h"
#include "board/prepareTmpFolder.h"
#include "items/Pencil.h"
#include "main/ProgramGlobals.h"
#include "tests/board/ItemProbe.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestAppDir.h"
#include "tools/ActionBar.h"

#include <QDir>
#include <QPainter>
#include <QThread>
#include <QPushButton>

#include <cmath>
#include <functional>
#include <memory>

namespace {
const int W = 320;
const int H = 200;
// Enough strokes for the page to be rendered in bands.
const int StrokesPerPage = 300;

// Pixels compared whatever format a layer keeps them in.
QImage pixels(const QImage &image)
{
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void feed(ezPaint &item, QEvent::Type type, const QPoint &p)
{
    QMouseEvent e = mouse(type, p.x(), p.y());
    item.creationInput(&e);
}

// Strokes drawn and committed on the current page, as the pen leaves them.
void drawPenStrokes(int count, quint32 &seed, QImage &ink, ezItemStore &store, ezCanvas &canvas,
                    Work &history, PageMgr &mgr)
{
    auto next = [&seed](int n) {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % quint32(n));
    };
    const QSize size = canvas.screenSize();
    for (int i = 0; i < count; ++i) {
        PenStyle style;
        style.colour = QColor::fromHsv(next(360), 255, 200, 120 + next(136));
        style.penWidth = 1 + next(5);
        QPoint at(60, 60);
        auto stroke = std::make_unique<Pencil>(style, at.x(), at.y(),
                                               i % 2 ? int(Pencil::PenTool)
                                                     : int(Pencil::BrushPenTool),
                                               &ink);
        feed(*stroke, QEvent::MouseButtonPress, at);
        for (int k = 0; k < 8; ++k) {
            at += QPoint(next(15) - 7, next(15) - 7);
            feed(*stroke, QEvent::MouseMove, at);
        }
        feed(*stroke, QEvent::MouseButtonRelease, at);
        stroke->moveTo(next(size.width()) - 30, next(size.height()) - 30);
        ezPaint *raw = stroke.get();
        const int id = store.addItem(std::move(stroke));
        canvas.addItem(raw);
        history.record(mgr.currentPageId(), id, Work::ItemDrawn, false);
    }
    canvas.redraw(false);
}

// A board of pages of real pen strokes in a temporary working folder.
struct PenBoard
{
    TestAppDir dir;
    bool prepared = prepare();
    ezItemStore store;
    ezCanvas canvas;
    Work history;
    PageMgr mgr{&store, &canvas, &history, WorkDirPath};
    QImage ink{120, 120, QImage::Format_ARGB32};
    quint32 seed = 11;
    int repaintsNow = 0;
    int repaintsAfterRender = 0;

    PenBoard()
    {
        mgr.setSnapshotPause(0);
        canvas.setRepaintHandler([this](bool now) { ++(now ? repaintsNow : repaintsAfterRender); });
        canvas.clearToPageColour();
    }

    ~PenBoard()
    {
        mgr.waitForPictures();
        resetItemOrders();
        resetEraseBuffers();
    }

    static bool prepare()
    {
        ScreenWidth = W;
        ScreenHeight = H;
        prepareTmpFolder(WorkDirPath);
        return true;
    }

    // Strokes drawn and committed on the current page, as the pen leaves them.
    void drawStrokes(int count) { drawPenStrokes(count, seed, ink, store, canvas, history, mgr); }

    // The page as one painter on the GUI thread draws it, the way it was always drawn.
    QImage drawnByOnePainter() const
    {
        QPixmap page = canvas.background();
        QPainter painter(&page);
        setCanvasHints(&painter);
        for (ezPaint *item : BoardItemOrder)
            ezCanvas::drawItem(item, &painter, 0, 0);
        painter.end();
        return page.toImage();
    }

    // What the window shows in drawing mode.
    QImage window()
    {
        QImage shown(W, H, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&shown);
        canvas.paint(&painter, 1, 0, 0, false);
        painter.end();
        return shown;
    }

    void erase(ezPaint *item)
    {
        const QRect area = itemPaintBounds(item, QSize(W, H));
        canvas.removeItem(item);
        history.record(mgr.currentPageId(), item->itemId(), Work::StrokeErased, false);
        canvas.redrawArea(area);
    }

    // Two pages of strokes, both left once: page 0 is current.
    void twoPagesVisited()
    {
        drawStrokes(StrokesPerPage);
        QVERIFY(mgr.newPage(1));
        drawStrokes(StrokesPerPage);
        QVERIFY(mgr.switchPage(0));
        canvas.finishPendingRender();
    }
};

bool renderLands(ezCanvas &canvas)
{
    return QTest::qWaitFor([&canvas] { return !canvas.renderPending(); }, 10000);
}

// What the teacher does while page 0's render is still on its way.
using Meanwhile = std::function<void(PenBoard &)>;
}
Q_DECLARE_METATYPE(Meanwhile)

// A page shown again first shows the picture it was left with; the render that follows
// on the pool ends with the pixels the single-painter render always gave, whatever the
// teacher did in between.
class tst_PageShow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void keptPictureFirstThenTheSameRender_data();
    void keptPictureFirstThenTheSameRender();
    void changedPageNeverShowsItsOldPicture();
    void pagesNotKeptShowAsBefore_data();
    void pagesNotKeptShowAsBefore();
    void pictureBackgroundUnderTheBands();
    void pageCommandShowsThePictureAtOnce();
    void aPersonTurnsPagesWithTheBarsButtons();
};

void tst_PageShow::init()
{
    resetItemOrders();
    if (QThread::idealThreadCount() < 2)
        QSKIP("bands need two cores");
}

void tst_PageShow::keptPictureFirstThenTheSameRender_data()
{
    QTest::addColumn<Meanwhile>("meanwhile");
    QTest::addColumn<bool>("onPageZero");

    QTest::newRow("nothing") << Meanwhile([](PenBoard &) {}) << true;
    QTest::newRow("the window is painted again")
        << Meanwhile([](PenBoard &b) { b.window(); }) << true;
    QTest::newRow("a stroke is erased") << Meanwhile([](PenBoard &b) {
        b.erase(BoardItemOrder.at(StrokesPerPage / 2));
    }) << true;
    QTest::newRow("the strokes are freed") << Meanwhile([](PenBoard &b) {
        // The render must not read what is gone: it works from its own copies.
        BoardItemOrder.clear();
        b.store.reset(true);
        b.canvas.redraw(false);
    }) << true;
    QTest::newRow("a new stroke is drawn") << Meanwhile([](PenBoard &b) {
        b.canvas.saveLayer();
        b.drawStrokes(1);
    }) << true;
    QTest::newRow("a stroke is moved") << Meanwhile([](PenBoard &b) {
        ezPaint *item = BoardItemOrder.at(3);
        const QRect before = itemPaintBounds(item, QSize(W, H));
        item->moveTo(item->startPoint().x() + 25, item->startPoint().y() + 10);
        b.canvas.redrawArea(QRegion(before) + itemPaintBounds(item, QSize(W, H)));
    }) << true;
    QTest::newRow("another page is shown")
        << Meanwhile([](PenBoard &b) { QVERIFY(b.mgr.switchPage(1)); }) << false;
    QTest::newRow("pages turned quickly") << Meanwhile([](PenBoard &b) {
        QVERIFY(b.mgr.switchPage(1));
        QVERIFY(b.mgr.switchPage(0));
        QVERIFY(b.mgr.switchPage(1));
        QVERIFY(b.mgr.switchPage(0));
    }) << true;
}

void tst_PageShow::keptPictureFirstThenTheSameRender()
{
    QFETCH(Meanwhile, meanwhile);
    QFETCH(bool, onPageZero);
    PenBoard b;
    b.twoPagesVisited();
    const QImage pageZero = b.canvas.drawingLayer()->toImage();
    QVERIFY(b.mgr.switchPage(1));
    b.canvas.finishPendingRender();
    const QImage pageOne = b.canvas.drawingLayer()->toImage();
    QVERIFY(pageZero != pageOne);

    b.repaintsNow = b.repaintsAfterRender = 0;
    QVERIFY(b.mgr.switchPage(0));
    QVERIFY(b.canvas.renderPending());
    QCOMPARE(b.repaintsNow, 1);
    QCOMPARE(pixels(b.window()), pixels(pageZero));
    QCOMPARE(pixels(b.canvas.shownPicture()), pixels(pageZero));

    meanwhile(b);
    QVERIFY(renderLands(b.canvas));
    // No render of a page left meanwhile lands late.
    QCoreApplication::processEvents();
    QCOMPARE(b.mgr.currentIndex(), onPageZero ? 0 : 1);
    const QImage expected = b.drawnByOnePainter();
    QCOMPARE(pixels(b.canvas.drawingLayer()->toImage()), pixels(expected));
    QCOMPARE(pixels(b.canvas.composedLayer().toImage()), pixels(expected));
    QCOMPARE(pixels(b.window()), pixels(expected));
    if (QTest::currentDataTag() == QLatin1String("nothing")) {
        QCOMPARE(pixels(expected), pixels(pageZero));
        QCOMPARE(b.repaintsAfterRender, 1);
    }
}

void tst_PageShow::changedPageNeverShowsItsOldPicture()
{
    PenBoard b;
    b.twoPagesVisited();
    QVERIFY(b.mgr.switchPage(1));
    QVERIFY(b.mgr.switchPage(0));
    // Changed while its render is pending, then left and shown again.
    b.erase(BoardItemOrder.at(0));
    const QImage changed = b.canvas.drawingLayer()->toImage();
    QVERIFY(b.mgr.switchPage(1));
    QVERIFY(b.mgr.switchPage(0));
    QVERIFY(b.canvas.renderPending());
    QCOMPARE(pixels(b.canvas.shownPicture()), pixels(changed));
    QVERIFY(renderLands(b.canvas));
    QCOMPARE(pixels(b.canvas.drawingLayer()->toImage()), pixels(changed));

}

void tst_PageShow::pagesNotKeptShowAsBefore_data()
{
    QTest::addColumn<std::function<void(PenBoard &)>>("setUp");
    QTest::newRow("no pictures kept")
        << std::function<void(PenBoard &)>([](PenBoard &b) { b.mgr.setKeptPictureLimit(0); });
    QTest::newRow("one picture kept, the other page's pushed it out")
        << std::function<void(PenBoard &)>([](PenBoard &b) { b.mgr.setKeptPictureLimit(1); });
}

void tst_PageShow::pagesNotKeptShowAsBefore()
{
    QFETCH(std::function<void(PenBoard &)>, setUp);
    PenBoard b;
    b.drawStrokes(StrokesPerPage);
    QVERIFY(b.mgr.newPage(1));
    b.drawStrokes(StrokesPerPage);
    setUp(b);
    b.repaintsNow = 0;
    QVERIFY(b.mgr.switchPage(0));
    QVERIFY(!b.canvas.renderPending());
    QCOMPARE(b.repaintsNow, 0);
    QCOMPARE(pixels(b.canvas.drawingLayer()->toImage()), pixels(b.drawnByOnePainter()));
    QCOMPARE(pixels(b.window()), pixels(b.drawnByOnePainter()));
}

// Each band lays its own rows of the background under its strokes: a background that
// differs from row to row must come out whole, as one painter draws it.
void tst_PageShow::pictureBackgroundUnderTheBands()
{
    PenBoard b;
    QImage picture(W, H, QImage::Format_RGB32);
    for (int y = 0; y < H; ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < W; ++x)
            line[x] = qRgb(y * 255 / H, (x * 7 + y * 3) & 0xff, x * 255 / W);
    }
    b.canvas.setBackground(QPixmap::fromImage(picture), false);
    b.drawStrokes(StrokesPerPage);
    QVERIFY(b.mgr.newPage(1));
    b.drawStrokes(StrokesPerPage);
    b.mgr.setKeptPictureLimit(0);
    QVERIFY(b.mgr.switchPage(0));
    QVERIFY(!b.canvas.renderPending());
    QCOMPARE(pixels(b.canvas.background().toImage()), pixels(picture));
    QCOMPARE(pixels(b.canvas.drawingLayer()->toImage()), pixels(b.drawnByOnePainter()));
}

// The page command shows the kept picture before the page is read, and the strip gets
// the page's picture without waiting for the render.
void tst_PageShow::pageCommandShowsThePictureAtOnce()
{
    PenBoard b;
    b.twoPagesVisited();
    const QImage pageZero = b.canvas.drawingLayer()->toImage();
    QVERIFY(b.mgr.switchPage(1));
    b.canvas.finishPendingRender();
    QImage seenAtRepaint;
    int itemsAtRepaint = -1;
    b.canvas.setRepaintHandler([&](bool now) {
        if (!now)
            return;
        seenAtRepaint = b.window();
        itemsAtRepaint = BoardItemOrder.size();
    });
    // boardStepPage itself needs the whole window; the page manager's part is the same.
    QVERIFY(b.mgr.switchPage(0));
    b.mgr.snapshot(1);
    QVERIFY(b.canvas.renderPending());
    QCOMPARE(pixels(seenAtRepaint), pixels(pageZero));
    QCOMPARE(itemsAtRepaint, 0);
    QVERIFY(renderLands(b.canvas));
    QCOMPARE(pixels(b.canvas.drawingLayer()->toImage()), pixels(pageZero));
}

// The bar's page buttons show the page left earlier at once and its render after; the
// window ends as it was before the page was left.
void tst_PageShow::aPersonTurnsPagesWithTheBarsButtons()
{
    TestAppDir dir;
    ScreenWidth = 800;
    ScreenHeight = 600;
    prepareTmpFolder(WorkDirPath);
    ScriptedPrompts prompts;
    Widget window;
    window.setQuitAction([] {});
    ActionBar &bar = *window.actionBar();
    BoardManage &board = *window.board();
    PageMgr *pages = board.pageManager();
    pages->setSnapshotPause(0);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto press = [&bar](const char *name) {
        QPushButton *button = bar.button(QLatin1String(name));
        QVERIFY(button && button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
    };
    board.canvas()->clearToPageColour();
    quint32 seed = 5;
    QImage ink(120, 120, QImage::Format_ARGB32);
    drawPenStrokes(StrokesPerPage, seed, ink, *pages->store(), *board.canvas(),
                   *pages->history(), *pages);
    window.repaint();
    const QImage firstPage = window.grab().toImage();
    press("NewPage");
    drawPenStrokes(StrokesPerPage, seed, ink, *pages->store(), *board.canvas(),
                   *pages->history(), *pages);
    window.repaint();
    const QImage secondPage = window.grab().toImage();
    QVERIFY(firstPage != secondPage);

    for (const auto &turn : {std::make_pair("PageUp", firstPage), std::make_pair("PageDown", secondPage)}) {
        press(turn.first);
        QVERIFY2(board.canvas()->renderPending(), turn.first);
        QCOMPARE(pixels(window.grab().toImage()), pixels(turn.second));
        QVERIFY(renderLands(*board.canvas()));
        QCOMPARE(pixels(window.grab().toImage()), pixels(turn.second));
        QCOMPARE(BoardItemOrder.size(), StrokesPerPage);
    }
    pages->waitForPictures();
    resetItemOrders();
    resetEraseBuffers();
}

KOVA_TEST_MAIN(tst_PageShow)
#include "tst_PageShow.moc"
