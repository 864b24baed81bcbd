#ifndef CAPTUREENGINESTATE_H
#define CAPTUREENGINESTATE_H

#include "recording/CaptureSignal.h"
#include "recording/ScreenCaptureEngine.h"

#include <QLibrary>

#include <atomic>
#include <cstdarg>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The one state block of the capture engine, from start to stop.
struct CaptureEngineState
{
    int captureMode = 1;
    std::string fileName;
    int captureWidth = 0, captureHeight = 0;
    int encodeWidth = 0, encodeHeight = 0;
    std::atomic<int> videoState{CaptureVideoStop};
    std::atomic<int> pauseAck{0};
    std::mutex lock;   // writes of the video state and the acknowledgement

    std::vector<unsigned char> frameBuffer;
    std::unique_ptr<QLibrary> library;
    CaptureSetVideoPfuncFn setVideoPfunc = nullptr;
    CaptureXvidTaskFn xvidTask = nullptr;

    std::unique_ptr<CaptureHandOver> handOver;
    std::thread audioThread, encoderThread;
    CaptureSignal audioEnded, encoderEnded;
    std::atomic<bool> encoderRunning{false};
    std::atomic<bool> firstFrameTaken{false};
    CaptureSignal firstFrame;
    bool running = false;

    std::vector<quint32> overlay;
    ScreenCaptureEngine::OverlayRect overlayRect{0, 0, 0, 0};
    ScreenCaptureEngine::CursorBox cursor{0, 0, 0, 0};
};

CaptureEngineState &captureEngine();
// debugLog's body over an argument list.
void writeDebugLog(const char *format, va_list arguments);
// Blends the arrow at the pointer into a grabbed frame.
void drawCursorIntoFrame(CaptureEngineState &s, unsigned char *frame);

#endif
