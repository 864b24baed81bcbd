// The recording front end and the page export: a board of pages written as a
// presentation, a screen shot made the page background, and the region overlay shown.
// Run under Xvfb with a 1920 x 1080 screen (QT_QPA_PLATFORM=xcb) for the X11 figures.
#include "board/BoardManage.h"
#include "board/Widget.h"
#include "board/prepareTmpFolder.h"
#include "main/ProgramGlobals.h"
#include "main/ProgramResources.h"
#include "tools/PageExport.h"
#include "tools/frmMain.h"
#include "BenchMain.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {
bool tiny()
{
    return qEnvironmentVariableIntValue("KOVA_BENCH_TINY") == 1;
}

// A working folder as the program has it, the screen size taken from the screen.
struct Place
{
    QTemporaryDir dir;
    Place()
    {
        const QSize screen = QGuiApplication::primaryScreen()->size();
        ScreenWidth = tiny() ? 320 : qMax(screen.width(), 1920);
        ScreenHeight = tiny() ? 240 : qMax(screen.height(), 1080);
        AppDirPath = dir.path();
        WorkDirPath = dir.path() + QLatin1Char('/');
        QDir::setCurrent(dir.path());
        prepareTmpFolder(WorkDirPath);
    }
};

Place &place()
{
    static Place p;
    return p;
}

// A page picture as the board saves one: white with a few strokes of writing.
void writePages(int count)
{
    for (int i = 0; i < count; ++i) {
        QImage page(ScreenWidth, ScreenHeight, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter p(&page);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(20, 40, 160), 4));
        for (int line = 0; line < 12; ++line) {
            const int y = 80 + line * (ScreenHeight - 160) / 12;
            for (int x = 60; x < ScreenWidth - 120; x += 90)
                p.drawArc(x, y, 70, 40, (i + line) * 160, 2600);
        }
        p.end();
        page.save(QStringLiteral("%1tmp/backgroundView%2.png").arg(WorkDirPath).arg(i));
    }
}
}

static void BM_ExportPages(benchmark::State &state)
{
    place();
    const int pages = int(state.range(0));
    writePages(pages);
    QVector<int> ids;
    for (int i = 0; i < pages; ++i)
        ids << i;
    setExportPageIds(ids);
    setExportPageCount(pages);
    setExportFileName(WorkDirPath + QStringLiteral("Lesson.pptx"));
    for (auto _ : state) {
        if (exportPagesToPowerPoint() != 0)
            state.SkipWithError("the presentation was not written");
    }
    state.counters["pages"] = pages;
    state.counters["MB"] = QFileInfo(WorkDirPath + QStringLiteral("Lesson.pptx")).size() / 1e6;
}

static void BM_ScreenShotToBackground(benchmark::State &state)
{
    place();
    Widget window;
    window.setQuitAction([] {});
    window.showFullScreen();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        window.slotScreanCap();
        QCoreApplication::processEvents();
    }
    state.counters["width"] = ScreenWidth;
    state.counters["height"] = ScreenHeight;
}

static void BM_RegionOverlayShown(benchmark::State &state)
{
    place();
    for (auto _ : state) {
        frmMain overlay;
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(overlay.isVisible());
    }
}

BENCHMARK(BM_ExportPages)->Arg(tiny() ? 2 : 50)->Unit(benchmark::kMillisecond)->Iterations(tiny() ? 1 : 3);
BENCHMARK(BM_ScreenShotToBackground)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegionOverlayShown)->Unit(benchmark::kMillisecond);

int main(int argc, char *argv[])
{
    // As TZDesk starts: without a GL integration the first window does not load GL.
    if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    registerProgramResources();
    return runGuiBenchmarks<QApplication>(argc, argv);
}
