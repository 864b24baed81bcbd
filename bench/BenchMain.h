#ifndef BENCHMAIN_H
#define BENCHMAIN_H

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <functional>

// Pixmaps need a GUI application, and it must outlive every pixmap: it lives here
// instead of in BENCHMARK_MAIN's. The offscreen platform unless one was chosen; widgets
// want a QApplication as App.
// atEnd runs while the application still lives (windows the benchmarks kept go first).
template <class App = QGuiApplication>
int runGuiBenchmarks(int argc, char *argv[], QtMessageHandler handler = nullptr,
                     const std::function<void()> &atEnd = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    if (handler)
        qInstallMessageHandler(handler);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    if (atEnd)
        atEnd();
    benchmark::Shutdown();
    return 0;
}

#endif
