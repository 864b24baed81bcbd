/*
 * Lets the user pick a camera in a frameless dialog, with its live picture above the list and its
 * path copied to the caller's buffer. The buffer has to be set before fillDeviceList, which writes
 * the first path, and startPreview comes after that, since it needs the collected paths. A
 * position in the combo box is also the position in m_devicePaths. startPreview creates the
 * controller, a new choice tears its graph down and builds again with the same controller, closing
 * tears the graph down, and the destructor deletes the controller.
 */
#include "camerapreview/AnalogClock.h"

#include "camerapreview/CLiveCapture.h"
#include "camerapreview/CPreviewController.h"
#include "camerapreview/CVideoDevices.h"
#include "camerapreview/CVideoWindow.h"
#include "camerapreview/DeviceFunctions.h"
#include "camerapreview/PreviewResources.h"
#include "camerapreview/QImageButton.h"
#include "camerapreview/QImageList.h"

#include <QFile>
#include <QMouseEvent>
#include <QPainter>

using namespace quadrivo;

namespace {
constexpr int ConversionBytes = 512;
}

AnalogClock::AnalogClock() : QDialog(nullptr)
{
    InitPreviewResources();
    // A new log for every chooser.
    QFile log(logPath());
    if (log.open(QIODevice::WriteOnly | QIODevice::Truncate))
        log.close();

    setFixedSize(672, 547);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);

    m_closeButton = new QImageButton(this, tr("退出"), QString(), QString());
    m_closeButton->setGeometry(620, 0, 48, 18);
    m_closeButton->SetButtonImages(QStringLiteral(":/image\\PreviewClose.png"),
                                   QStringLiteral(":/image\\PreviewClose_h.png"),
                                   QStringLiteral(":/image\\PreviewClose_h.png"));

    m_deviceCombo = new QImageList(tr("选择摄像头"), this);
    m_deviceCombo->setGeometry(393, 515, 266, 26);

    m_videoArea = new QWidget(this);
    m_videoArea->setGeometry(15, 28, 640, 480);
    // A plain widget draws its style sheet's border only as a styled background.
    m_videoArea->setAttribute(Qt::WA_StyledBackground);
    m_videoArea->setStyleSheet(QStringLiteral("border:2px solid black;"));

    m_frame.load(QStringLiteral(":/image/PreviewFrame.png"), "PNG");
    connect(m_closeButton, &QAbstractButton::clicked, this, &QWidget::close);
}

AnalogClock::~AnalogClock()
{
    // The capture thread and the graph go before the widgets they show in.
    if (m_devicePresent) {
        // Clearing the shared pointer keeps later callers of currentController() from reaching the
        // deleted object.
        delete currentController();
        setCurrentController(nullptr);
    }
}

void AnalogClock::appendLog(const QByteArray &line)
{
    QFile log(logPath());
    if (log.open(QIODevice::WriteOnly | QIODevice::Append))
        log.write(line + '\n');
}

// A missing buffer or an index outside the list leaves the caller's buffer as it was.
void AnalogClock::copyToNameBuffer(int index)
{
    if (m_nameBuffer && index >= 0 && index < m_devicePaths.size())
        CopyDeviceName(m_nameBuffer, m_devicePaths.at(index));
}

// Meant to run once per dialog: a second run would append the paths again and connect the slot
// twice.
void AnalogClock::fillDeviceList()
{
    QByteArray converted;
    const CVideoDevices *list = CVideoDevices::Instance();
    const QList<CDSDevice> devices = list ? list->devices() : QList<CDSDevice>();
    for (int i = 0; i < devices.size(); ++i) {
        appendLog(converted);
        // Cut to 511 bytes in the local 8-bit encoding; the label below is made from the cut text.
        converted = devices.at(i).friendlyName.toLocal8Bit().left(ConversionBytes - 1);
        appendLog(converted);
        // The four-argument arg() replaces all places in one pass, so a "%1" inside a camera's
        // name stays as it is.
        m_deviceCombo->insertItem(i, QStringLiteral("%1%2%3%4").arg(
                                         QStringLiteral("Vedia Device "), QString::number(i),
                                         QStringLiteral(":"), QString::fromLocal8Bit(converted)));
        converted = devices.at(i).devicePath.toLocal8Bit().left(ConversionBytes - 1);
        m_devicePaths.append(converted);
        m_devicePresent = true;
    }
    m_currentIndex = 0;
    // Connected only now: inserting the items must not switch the preview.
    connect(m_deviceCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &AnalogClock::SlotCameraList);
    if (m_nameBuffer) {
        // Cleared first, so with no camera the caller finds an empty string and not old text.
        memset(m_nameBuffer, 0, NameBufferBytes);
        copyToNameBuffer(0);
    }
}

void AnalogClock::startPreview()
{
    // With no camera the index is 0 and the list size is 0, so this returns before a controller is
    // made.
    if (m_currentIndex < 0 || m_currentIndex >= m_devicePaths.size())
        return;
    CLiveCapture &settings = theLiveCapture();
    // The switch stays 0 while the fields change and returns to 1 once the device and size are all
    // in place.
    settings.notifySwitch = 0;
    settings.setVideoDevice(m_devicePaths.at(m_currentIndex).constData());
    settings.width = 320;
    settings.height = 240;
    settings.notifySwitch = 1;

    // winId() forces a native window for the plain widget, ahead of attaching the video to it.
    m_videoWindowHandle = m_videoArea->winId();
    // Owned by the video area: it lives exactly as long as the window it shows in.
    m_videoWindow = new CVideoWindow;
    m_videoWindow->setParent(m_videoArea);
    m_videoWindow->Attach(m_videoArea);
    m_videoArea->setGeometry(15, 28, 640, 480);
    m_videoArea->raise();

    setCurrentController(new CPreviewController(m_videoWindow, &settings));
    buildAndRun();
}

void AnalogClock::SlotCameraList(int index)
{
    // The combo box reports -1 when it has no current item.
    if (index < 0 || index >= m_devicePaths.size())
        return;
    CGraphController *controller = currentController();
    // The old graph comes down before the shared settings name another device.
    teardown(controller);
    m_currentIndex = index;
    copyToNameBuffer(index);
    theLiveCapture().setVideoDevice(m_devicePaths.at(index).constData());
    if (controller)
        controller->setSettings(&theLiveCapture());
    buildAndRun();
}

void AnalogClock::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_frame);
}

void AnalogClock::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressPosition = event->pos();
        m_dragging = true;
    }
    QDialog::mousePressEvent(event);
}

void AnalogClock::mouseMoveEvent(QMouseEvent *event)
{
    // The press point is kept in dialog coordinates: pressed at (100, 10) with the cursor now at
    // (500, 300) on screen, the dialog moves to (400, 290). Holding a second button as well pauses
    // the drag.
    if (event->buttons() == Qt::LeftButton && m_dragging)
        move(event->globalPos() - m_pressPosition);
    QDialog::mouseMoveEvent(event);
}

void AnalogClock::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    QDialog::mouseReleaseEvent(event);
}

void AnalogClock::closeEvent(QCloseEvent *event)
{
    // Stops the preview on closing; the controller object itself remains until the destructor.
    teardown(currentController());
    QDialog::closeEvent(event);
}
