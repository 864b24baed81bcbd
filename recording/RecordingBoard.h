#ifndef RECORDINGBOARD_H
#define RECORDINGBOARD_H

class ActionBar;
class CloudUpLoad;
class QWidget;
class ScreenCapWid;
class recState;

// What the recording and upload controller needs of the board window: the window itself
// (parent of the controller's dialogs), its action bar, recorder and recording
// indicator, and its red frame around the recorded area.
class RecordingBoard
{
public:
    virtual ~RecordingBoard() = default;

    virtual QWidget *recordingWindow() = 0;
    virtual ActionBar *recordingBar() const = 0;
    virtual ScreenCapWid *recorder() const = 0;
    virtual recState *recordingIndicator() const = 0;
    virtual CloudUpLoad *recordingController() const = 0;
    // Whether the board frames the recorded area at all (its first label exists).
    virtual bool hasCaptureFrame() const = 0;
    virtual void setCaptureFrameShown(bool shown) = 0;
    // Takes the board off the screen so the region overlay grabs the desktop behind it.
    virtual void stepAsideForRegion() = 0;
};

#endif
