#ifndef MIRRORDRIVERCONTROL_H
#define MIRRORDRIVERCONTROL_H

#include <QPoint>
#include <QtGlobal>

#include <memory>

class X11ScreenGrabber;

// The screen frame source of a recording: attached to an area of the screen, its frame
// buffer holds that area at 32 bits a pixel, rows top first, refreshed by every grab.
// Here it reads the X screen; the Windows mirror driver's registry values and display
// settings have no counterpart.
class MirrorDriverControl
{
public:
    MirrorDriverControl();
    ~MirrorDriverControl();
    MirrorDriverControl(const MirrorDriverControl &) = delete;
    MirrorDriverControl &operator=(const MirrorDriverControl &) = delete;

    // The system the recorder runs on answers as a current NT-family system.
    static bool isWindowsNT();
    static bool windowsAtLeast(quint32 major, quint32 minor);
    static bool isWindowsVersion(quint32 major, quint32 minor);

    // Opens the display and checks that the rectangle (left, top, right, bottom; the
    // primary screen when none is given) lies on it.
    bool activate(bool fullBacking, int left = 0, int top = 0, int right = -1, int bottom = -1);
    void deactivate();
    bool queryDriverVersion();
    bool mapBuffers(bool frameBufferRequired);
    void unmapBuffers();
    int isDriverActive() const;

    // Reads the attached area into frameBuffer; false when the grab failed.
    bool refreshFrame();
    bool pointerPosition(QPoint *position);
    int frameWidth() const { return m_right - m_left; }
    int frameHeight() const { return m_bottom - m_top; }

    char deviceName[32];
    quint32 driverMajor = 0;
    quint32 driverMinor = 0;
    void *changesBuffer = nullptr;
    void *frameBuffer = nullptr;
    bool buffersMapped = false;
    bool frameBufferMapped = false;
    bool newerDriver = false;

private:
    std::unique_ptr<X11ScreenGrabber> m_grabber;
    int m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
};

// The probe of the desktop's automatic recording: 1 when a display is reachable and a
// grab of the primary screen works, else 0.
int attachMirrorDriver();

#endif
