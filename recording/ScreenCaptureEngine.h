#ifndef SCREENCAPTUREENGINE_H
#define SCREENCAPTUREENGINE_H

#include "recording/CaptureEncoderApi.h"

#include <QImage>
#include <QPoint>

#include <functional>

class MirrorDriverControl;

// The area to record, from the virtual screen's origin.
struct CaptureRectangle
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

extern CaptureRectangle CaptureRect;
// The frame source of the recording being started or in progress; null otherwise.
extern MirrorDriverControl *currentMirrorDriver;
extern int CaptureFrameRate;             // frames a second, set by the recorder
extern char CaptureFrameRateText[10];    // its decimal text

// One recording at a time: loads the encoder library, hands it the callbacks below and
// runs its entry point on a thread of its own; the encoder pulls frames and sound.
namespace ScreenCaptureEngine {

// Every wait has a bound: a side that stops answering ends the start or the stop
// instead of freezing the board.
struct Waits
{
    int readyMs = 10000;        // the audio thread ready
    int firstFrameMs = 10000;   // the encoder took its first frame
    int threadEndMs = 15000;    // each thread ended at the stop
    int pauseAckMs = 5000;      // the encoder answered a pause or a resume
};
Waits &waits();

// True when the encoder runs and took its first frame.
bool start(int mode, const char *fileName, int width, int height, int encodeWidth,
           int encodeHeight);
void stop();
bool isRunning();
void setState(int value);
void setPauseAck(int ignored, int value);
int pauseAck();
// Waits until the encoder's acknowledgement is value; false when it did not come.
bool waitForPauseAck(int value);

// The encoder's callbacks.
int encoderParams(int *bitRate, int *width, int *height, int *rateNumerator,
                  int *rateDenominator, int *framePeriod);
unsigned char *grabFrame(int *width, int *height, int *format);
AudioBlock *fetchAudio();
void freeAudio(AudioBlock *first);
void debugLog(const char *format, ...) Q_ATTRIBUTE_FORMAT_PRINTF(1, 2);
int videoState();
int audioPresent();

void parseFrameRate(const char *text, int *numerator, int *denominator);
// Where debugLog's text goes (standard error unless set; empty restores).
void setDebugSink(std::function<void(const char *)> sink);

// The cursor drawn into every frame.
struct OverlayRect
{
    int left, top, right, bottom;
};
struct CursorBox
{
    int x, y, x2, y2;
};
const QImage &arrowCursor();            // 32 × 32 ARGB
QPoint arrowHotSpot();
CursorBox cursorBox(const QPoint &pointer);
// Copies the arrow into the overlay where the blend will take it.
void drawCursor(quint32 *overlay, const OverlayRect &rect, const CursorBox &box);
// Blends the overlay's cursor box into the frame and clears the overlay behind it.
void blendCursor(quint32 *frame, quint32 *overlay, const OverlayRect &rect, const CursorBox &box);
quint32 blendPixel(quint32 overlayPixel, quint32 framePixel);

} // namespace ScreenCaptureEngine

// The frame-source glue of the recorder.
int prepareMirrorDriver();
void releaseMirrorDriver();
unsigned char *mirrorFrameSource(int *width, int *height, int *format);
void captureRectOnScreen(int *left, int *top, int *right, int *bottom);

#endif
