#include "camerapreview/PreviewFront.h"

#include "camerapreview/AnalogClock.h"
#include "camerapreview/CVideoDevices.h"
#include "camerapreview/CVideoWindow.h"
#include "camerapreview/DeviceFunctions.h"

#include <QPointer>

namespace quadrivo {

namespace {
// Nothing in the library reads it; it goes with the window it was made for.
QPointer<CVideoWindow> s_videoWindow;
}

bool SetDefaultDevName(char *buffer)
{
    const CVideoDevices *list = CVideoDevices::Instance();
    if (!buffer || !list || list->devices().isEmpty())
        return false;
    CopyDeviceName(buffer, list->devices().first().devicePath.toLocal8Bit());
    return true;
}

void RunCameraPreview(char *devName, bool devExist)
{
    if (!devExist)
        return;
    AnalogClock chooser;
    chooser.setNameBuffer(devName);
    chooser.setDevicePresent(devExist);
    chooser.fillDeviceList();
    chooser.startPreview();
    chooser.exec();
}

void InitVideoWin(WId window)
{
    QWidget *widget = QWidget::find(window);
    if (!widget)
        return;   // not a window of this process
    auto *videoWindow = new CVideoWindow;
    videoWindow->setParent(widget);
    videoWindow->Attach(widget);
    s_videoWindow = videoWindow;
}

CVideoWindow *libraryVideoWindow()
{
    return s_videoWindow;
}

} // namespace quadrivo
