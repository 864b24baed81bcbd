// Records an area of the screen into a file the way the recorder does, for tests that
// must end a recording from outside: kova-capturehelper FILE SECONDS LEFT TOP WIDTH HEIGHT.
// Prints "started" once the encoder runs; exits 1 when the start failed.

#include "recording/MirrorDriverControl.h"
#include "recording/PcmCapture.h"
#include "recording/ScreenCaptureEngine.h"

#include <QGuiApplication>
#include <QThread>

#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 7)
        return 2;
    CaptureRect = CaptureRectangle{args[3].toInt(), args[4].toInt(), args[5].toInt(), args[6].toInt()};
    currentMirrorDriver = new MirrorDriverControl;
    if (!prepareMirrorDriver())
        std::puts("no frame source");
    const QByteArray file = args[1].toUtf8();
    if (!ScreenCaptureEngine::start(1, file.constData(), CaptureRect.width, CaptureRect.height,
                                    CaptureRect.width, CaptureRect.height)) {
        releaseMirrorDriver();
        return 1;
    }
    ScreenCaptureEngine::setPauseAck(0, 0);
    std::puts("started");
    std::fflush(stdout);
    QThread::msleep(static_cast<unsigned long>(args[2].toDouble() * 1000));
    ScreenCaptureEngine::setState(CaptureVideoStop);
    PcmCapture::requestStop();
    ScreenCaptureEngine::stop();
    return 0;
}
