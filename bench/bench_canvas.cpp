// Cost of the drawing surface on a full board page: redrawing every committed stroke into
// the layers, and what one pointer move of a pen costs while the page is that full.
#include "BenchBoard.h"
#include "board/BoardItemOrder.h"
#include "board/ezCanvas.h"
#include "board/ezPaint.h"
#include "items/BrushPenEngine.h"
#include "main/ProgramGlobals.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <benchmark/benchmark.h>

// The same benchmarks build against a surface without partial redraws, which redraws the
// whole page instead, so figures compare before and after.
#if __has_include("board/ItemPaintBounds.h")
#include "board/ItemPaintBounds.h"
#define KOVA_PARTIAL_REDRAW 1
#endif

#include <cmath>
#include <memory>
#include <vector>

namespace {

bool tiny()
{
    return qEnvironmentVariableIntValue("KOVA_BENCH_TINY") == 1;
}

// A committed pen stroke as the page holds it: a polyline of 50 points.
class BenchStroke : public ezPaint
{
public:
    BenchStroke(const QPolygon &points, const QColor &colour, int width)
        : ezPaint(points.first().x(), points.first().y())
        , m_points(points)
    {
        m_colour = colour;
        m_penWidth = width;
        const QRect bounds = points.boundingRect();
        m_topLeft = bounds.topLeft();
        m_bottomRight = bounds.bottomRight();
        recentre();
        updateFrame();
        m_typeCode = 400;
    }

    void paint(QPainter *painter, int dx, int dy) override
    {
        if (paintsNothing)
            return;
        if (sheet) {
            paintPicture(painter, dx, dy);
            return;
        }
        painter->save();
        painter->translate(dx, dy);
        painter->setPen(QPen(m_colour, m_penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->drawPolyline(m_points);
        painter->restore();
    }

    // Set to measure the surface's own share of a redraw.
    static bool paintsNothing;
    // Set to paint each stroke as a picture of its box widened by the pen width, the way
    // a finished pen item paints its cut-out of the ink image. The pictures are views
    // into this one page-size sheet holding every stroke, so they cost no memory of
    // their own.
    static const QImage *sheet;

private:
    void paintPicture(QPainter *painter, int dx, int dy) const
    {
        const QRect area = box().adjusted(-m_penWidth, -m_penWidth, m_penWidth, m_penWidth)
                               .intersected(sheet->rect());
        const QImage picture(sheet->constScanLine(area.top()) + area.left() * 4, area.width(),
                             area.height(), sheet->bytesPerLine(), sheet->format());
        painter->drawImage(area.left() + dx, area.top() + dy, picture);
    }

    QPolygon m_points;
};

bool BenchStroke::paintsNothing = false;
const QImage *BenchStroke::sheet = nullptr;

// Handwriting-like strokes: 50 points a few pixels apart, wandering, anywhere on the page.
QPolygon strokePoints(quint32 &seed, const QSize &page)
{
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) & 0xFFFF;
    };
    QPolygon points;
    double x = next() % page.width();
    double y = next() % page.height();
    double heading = (next() % 628) / 100.0;
    for (int i = 0; i < 50; ++i) {
        points << QPoint(qBound(0, int(x), page.width() - 1), qBound(0, int(y), page.height() - 1));
        heading += (int(next() % 100) - 50) / 120.0;
        const double step = 3 + next() % 4;
        x += step * std::cos(heading);
        y += step * std::sin(heading);
    }
    return points;
}

// A screen-size board page holding the committed strokes, its drawing order filled.
struct FullPage
{
    FullPage()
    {
        const QSize size = tiny() ? QSize(160, 120) : QSize(1920, 1080);
        ScreenWidth = size.width();
        ScreenHeight = size.height();
        canvas = std::make_unique<ezCanvas>();
        canvas->setPageColour(Qt::white);
        canvas->clearToPageColour();
        const int count = tiny() ? 100 : 10000;
        const QColor colours[] = {Qt::black, Qt::red, Qt::blue, QColor(0, 128, 0)};
        quint32 seed = 12345;
        for (int i = 0; i < count; ++i) {
            strokes.push_back(std::make_unique<BenchStroke>(strokePoints(seed, size),
                                                            colours[i % 4], 2 + i % 3));
            strokes.back()->setItemId(i);
            canvas->addItem(strokes.back().get());
        }
        window = QImage(size, QImage::Format_ARGB32_Premultiplied);
        window.fill(Qt::lightGray);
    }

    ~FullPage()
    {
        resetItemOrders();
        resetEraseBuffers();
        ScreenWidth = 0;
        ScreenHeight = 0;
    }

    std::unique_ptr<ezCanvas> canvas;
    std::vector<std::unique_ptr<BenchStroke>> strokes;
    QImage window;   // the window's backing picture
};

// Every committed stroke composed again onto the background (a page is opened, the
// background changes, an item is deleted or undone).
void BM_FullRedraw(benchmark::State &state)
{
    FullPage page;
    for (auto _ : state) {
        page.canvas->redraw(false);
        benchmark::ClobberMemory();
    }
    state.counters["strokes"] = double(page.strokes.size());
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond);

// The same redraw with strokes that paint nothing: what the surface itself spends per
// item (walking the order, the painter state, the erasure check).
void BM_FullRedrawSurfaceShare(benchmark::State &state)
{
    FullPage page;
    BenchStroke::paintsNothing = true;
    for (auto _ : state) {
        page.canvas->redraw(false);
        benchmark::ClobberMemory();
    }
    BenchStroke::paintsNothing = false;
}
BENCHMARK(BM_FullRedrawSurfaceShare)->Unit(benchmark::kMillisecond);

// The same redraw with strokes painted as pictures of their boxes, as finished pen items
// paint.
void BM_FullRedrawPictureStrokes(benchmark::State &state)
{
    FullPage page;
    QImage sheet(page.canvas->screenSize(), QImage::Format_ARGB32_Premultiplied);
    sheet.fill(0);
    {
        QPainter painter(&sheet);
        setCanvasHints(&painter);
        for (const auto &stroke : page.strokes)
            stroke->paint(&painter, 0, 0);
    }
    BenchStroke::sheet = &sheet;
    for (auto _ : state) {
        page.canvas->redraw(false);
        benchmark::ClobberMemory();
    }
    BenchStroke::sheet = nullptr;
}
BENCHMARK(BM_FullRedrawPictureStrokes)->Unit(benchmark::kMillisecond);

// The redraw followed by the window paint that shows it.
void BM_FullRedrawAndShow(benchmark::State &state)
{
    FullPage page;
    for (auto _ : state) {
        page.canvas->redraw(false);
        QPainter painter(&page.window);
        page.canvas->paint(&painter, 1, 0, 0, false);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FullRedrawAndShow)->Unit(benchmark::kMillisecond);

// One pointer move of the pen on the full page: the engine lays the new segment into the
// ink image, and the window is painted from the composed page with the ink over it. The
// committed strokes are not drawn again.
void BM_NewStrokeSegment(benchmark::State &state)
{
    FullPage page;
    page.canvas->redraw(false);
    page.canvas->saveLayer();
    QImage *ink = page.canvas->inkImage();
    BrushPenEngine engine;
    engine.attach(ink->bits(), ink->width(), ink->height());
    engine.setColor(0x0000C0);
    engine.fill(0x646464);
    engine.setMode(2);
    engine.setWidth(state.range(0));
    const float cx = ink->width() / 2.0f;
    const float cy = ink->height() / 2.0f;
    const float radius = qMin(cx, cy) * 0.6f;
    int move = 0;
    QPainter painter(&page.window);
    for (auto _ : state) {
        const float a0 = float(move) * 0.02f;
        const float a1 = float(move + 1) * 0.02f;
        ++move;
        engine.drawLine(cx + radius * std::cos(a0), cy + radius * std::sin(a0),
                        cx + radius * std::cos(a1), cy + radius * std::sin(a1));
#ifdef KOVA_PARTIAL_REDRAW
        // The window repaints the segment's rectangle, as the board window asks.
        const QRect changed = engine.takeDirty();
        page.canvas->addInkDirty(changed);
        painter.setClipRect(changed);
#endif
        page.canvas->paintInk(&painter, 0, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_NewStrokeSegment)->Arg(2)->Arg(20)->ArgName("width")->Unit(benchmark::kMillisecond);

// The segment alone, without the window paint: the engine's share of a move.
void BM_NewStrokeSegmentInkOnly(benchmark::State &state)
{
    FullPage page;
    QImage *ink = page.canvas->inkImage();
    BrushPenEngine engine;
    engine.attach(ink->bits(), ink->width(), ink->height());
    engine.setColor(0x0000C0);
    engine.setMode(2);
    engine.setWidth(2);
    int move = 0;
    for (auto _ : state) {
        const float x = float(10 + (move++ % 100));
        engine.drawLine(x, 40, x + 4, 43);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_NewStrokeSegmentInkOnly)->Unit(benchmark::kMicrosecond);

// Committing a finished stroke: the drawing layer becomes the composed page plus that one
// stroke, and the ink image is cleared; still no full redraw.
void BM_FinishStroke(benchmark::State &state)
{
    FullPage page;
    page.canvas->redraw(false);
    quint32 seed = 777;
    BenchStroke stroke(strokePoints(seed, page.canvas->screenSize()), Qt::black, 2);
    page.canvas->setCurrentItem(&stroke);
    for (auto _ : state) {
        page.canvas->finishStroke();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FinishStroke)->Unit(benchmark::kMillisecond);

// A page of strokes painted as pictures (see BM_FullRedrawPictureStrokes).
struct PicturePage : FullPage
{
    PicturePage()
        : sheet(canvas->screenSize(), QImage::Format_ARGB32_Premultiplied)
    {
        sheet.fill(0);
        {
            QPainter painter(&sheet);
            setCanvasHints(&painter);
            for (const auto &stroke : strokes)
                stroke->paint(&painter, 0, 0);
        }
        BenchStroke::sheet = &sheet;
        canvas->redraw(false);
    }
    ~PicturePage() { BenchStroke::sheet = nullptr; }

    // Takes a stroke off the page, or puts it back at its place, and composes the page.
    void toggle(int index, int position, bool erase)
    {
        BenchStroke *stroke = strokes[size_t(index)].get();
#ifdef KOVA_PARTIAL_REDRAW
        const QRect area = itemPaintBounds(stroke, canvas->screenSize());
#endif
        if (erase)
            canvas->removeItem(stroke);
        else
            BoardItemOrder.insert(position, stroke);
#ifdef KOVA_PARTIAL_REDRAW
        canvas->redrawArea(area);
#else
        canvas->redraw(false);
#endif
    }

    QImage sheet;
};

// The eraser takes one stroke off a full page; the next iteration's undo puts it back.
// Each iteration is one edit: erase and undo alternate.
void BM_EraseOrUndoStroke(benchmark::State &state)
{
    PicturePage page;
    const int index = int(page.strokes.size() / 2);
    bool erase = true;
    for (auto _ : state) {
        page.toggle(index, index, erase);
        erase = !erase;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EraseOrUndoStroke)->Unit(benchmark::kMillisecond);

// Selecting a stroke lifts it off the composed layer with the strokes above it; ending
// the selection puts them back. Each iteration is one of the two.
void BM_ShowOrHideSelection(benchmark::State &state)
{
    PicturePage page;
    BenchStroke *selected = page.strokes[page.strokes.size() - 3].get();
    bool show = true;
    for (auto _ : state) {
        if (show) {
            page.canvas->setSelectedItem(selected);
            page.canvas->redrawAroundSelection(false);
        } else {
            page.canvas->setSelectedItem(nullptr);
            page.canvas->redraw(false);
        }
        show = !show;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ShowOrHideSelection)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char *argv[])
{
    return runGuiBenchmarks(argc, argv);
}
