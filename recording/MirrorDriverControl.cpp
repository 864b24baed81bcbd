/*
 * Attaches to a rectangle of the X screen and keeps a pixel buffer of it that a grab refreshes.
 * The calls go activate, then mapBuffers, then refreshFrame as often as needed, and a step answers
 * false when the one it rests on has not succeeded. deviceName doubles as the attached mark:
 * activate fills it from DISPLAY, deactivate empties it. The grabber owns the pixels and
 * frameBuffer only points into them, so it must not be used after unmapBuffers.
 */
#include "recording/MirrorDriverControl.h"

#include "platform/X11ScreenGrabber.h"

#include <QByteArray>
#include <QRect>

#include <cstring>

namespace {
// The version every instance records: a current NT-family system.
const quint32 VersionMajor = 10;
const quint32 VersionMinor = 0;
}

MirrorDriverControl::MirrorDriverControl()
{
    std::memset(deviceName, 0, sizeof deviceName);
}

MirrorDriverControl::~MirrorDriverControl()
{
    unmapBuffers();
    deactivate();
}

bool MirrorDriverControl::isWindowsNT()
{
    return true;
}

bool MirrorDriverControl::windowsAtLeast(quint32 major, quint32 minor)
{
    // The minor number counts only when the majors are equal: with 10.0 recorded, 5.1 is met by
    // the major alone, while 10.1 is not.
    return VersionMajor > major || (VersionMajor == major && VersionMinor >= minor);
}

bool MirrorDriverControl::isWindowsVersion(quint32 major, quint32 minor)
{
    return isWindowsNT() && VersionMajor == major && VersionMinor == minor;
}

bool MirrorDriverControl::activate(bool fullBacking, int left, int top, int right, int bottom)
{
    Q_UNUSED(fullBacking)
    deactivate();
    auto grabber = std::make_unique<X11ScreenGrabber>();
    if (!grabber->openDisplay())
        return false;
    const QRect root = grabber->rootRect();
    // Right and bottom are exclusive, QRect's corners inclusive: 0, 0, 1920, 1080 gives the
    // corners (0, 0) and (1919, 1079). A right edge below the left one, as in the defaults, takes
    // the whole root rectangle.
    QRect area = right < left ? root : QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    if (area.isEmpty() || !root.contains(area))
        return false;
    m_grabber = std::move(grabber);
    m_left = area.left();
    m_top = area.top();
    m_right = area.right() + 1;
    m_bottom = area.bottom() + 1;
    // Cut to 31 bytes, so the last of the 32 keeps the zero that deactivate wrote.
    const QByteArray display = qgetenv("DISPLAY").left(int(sizeof deviceName) - 1);
    std::memcpy(deviceName, display.constData(), size_t(display.size()));
    return true;
}

void MirrorDriverControl::deactivate()
{
    // The frame buffer belongs to the display connection: it goes with it.
    unmapBuffers();
    std::memset(deviceName, 0, sizeof deviceName);
    m_grabber.reset();
}

bool MirrorDriverControl::queryDriverVersion()
{
    if (!deviceName[0])
        return false;
    driverMajor = 1;
    driverMinor = 2;
    return true;
}

bool MirrorDriverControl::mapBuffers(bool frameBufferRequired)
{
    if (!deviceName[0] || !m_grabber)
        return false;
    if (!m_grabber->mapArea(QRect(QPoint(m_left, m_top), QPoint(m_right - 1, m_bottom - 1))))
        return false;
    buffersMapped = true;
    frameBuffer = m_grabber->pixels();
    if (frameBufferRequired) {
        if (!frameBuffer || !m_grabber->grab())
            return false;
        frameBufferMapped = true;
    }
    // Needs queryDriverVersion first: its 1.2 gives true, the initial 0.0 gives false.
    newerDriver = driverMajor > 1 || (driverMajor == 1 && driverMinor >= 2);
    return true;
}

void MirrorDriverControl::unmapBuffers()
{
    if (m_grabber)
        m_grabber->unmap();
    changesBuffer = nullptr;
    frameBuffer = nullptr;
    buffersMapped = false;
    frameBufferMapped = false;
    newerDriver = false;
}

int MirrorDriverControl::isDriverActive() const
{
    return deviceName[0] && m_grabber ? 1 : 0;
}

bool MirrorDriverControl::refreshFrame()
{
    return frameBufferMapped && m_grabber && m_grabber->grab();
}

bool MirrorDriverControl::pointerPosition(QPoint *position)
{
    return m_grabber && m_grabber->pointerPosition(position);
}

int attachMirrorDriver()
{
    MirrorDriverControl control;
    if (!MirrorDriverControl::isWindowsNT() || !MirrorDriverControl::windowsAtLeast(5, 0))
        return 0;
    if (control.isDriverActive())
        control.deactivate();
    if (!control.activate(true))
        return 0;
    control.queryDriverVersion();
    return control.mapBuffers(true) ? 1 : 0;
}
