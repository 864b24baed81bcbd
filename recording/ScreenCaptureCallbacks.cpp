/*
 * Supplies the encoding parameters, screen frames and recorded sound, and formats the debug text.
 * Frames go through one buffer in the shared engine state, so each overwrites the last; audio
 * blocks taken with fetchAudio() are given back through freeAudio().
 */
#include "recording/ScreenCaptureEngine.h"

#include "recording/CaptureEngineState.h"
#include "recording/PcmCapture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
const int LogBufferBytes = 3072;
const int LogTextLimit = 3070;

std::function<void(const char *)> &debugSink()
{
    static std::function<void(const char *)> sink;
    return sink;
}
}

void writeDebugLog(const char *format, va_list arguments)
{
    char buffer[LogBufferBytes];
    const int length = std::vsnprintf(buffer, sizeof buffer, format, arguments);
    // The length is that of the untruncated text. Longer texts get a newline at index 3070 and the
    // terminator at 3071, the last byte of the buffer.
    if (length > LogTextLimit) {
        buffer[LogTextLimit] = '\n';
        buffer[LogTextLimit + 1] = '\0';
    }
    if (length < 0)
        return;
    if (debugSink())
        debugSink()(buffer);
    else
        std::fputs(buffer, stderr);
}

namespace ScreenCaptureEngine {

void setDebugSink(std::function<void(const char *)> sink)
{
    debugSink() = std::move(sink);
}

void debugLog(const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    writeDebugLog(format, arguments);
    va_end(arguments);
}

void parseFrameRate(const char *text, int *numerator, int *denominator)
{
    // k counts what follows the character after the integer part: 29.97 gives 2.
    const char *p = text;
    while (*p >= '0' && *p <= '9')
        ++p;
    int k = 0;
    if (*p)
        k = int(std::strlen(p + 1));
    // "29.97" gives scale 100 and so 2997/100; "10" gives 10/1. Adding 0.5 rounds a product that
    // falls just short of the whole number.
    const double scale = std::pow(10.0, k);
    *denominator = int(scale);
    *numerator = int(std::atof(text) * scale + 0.5);
}

int encoderParams(int *bitRate, int *width, int *height, int *rateNumerator, int *rateDenominator,
                  int *framePeriod)
{
    const CaptureEngineState &s = captureEngine();
    *bitRate = 800000;
    *width = s.encodeWidth;
    *height = s.encodeHeight;
    parseFrameRate(CaptureFrameRateText, rateNumerator, rateDenominator);
    *framePeriod = 1000000 / (CaptureFrameRate > 0 ? CaptureFrameRate : 10);
    return *framePeriod;
}

unsigned char *grabFrame(int *width, int *height, int *format)
{
    CaptureEngineState &s = captureEngine();
    const unsigned char *source = mirrorFrameSource(width, height, format);
    // Four bytes per pixel; negative sizes count as 0.
    const size_t bytes = size_t(qMax(0, *width)) * size_t(qMax(0, *height)) * 4;
    if (s.frameBuffer.size() != bytes)
        s.frameBuffer.assign(bytes, 0);
    // Without a mapped frame source (display gone) the frame is black.
    if (source)
        std::memcpy(s.frameBuffer.data(), source, bytes);
    else
        std::memset(s.frameBuffer.data(), 0, bytes);
    // Drawn into the copy, so the source stays unchanged.
    drawCursorIntoFrame(s, s.frameBuffer.data());
    // The exchange lets only the first frame give the signal.
    if (!s.firstFrameTaken.exchange(true))
        s.firstFrame.give();
    return s.frameBuffer.data();
}

AudioBlock *fetchAudio()
{
    CaptureEngineState &s = captureEngine();
    // The go-ahead is given before the queue is taken.
    if (s.handOver && s.handOver->goAheadOpen)
        s.handOver->goAhead.give();
    return PcmCapture::takeQueue();
}

void freeAudio(AudioBlock *first)
{
    PcmCapture::freeBlocks(first);
}

} // namespace ScreenCaptureEngine
