#include "tests/support/KovaTest.h"

#include "board/ToolContext.h"
#include "items/Pencil.h"
#include "tests/board/WidgetFixture.h"

#include <QPaintEvent>

namespace {
// Collects the regions the board window is asked to repaint.
class PaintWatch : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent *>(event)->region();
        return false;
    }
    QRegion painted;
};
}

// A pen drawn on the board window with the mouse: each move repaints only the rectangle
// its segment changed, and the window shows the stroke where it was drawn.
class tst_WidgetPenRepaint : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void penMovesRepaintOnlyTheirSegment();

private:
    std::unique_ptr<WindowFixture> m_f;
};

void tst_WidgetPenRepaint::init()
{
    joinWindowProbes();
    // The real pen, drawing into the board's ink.
    ItemClass pen = itemClassOf<Pencil>();
    pen.createForTool = [](int tool, const ToolContext &context, const PenStyle &style,
                           bool) -> std::unique_ptr<ezPaint> {
        return std::make_unique<Pencil>(style, context.pressX, context.pressY, tool);
    };
    ItemClassTable::join(400, pen);
    m_f = std::make_unique<WindowFixture>();
    m_f->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_f->window));
}

void tst_WidgetPenRepaint::cleanup()
{
    m_f.reset();
    leaveAllProbes();
}

void tst_WidgetPenRepaint::penMovesRepaintOnlyTheirSegment()
{
    Widget &w = m_f->window;
    m_f->setToolState(100, Pencil::PenTool, 0, BoardManage::DrawMode);
    m_f->board.setPenColor(Qt::blue);
    m_f->board.penStyle().penWidth = 6;
    QApplication::processEvents();

    PaintWatch watch;
    w.installEventFilter(&watch);
    QTest::mousePress(&w, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
    QApplication::processEvents();
    QRegion moves;
    for (int k = 1; k <= 12; ++k) {
        const QPoint at(40 + 8 * k, 40 + 3 * k);
        QMouseEvent move(QEvent::MouseMove, at, w.mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(&w, &move);
        watch.painted = QRegion();
        QApplication::processEvents();
        // Each move: a small rectangle around the pen, never the whole window.
        QVERIFY(watch.painted.boundingRect().width() < w.width() / 4);
        QVERIFY(watch.painted.boundingRect().height() < w.height() / 4);
        moves += watch.painted;
    }
    QVERIFY(moves.contains(QPoint(100, 62)));
    const QImage shown = w.grab().toImage();
    QCOMPARE(shown.pixelColor(100, 62).blue(), 255);
    QVERIFY(shown.pixelColor(100, 62).red() < 128);

    QTest::mouseRelease(&w, Qt::LeftButton, Qt::NoModifier, QPoint(136, 76));
    QApplication::processEvents();
    QCOMPARE(BoardItemOrder.size(), 1);
    QVERIFY(dynamic_cast<Pencil *>(BoardItemOrder.first()));
    w.removeEventFilter(&watch);
}

KOVA_TEST_MAIN(tst_WidgetPenRepaint)
#include "tst_WidgetPenRepaint.moc"
