/*
 * Passes the CaptureDevice calls on to one V4l2Device and returns its answers. It adds a warning
 * with the device's error text when opening, starting or reading fails, since callers are told
 * only that the call failed.
 */
#include "camerapreview/V4l2CaptureDevice.h"

#include <QDebug>

namespace quadrivo {

bool V4l2CaptureDevice::open(const QString &path)
{
    if (m_device.open(path))
        return true;
    qWarning() << "camera" << path << "cannot be opened:" << m_device.errorString();
    return false;
}

QList<quint32> V4l2CaptureDevice::formats() const
{
    return m_device.formats();
}

bool V4l2CaptureDevice::currentFormat(quint32 *fourcc, int *width, int *height) const
{
    return m_device.currentFormat(fourcc, width, height);
}

bool V4l2CaptureDevice::setFormat(quint32 fourcc, int width, int height)
{
    return m_device.setFormat(fourcc, width, height);
}

bool V4l2CaptureDevice::setFramePeriod(qint64 period100ns)
{
    return m_device.setFramePeriod(period100ns);
}

QList<V4l2Input> V4l2CaptureDevice::inputs() const
{
    return m_device.inputs();
}

bool V4l2CaptureDevice::setInput(int index)
{
    return m_device.setInput(index);
}

bool V4l2CaptureDevice::hasDecoder() const
{
    // A camera counts as having a decoder when the device reports video standards; the three calls
    // below deal with those standards.
    return m_device.hasStandards();
}

quint32 V4l2CaptureDevice::availableStandards() const
{
    return m_device.availableStandards();
}

quint32 V4l2CaptureDevice::currentStandard() const
{
    return m_device.currentStandard();
}

bool V4l2CaptureDevice::setStandard(quint32 analogVideo)
{
    return m_device.setStandard(analogVideo);
}

bool V4l2CaptureDevice::startStreaming()
{
    if (m_device.startStreaming())
        return true;
    qWarning() << "camera streaming cannot start:" << m_device.errorString();
    return false;
}

CaptureDevice::Read V4l2CaptureDevice::readFrame(QImage *image, int timeoutMs)
{
    switch (m_device.readFrame(image, timeoutMs)) {
    case V4l2Device::Read::Frame:
        return Read::Frame;
    case V4l2Device::Read::Timeout:
        return Read::Timeout;
    case V4l2Device::Read::Error:
        // Leaves the switch for the shared warning and error return below it.
        break;
    }
    qWarning() << "camera read failed:" << m_device.errorString();
    return Read::Error;
}

void V4l2CaptureDevice::stopStreaming()
{
    m_device.stopStreaming();
}

} // namespace quadrivo
