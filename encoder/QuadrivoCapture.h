#ifndef QUADRIVOCAPTURE_H
#define QUADRIVOCAPTURE_H

#include <qwindowdefs.h>
#include <QtGlobal>

#include <memory>
#include <string>

#if defined(QUADRIVOCAPTURE_LIBRARY)
#define QUADRIVOCAPTURE_EXPORT Q_DECL_EXPORT
#else
#define QUADRIVOCAPTURE_EXPORT Q_DECL_IMPORT
#endif

// Records one camera into an AVI file of MJPEG pictures on a thread of its own, beside
// the screen recording. The device name is an FFmpeg input: a V4L2 node ("/dev/video0"),
// "format:input" ("lavfi:testsrc=size=640x480:rate=10") or a video file. An input that
// delivers faster than real time is paced to its own time stamps, as a camera would be.
class QUADRIVOCAPTURE_EXPORT QuadrivoCapture
{
public:
    enum class State { Idle, Opening, Recording, Finished, Failed };

    QuadrivoCapture();
    ~QuadrivoCapture();
    QuadrivoCapture(const QuadrivoCapture &) = delete;
    QuadrivoCapture &operator=(const QuadrivoCapture &) = delete;

    // The window a preview would draw into; recording does not need it.
    void initVideoWin(WId window);
    void setDevExist(bool exist);
    // Copies the NUL-terminated name (at most 99 bytes are read).
    void setDevName(const char *name);
    // The file to write next, in the local 8-bit encoding.
    bool initLiveCap(const char *fileName);
    // Starts recording; false when no device or no file is set, or one runs already.
    // Opening the device happens on the recording thread: a device that cannot be
    // opened ends in State::Failed with the reason in error().
    bool cameraCapture();
    // Ends recording and closes the file; nothing when none runs.
    void stopCameraCapture();

    State state() const;
    // Waits up to timeoutMs for the first picture in the file (or a failure).
    bool waitFirstFrame(int timeoutMs) const;
    qint64 framesWritten() const;
    std::string error() const;
    std::string deviceName() const;

    // "/dev/…" is V4L2; "name:rest" names an input format when FFmpeg knows name.
    static std::string inputFormatOf(const std::string &device, std::string *input);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

#endif
