// TZFlashPlay <movie path>: plays one Flash movie; further arguments are ignored.
#include "flashplay/EngineFlags.h"
#include "flashplay/FlashPlayerWin.h"
#include "flashplay/RuffleControl.h"
#include "flashplay/RufflePlayerHost.h"

#include <QApplication>
#include <QTextCodec>

#include <unistd.h>

int main(int argc, char *argv[])
{
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    // Chromium's sandbox refuses to start for root.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The engine reads only this variable once it is set, so the player's switches go
    // there too, next to whatever the user set.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
            withAudioServiceAtStart(playerEngineFlags(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"))));
    const PlayerRendering rendering = playerRendering(qgetenv("QT_QUICK_BACKEND"), qgetenv("QT_XCB_GL_INTEGRATION"));
    qputenv("QT_QUICK_BACKEND", rendering.quickBackend);
    if (!rendering.glIntegration.isEmpty())
        qputenv("QT_XCB_GL_INTEGRATION", rendering.glIntegration);
    if (rendering.shareGlContexts)
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    RufflePlayerHost::registerScheme();
    QApplication app(argc, argv);
    QTextCodec::setCodecForLocale(QTextCodec::codecForLocale());

    RufflePlayerHost host(QCoreApplication::applicationDirPath() + QStringLiteral("/ruffle"));
    FlashPlayerWin window([&host](QWidget *parent) -> FlashControl * {
        return new RuffleControl(host, parent);
    });
    window.openMovie(path);
    window.show();
    return app.exec();
}
