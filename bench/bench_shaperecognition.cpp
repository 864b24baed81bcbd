// Cost of recognising a sketched shape: a 300-point stroke of the shape-recognition pen
// from its release to the hand-over of the recognised shape to the teaching-tool manager
// (the engine's recognition, the walk of its result, the picture), for a rough circle and
// a rough triangle; and the press that sets the engine up with its resource.
#include "bench/BenchMain.h"
#include "board/BoardView.h"
#include "items/GraphScript.h"
#include "items/ShapeRecognitionResult.h"
#include "tests/support/SketchStrokes.h"
#include "tools/ezToolsMgr.h"

#include <QDir>
#include <QMouseEvent>

#include <memory>

namespace {

// Times the two ends of a sketched stroke. A prepared outline goes to a GraphScript as press,
// moves and release, and the recognised shape comes back through the view set in CurrentBoardView,
// whose own tool manager receives it. One benchmark times the release alone, the other a pen's
// whole life around a single click. Both need the program folder as working directory before the
// first press.
class ToolsView : public BoardView
{
public:
    ezToolsMgr *recognitionTools() const override { return const_cast<ezToolsMgr *>(&tools); }
    ezToolsMgr tools;
};

void feed(GraphScript &pen, QEvent::Type type, const QPointF &p)
{
    // Qt reports the buttons still held after the event, so a release carries an empty button
    // state while press and move carry the left one.
    QMouseEvent e(type, p, Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                  Qt::NoModifier);
    pen.creationInput(&e);
}

// Exactly 300 points of a rough outline.
QVector<QPointF> strokeOf(int shape)
{
    SketchStrokes::Sketch s;
    s.jitter = 2;
    s.start = 0.3;
    QVector<QPointF> outline =
        shape == 0 ? SketchStrokes::ellipse(QPointF(500, 400), 200, 190, 0, s)
                   : SketchStrokes::polygon({QPointF(300, 600), QPointF(800, 620), QPointF(520, 180)}, s);
    QVector<QPointF> out;
    // Spreads 300 picks evenly and keeps both ends: with 600 outline points, i = 150 takes index
    // 300 and i = 299 takes 599. A shorter outline repeats points; an empty one is not allowed.
    for (int i = 0; i < 300; ++i)
        out << outline[int(qint64(i) * (outline.size() - 1) / 299)];
    return out;
}

bool useProgramFolder()
{
    const QString bin = qEnvironmentVariableIsSet("KOVA_BIN_DIR")
                            ? qEnvironmentVariable("KOVA_BIN_DIR")
                            : QStringLiteral(KOVA_BIN_DIR_DEFAULT);
    return QDir::setCurrent(bin);
}

void BM_ShapeRelease(benchmark::State &state)
{
    if (!useProgramFolder()) {
        state.SkipWithError("no program folder");
        return;
    }
    ToolsView view;
    CurrentBoardView = &view;
    const QVector<QPointF> stroke = strokeOf(int(state.range(0)));
    QMouseEvent release(QEvent::MouseButtonRelease, stroke.last(), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    for (auto _ : state) {
        state.PauseTiming();
        // Each round needs its own pen, since the release ends the stroke. The press has used
        // point 0, so the moves start at 1.
        auto pen = std::make_unique<GraphScript>(PenStyle(), int(stroke[0].x()), int(stroke[0].y()));
        feed(*pen, QEvent::MouseButtonPress, stroke[0]);
        for (int i = 1; i < stroke.size(); ++i)
            feed(*pen, QEvent::MouseMove, stroke[i]);
        state.ResumeTiming();
        const bool done = pen->creationInput(&release);
        benchmark::DoNotOptimize(done);
        // Either kind counts, so a circle taken for a polygon still passes. SkipWithError does not
        // leave the loop by itself, hence the break.
        if (!(view.tools.circlePending() || view.tools.polygonPending())) {
            state.SkipWithError("nothing handed over");
            break;
        }
        state.PauseTiming();
        // Empty shapes replace the handed-over ones, so the next round's check cannot be met by
        // this round's result.
        view.tools.setRecognizedCircle(0, 0, QPoint(), 0, 0, 0, 0, 0);
        view.tools.setRecognizedPolygon(QPoint(), QPoint(), 0, {}, 0);
        pen.reset();
        state.ResumeTiming();
    }
    // The view is a local, so the global pointer must not outlive it.
    CurrentBoardView = nullptr;
    state.SetLabel(state.range(0) == 0 ? "circle" : "triangle");
}
BENCHMARK(BM_ShapeRelease)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ShapePress(benchmark::State &state)
{
    if (!useProgramFolder()) {
        state.SkipWithError("no program folder");
        return;
    }
    QMouseEvent click(QEvent::MouseButtonRelease, QPointF(10, 10), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
    for (auto _ : state) {
        GraphScript pen(PenStyle(), 10, 10);
        feed(pen, QEvent::MouseButtonPress, QPointF(10, 10));
        pen.creationInput(&click);   // a click: the engine goes again
    }
}
BENCHMARK(BM_ShapePress)->Unit(benchmark::kMicrosecond);

}

int main(int argc, char *argv[])
{
    return runGuiBenchmarks(argc, argv);
}
