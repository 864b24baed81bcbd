// TZFlashPlay <movie path>: plays one Flash movie; further arguments are ignored.
#include "flashplay/FlashPlayerWin.h"
#include "flashplay/RuffleControl.h"
#include "flashplay/RufflePlayerHost.h"

#include <QApplication>
#include <QTextCodec>

#include <unistd.h>

#include <vector>

namespace {
// Ruffle's WebAssembly module is large: compiled function by function as it runs, and
// never compiled again in the background, the first frame comes seconds earlier. The
// engine reads its switches from the application's arguments, where a value may hold
// spaces.
char JsFlags[] = "--js-flags=--wasm-lazy-compilation --no-wasm-tier-up";
}

int main(int argc, char *argv[])
{
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    // Chromium's sandbox refuses to start for root.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    RufflePlayerHost::registerScheme();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    std::vector<char *> arguments(argv, argv + argc);
    arguments.push_back(JsFlags);
    int count = int(arguments.size());
    arguments.push_back(nullptr);
    QApplication app(count, arguments.data());
    QTextCodec::setCodecForLocale(QTextCodec::codecForLocale());

    RufflePlayerHost host(QCoreApplication::applicationDirPath() + QStringLiteral("/ruffle"));
    FlashPlayerWin window([&host](QWidget *parent) -> FlashControl * {
        return new RuffleControl(host, parent);
    });
    window.openMovie(path);
    window.show();
    return app.exec();
}
