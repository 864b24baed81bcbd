// Cost of board text: the release that ends typing into a text box (reading the box's
// wraps, folding the text, fitting the frame and closing the box), and repainting a page
// of 100 rich-text items once their pictures are made, and the first paint that makes them.
#include "BenchBoard.h"
#include "board/ToolContext.h"
#include "items/TextInput.h"
#include "items/ezPaint_richText.h"
#include "main/ProgramGlobals.h"
#include "tools/TextEdit.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using BenchSupport::tiny;

void send(ezPaint &item, QEvent::Type type, const QPoint &p)
{
    QMouseEvent e(type, QPointF(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    item.creationInput(&e);
}

// Three paragraphs a teacher might type, wrapped by a 500-pixel box into about a dozen
// lines.
QString lessonText()
{
    return QStringLiteral(
        "Photosynthesis turns light, water and carbon dioxide into sugar and oxygen. "
        "It happens in the chloroplasts of green plants.\n"
        "Write down the word equation and balance it before the next lesson.\n"
        "Homework: page 42, exercises 3 to 7, and bring a leaf from home tomorrow.");
}

void BM_TextBoxFinishingRelease(benchmark::State &state)
{
    ScreenWidth = 1920;
    ScreenHeight = 1080;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(24);
    TextEdit editor(font, nullptr);
    ToolContext context;
    context.textEdit = &editor;
    PenStyle style;
    style.font = font;
    const QString text = tiny() ? QStringLiteral("short text") : lessonText();
    int lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TextInput box(style, context, 100, 100);
        send(box, QEvent::MouseButtonPress, QPoint(100, 100));
        send(box, QEvent::MouseButtonRelease, QPoint(600, 500));
        editor.setPlainText(text);
        send(box, QEvent::MouseButtonPress, QPoint(900, 900));
        state.ResumeTiming();
        send(box, QEvent::MouseButtonRelease, QPoint(900, 900));
        lines = int(textBoxLines(box.text()).size());
        benchmark::DoNotOptimize(box.box());
    }
    state.counters["lines"] = lines;
}
BENCHMARK(BM_TextBoxFinishingRelease)->Unit(benchmark::kMillisecond);

std::vector<std::unique_ptr<ezPaint_richText>> richPage(int count)
{
    std::vector<std::unique_ptr<ezPaint_richText>> items;
    for (int i = 0; i < count; ++i) {
        const QString html = QStringLiteral("<p><b>Item %1</b> of the lesson: <i>notes</i> "
                                            "<span style='color:#c00000'>to remember</span>"
                                            "</p><p>second line %1</p>")
                                 .arg(i);
        items.push_back(std::make_unique<ezPaint_richText>(
            460, 320, (i % 10) * 180, (i / 10) * 100, html));
    }
    return items;
}

void paintPage(QImage &page, const std::vector<std::unique_ptr<ezPaint_richText>> &items)
{
    QPainter painter(&page);
    for (const auto &item : items)
        item->paint(&painter, 0, 0);
}

// A page repainted while nothing on it changed: every item draws the picture it has.
void BM_RepaintRichTextPage(benchmark::State &state)
{
    ScreenWidth = 1920;
    ScreenHeight = 1080;
    const int count = tiny() ? 5 : 100;
    auto items = richPage(count);
    QImage page(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::white);
    paintPage(page, items);
    for (auto _ : state) {
        paintPage(page, items);
        benchmark::ClobberMemory();
    }
    state.counters["items"] = count;
}
BENCHMARK(BM_RepaintRichTextPage)->Unit(benchmark::kMillisecond);

// The first paint of a page just read: every item lays its text out once.
void BM_FirstPaintRichTextPage(benchmark::State &state)
{
    ScreenWidth = 1920;
    ScreenHeight = 1080;
    const int count = tiny() ? 5 : 100;
    QImage page(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        auto items = richPage(count);
        page.fill(Qt::white);
        state.ResumeTiming();
        paintPage(page, items);
        benchmark::ClobberMemory();
    }
    state.counters["items"] = count;
}
BENCHMARK(BM_FirstPaintRichTextPage)->Unit(benchmark::kMillisecond);

} // namespace

// Text boxes are widgets.
int main(int argc, char *argv[])
{
    return runGuiBenchmarks<QApplication>(argc, argv);
}
