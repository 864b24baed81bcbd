// Cost of erasing and of dragging a group: one stroke-eraser pointer move over a page of
// 2,000 strokes (the hit test and the squares it paints), the eraser's release computing
// the masks of 50 touched items, and one drag move of a group of 200 lines.
#include "BenchBoard.h"
#include "board/BoardView.h"
#include "items/ezPaintEraser.h"
#include "items/ezPaintLine.h"
#include "items/ezPaint_Combin.h"

#include <QMouseEvent>
#include <QPixmap>

namespace {
using namespace BenchSupport;

// The board's items by id, as the controller answers the erasers.
class StoreView : public BoardView
{
public:
    explicit StoreView(BenchBoard &board) : m_board(board) { CurrentBoardView = this; }
    ~StoreView() override { resetBoardView(); }
    ezPaint *itemWithId(int id) const override { return m_board.store->itemAt(id); }
    const QPixmap *backgroundPicture() const override { return &m_board.canvas->background(); }

private:
    BenchBoard &m_board;
};

void send(ezPaint &item, QEvent::Type type, const QPoint &p)
{
    QMouseEvent e(type, QPointF(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    item.creationInput(&e);
}

// A stroke whose box runs from `from` to `to`.
void addBox(BenchBoard &board, const QPoint &from, const QPoint &to)
{
    auto item = std::make_unique<BenchStroke>(QPolygon(QVector<QPoint>{from, to}), Qt::black);
    ezPaint *raw = item.get();
    board.store->addItem(std::move(item));
    board.canvas->addItem(raw);
}

// One pointer move of 8 px along a zigzag over the page, with the paint of its squares.
void BM_StrokeEraserMove(benchmark::State &state)
{
    BenchBoard board(QStringLiteral("erasermove"));
    StoreView view(board);
    quint32 seed = 7;
    board.addStrokes(tiny() ? 50 : 2000, seed, 30);
    QPixmap layer(board.size);
    layer.fill(Qt::white);
    QImage screen(board.size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&screen);
    std::unique_ptr<ezPaintEraser> eraser;
    int i = 0;
    const int w = board.size.width();
    const int h = board.size.height();
    for (auto _ : state) {
        if (i % 400 == 0) {
            state.PauseTiming();
            eraser = std::make_unique<ezPaintEraser>(15, 0, 0);
            send(*eraser, QEvent::MouseButtonPress, QPoint(0, 0));
            state.ResumeTiming();
        }
        ++i;
        const int x = (i * 8) % w;
        const int y = ((i * 8) / w * 40 + (i % 2) * 3) % h;
        send(*eraser, QEvent::MouseMove, QPoint(x, y));
        eraser->paintReplay(&painter, &layer, QPoint());
    }
    state.counters["items"] = double(board.store->items().size());
}
BENCHMARK(BM_StrokeEraserMove)->Unit(benchmark::kMicrosecond);

// The release of an eraser that crossed 50 items of 150 x 150 px.
void BM_StrokeEraserRelease50(benchmark::State &state)
{
    BenchBoard board(QStringLiteral("eraserrelease"));
    StoreView view(board);
    const int n = tiny() ? 5 : 50;
    const int side = tiny() ? 30 : 150;
    const QPoint step = tiny() ? QPoint(20, 12) : QPoint(30, 18);
    for (int i = 0; i < n; ++i)
        addBox(board, step * i, step * i + QPoint(side, side));
    const QPoint end = step * (n - 1) + QPoint(side / 2, side / 2);
    for (auto _ : state) {
        state.PauseTiming();
        for (ezPaint *item : board.store->items())
            item->clearErasure();
        ezPaintEraser eraser(15, 5, 5);
        send(eraser, QEvent::MouseButtonPress, QPoint(5, 5));
        send(eraser, QEvent::MouseMove, end);
        state.ResumeTiming();
        send(eraser, QEvent::MouseButtonRelease, end);
        state.PauseTiming();
        if (eraser.touchedItems().size() != n)
            state.SkipWithError("the eraser missed items");
        state.ResumeTiming();
    }
    state.counters["touched"] = n;
}
BENCHMARK(BM_StrokeEraserRelease50)->Unit(benchmark::kMillisecond);

// One move of dragging a group of 200 lines.
void BM_GroupDrag200(benchmark::State &state)
{
    BenchBoard board(QStringLiteral("groupdrag"));
    const int n = tiny() ? 20 : 200;
    std::vector<std::unique_ptr<ezPaintLine>> lines;
    QList<ezPaint *> selection;
    for (int i = 0; i < n; ++i) {
        PenStyle pen;
        const QPoint from(20 + (i * 37) % 600, 20 + (i * 53) % 400);
        auto line = std::make_unique<ezPaintLine>(pen, from.x(), from.y(), 0);
        send(*line, QEvent::MouseButtonPress, from);
        send(*line, QEvent::MouseMove, from + QPoint(80, 30));
        send(*line, QEvent::MouseButtonRelease, from + QPoint(80, 30));
        selection << line.get();
        lines.push_back(std::move(line));
    }
    ezPaint_Combin group(selection);
    QPoint at = group.rotationCentre();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    group.dragEvent(&press);
    int i = 0;
    for (auto _ : state) {
        at += (i++ % 2) ? QPoint(-3, 2) : QPoint(3, -2);
        QMouseEvent move(QEvent::MouseMove, QPointF(at), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        group.dragEvent(&move);
    }
    state.counters["members"] = double(group.members().size());
}
BENCHMARK(BM_GroupDrag200)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char *argv[])
{
    return runGuiBenchmarks(argc, argv);
}
