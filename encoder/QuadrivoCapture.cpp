/*
 * Records a camera or another FFmpeg input into an MJPEG AVI file on a worker thread.
 * cameraCapture starts record(), which opens the input, then the output, and loops: read a packet,
 * decode it, stamp the picture from the wall clock and hand it to writePicture to be scaled,
 * encoded and written. The FFmpeg objects belong to a CameraRecording local to that thread, whose
 * destructor finishes the file. Caller and worker meet through two atomics, and through state and
 * error under a mutex. Device and file name must be set before the start.
 */
#include "encoder/QuadrivoCapture.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace {
using Clock = std::chrono::steady_clock;
const int NameBytes = 99;
// Stands when the stream reports no usable frame rate.
const int DefaultRate = 10;
const int MaxRate = 60;
// A camera that has delivered nothing for this long is given up on.
const auto SilentInputLimit = std::chrono::seconds(10);

std::string quadrivoAvError(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {0};
    av_strerror(code, text, sizeof text);
    return text;
}

// The static inputFormatOf can run before an object exists, so it comes here as well as the
// constructor; call_once lets simultaneous first calls register once.
void quadrivoRegisterDevices()
{
    static std::once_flag once;
    std::call_once(once, [] { avdevice_register_all(); });
}

// Everything one recording holds; released on the recording thread as it ends.
struct CameraRecording
{
    AVFormatContext *input = nullptr;
    AVCodecContext *decoder = nullptr;
    int videoIndex = -1;
    AVFormatContext *output = nullptr;
    AVCodecContext *encoder = nullptr;
    AVStream *stream = nullptr;
    SwsContext *scaler = nullptr;
    AVFrame *decoded = nullptr;
    AVFrame *picture = nullptr;
    AVPacket *packet = nullptr;
    // Set once the header is in the file; a trailer may only follow a header.
    bool headerWritten = false;
    // Pictures per second, 1 to MaxRate. The encoder's time base is 1/rate, so a pts counts slots
    // of that length.
    int rate = DefaultRate;

    // The order matters: the trailer still needs the open file, and the file must be closed before
    // its context goes. The free functions accept null, so a recording that failed halfway through
    // opening is cleaned up here too.
    ~CameraRecording()
    {
        if (output) {
            if (headerWritten)
                av_write_trailer(output);
            if (!(output->oformat->flags & AVFMT_NOFILE))
                avio_closep(&output->pb);
            avformat_free_context(output);
        }
        avcodec_free_context(&encoder);
        avcodec_free_context(&decoder);
        avformat_close_input(&input);
        sws_freeContext(scaler);
        av_frame_free(&decoded);
        av_frame_free(&picture);
        av_packet_free(&packet);
    }
};
}

struct QuadrivoCapture::Private
{
    // device and fileName are read by the worker without the lock, so they may change only while
    // no recording runs.
    std::string device;
    std::string fileName;
    bool devExist = false;
    WId videoWindow = 0;

    std::thread thread;
    std::atomic<bool> stopRequested{false};
    std::atomic<qint64> frames{0};
    // Guards state and error, and pairs with changed for waitFirstFrame.
    mutable std::mutex lock;
    mutable std::condition_variable changed;
    State state = State::Idle;
    std::string error;

    // An empty why leaves the earlier error text in place. State and reason change under one lock,
    // so whoever sees Failed can also read why.
    void setState(State next, const std::string &why = std::string())
    {
        std::lock_guard<std::mutex> guard(lock);
        state = next;
        if (!why.empty())
            error = why;
        changed.notify_all();
    }
    // FFmpeg polls this during blocking input calls; answering 1 makes them give up, so that a
    // stop need not wait for the device.
    static int interrupted(void *opaque)
    {
        return static_cast<Private *>(opaque)->stopRequested.load() ? 1 : 0;
    }

    bool openInput(CameraRecording &r, std::string *why);
    bool openOutput(CameraRecording &r, std::string *why);
    bool writePicture(CameraRecording &r, AVFrame *frame, int64_t pts);
    bool drain(CameraRecording &r);
    void record();
};

// On false, why holds the reason, and whatever was already opened stays in r for its destructor.
bool QuadrivoCapture::Private::openInput(CameraRecording &r, std::string *why)
{
    std::string input;
    const std::string formatName = inputFormatOf(device, &input);
    // A null format lets FFmpeg probe the input, as for a plain video file.
    const AVInputFormat *format = nullptr;
    if (!formatName.empty() && !(format = av_find_input_format(formatName.c_str()))) {
        *why = "no input format " + formatName;
        return false;
    }
    // The context is allocated by hand because the interrupt callback must be in place before the
    // open, which may itself block.
    r.input = avformat_alloc_context();
    r.input->interrupt_callback = {&Private::interrupted, this};
    int code = avformat_open_input(&r.input, input.c_str(), format, nullptr);
    if (code < 0) {
        *why = "cannot open " + device + ": " + quadrivoAvError(code);
        return false;   // the context is freed by the failed open
    }
    if ((code = avformat_find_stream_info(r.input, nullptr)) < 0) {
        *why = "no stream information: " + quadrivoAvError(code);
        return false;
    }
    const AVCodec *codec = nullptr;
    r.videoIndex = av_find_best_stream(r.input, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (r.videoIndex < 0 || !codec) {
        *why = "no video stream in " + device;
        return false;
    }
    AVStream *stream = r.input->streams[r.videoIndex];
    r.decoder = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(r.decoder, stream->codecpar);
    if ((code = avcodec_open2(r.decoder, codec, nullptr)) < 0) {
        *why = "cannot decode the camera: " + quadrivoAvError(code);
        return false;
    }
    AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
    // Rounds to whole pictures per second: 30000/1001 gives 29.97 and becomes 30, 0.25 becomes 0
    // and is raised to 1, 120 is cut to 60.
    if (rate.num > 0 && rate.den > 0)
        r.rate = qBound(1, int(av_q2d(rate) + 0.5), MaxRate);
    return true;
}

// Needs the decoder that openInput opened, for the picture size.
bool QuadrivoCapture::Private::openOutput(CameraRecording &r, std::string *why)
{
    // 4:2:0 colour is stored at half size, so odd sizes lose one: 641 becomes 640, and the scaler
    // fits the whole picture into that.
    const int width = r.decoder->width & ~1, height = r.decoder->height & ~1;
    if (width <= 0 || height <= 0) {
        *why = "the camera gives no picture size";
        return false;
    }
    int code = avformat_alloc_output_context2(&r.output, nullptr, "avi", fileName.c_str());
    if (code < 0 || !r.output) {
        *why = "no AVI writer: " + quadrivoAvError(code);
        return false;
    }
    const AVCodec *codec = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    if (!codec) {
        *why = "no MJPEG encoder";
        return false;
    }
    r.encoder = avcodec_alloc_context3(codec);
    r.encoder->width = width;
    r.encoder->height = height;
    r.encoder->pix_fmt = AV_PIX_FMT_YUVJ420P;
    r.encoder->time_base = AVRational{1, r.rate};
    r.encoder->framerate = AVRational{r.rate, 1};
    // With this flag the encoder holds a fixed quantiser, here 4 in lambda units, instead of
    // aiming at a bit rate.
    r.encoder->flags |= AV_CODEC_FLAG_QSCALE;
    r.encoder->global_quality = FF_QP2LAMBDA * 4;
    if (r.output->oformat->flags & AVFMT_GLOBALHEADER)
        r.encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if ((code = avcodec_open2(r.encoder, codec, nullptr)) < 0) {
        *why = "cannot open the MJPEG encoder: " + quadrivoAvError(code);
        return false;
    }
    r.stream = avformat_new_stream(r.output, nullptr);
    // Only a wish: writing the header may choose another time base, which is why writePicture
    // rescales each packet.
    r.stream->time_base = r.encoder->time_base;
    avcodec_parameters_from_context(r.stream->codecpar, r.encoder);
    if ((code = avio_open(&r.output->pb, fileName.c_str(), AVIO_FLAG_WRITE)) < 0) {
        *why = "cannot write " + fileName + ": " + quadrivoAvError(code);
        return false;
    }
    if ((code = avformat_write_header(r.output, nullptr)) < 0) {
        *why = "cannot write the AVI header: " + quadrivoAvError(code);
        return false;
    }
    r.headerWritten = true;
    r.picture = av_frame_alloc();
    r.picture->format = r.encoder->pix_fmt;
    r.picture->width = width;
    r.picture->height = height;
    av_frame_get_buffer(r.picture, 0);
    return true;
}

// Encodes one picture, or flushes the encoder when frame is null. True means the encoder wants
// more input or is fully flushed; false means scaling, encoding or writing failed.
bool QuadrivoCapture::Private::writePicture(CameraRecording &r, AVFrame *frame, int64_t pts)
{
    if (frame) {
        // The scaler is kept while the source size and format stay the same and rebuilt when they
        // change mid-recording.
        r.scaler = sws_getCachedContext(r.scaler, frame->width, frame->height,
                                        AVPixelFormat(frame->format), r.picture->width,
                                        r.picture->height, AV_PIX_FMT_YUVJ420P, SWS_BILINEAR,
                                        nullptr, nullptr, nullptr);
        // The encoder may still hold the previous picture's buffer; this gives r.picture a buffer
        // of its own before it is overwritten.
        if (!r.scaler || av_frame_make_writable(r.picture) < 0)
            return false;
        sws_scale(r.scaler, frame->data, frame->linesize, 0, frame->height, r.picture->data,
                  r.picture->linesize);
        r.picture->pts = pts;
    }
    if (avcodec_send_frame(r.encoder, frame ? r.picture : nullptr) < 0)
        return false;
    for (;;) {
        const int code = avcodec_receive_packet(r.encoder, r.packet);
        if (code == AVERROR(EAGAIN) || code == AVERROR_EOF)
            return true;
        if (code < 0)
            return false;
        av_packet_rescale_ts(r.packet, r.encoder->time_base, r.stream->time_base);
        r.packet->stream_index = r.stream->index;
        // Takes over the packet's data and leaves the packet blank, so it needs no unref before
        // the next receive.
        const int written = av_interleaved_write_frame(r.output, r.packet);
        if (written < 0)
            return false;
        // Only the first packet wakes waitFirstFrame. Taking the lock keeps the notification from
        // falling between a waiter's check of frames and its sleep, where it would be lost.
        if (frames.fetch_add(1) == 0) {
            std::lock_guard<std::mutex> guard(lock);
            changed.notify_all();
        }
    }
}

bool QuadrivoCapture::Private::drain(CameraRecording &r)
{
    return writePicture(r, nullptr, 0);
}

// The worker's whole life. r is destroyed on return, after the last setState, so the file is
// complete once the thread has been joined.
void QuadrivoCapture::Private::record()
{
    CameraRecording r;
    std::string why;
    if (!openInput(r, &why) || !openOutput(r, &why)) {
        setState(State::Failed, why);
        return;
    }
    setState(State::Recording);
    r.packet = av_packet_alloc();
    r.decoded = av_frame_alloc();
    AVPacket *in = av_packet_alloc();
    const AVRational inputBase = r.input->streams[r.videoIndex]->time_base;
    const Clock::time_point start = Clock::now();
    Clock::time_point lastInput = start;
    int64_t firstInputPts = AV_NOPTS_VALUE;
    int64_t lastPts = -1;
    bool ok = true;
    while (ok && !stopRequested) {
        const int code = av_read_frame(r.input, in);
        // A non-blocking input has nothing yet. Silence is measured from the last packet of any
        // stream, since lastInput moves with each successful read.
        if (code == AVERROR(EAGAIN)) {
            if (Clock::now() - lastInput > SilentInputLimit) {
                why = "the camera stopped delivering";
                ok = false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        if (code < 0)
            break;   // end of input, or the stop interrupted the read
        lastInput = Clock::now();
        // Packets of other streams, and those the decoder rejects, are dropped without ending the
        // recording.
        if (in->stream_index == r.videoIndex && avcodec_send_packet(r.decoder, in) >= 0) {
            while (ok && avcodec_receive_frame(r.decoder, r.decoded) >= 0) {
                // An input faster than real time waits for its own clock.
                const int64_t inputPts = r.decoded->best_effort_timestamp;
                if (inputPts != AV_NOPTS_VALUE) {
                    if (firstInputPts == AV_NOPTS_VALUE)
                        firstInputPts = inputPts;
                    // Time stamps count from the first one seen: with a time base of 1/90000, a
                    // distance of 45000 is due 0.5 s after start.
                    const auto due = start + std::chrono::microseconds(av_rescale_q(
                                                 inputPts - firstInputPts, inputBase, AVRational{1, 1000000}));
                    // Sleeps at most 20 ms at a time so that a stop is noticed soon.
                    while (!stopRequested && Clock::now() < due)
                        std::this_thread::sleep_for(std::min<Clock::duration>(due - Clock::now(),
                                                                              std::chrono::milliseconds(20)));
                }
                if (stopRequested)
                    break;
                // The file's clock is the wall clock: pictures keep their place in time.
                const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
                // Rounds to the nearest slot. At rate 10, pictures at 0.26 s and 0.31 s both give
                // 3, so the second is skipped; one at 0.36 s gives 4.
                const int64_t pts = int64_t(seconds * r.rate + 0.5);
                // Keeps the time stamps strictly rising, as the encoder and the writer need;
                // lastPts starts at -1 so that slot 0 passes.
                if (pts > lastPts) {
                    ok = writePicture(r, r.decoded, pts);
                    lastPts = pts;
                }
                av_frame_unref(r.decoded);
            }
        }
        av_packet_unref(in);
    }
    av_packet_free(&in);
    // Pictures still inside the encoder are written only after a good loop. A silent camera has
    // already set why, so the general text is left for a failed writePicture.
    if (ok)
        ok = drain(r);
    else if (why.empty())
        why = "writing the camera file failed";
    setState(ok ? State::Finished : State::Failed, why);
}

QuadrivoCapture::QuadrivoCapture()
    : d(std::make_unique<Private>())
{
    quadrivoRegisterDevices();
    // This level holds for the whole process, not just for this object.
    av_log_set_level(AV_LOG_ERROR);
}

// The worker uses d, and destroying a joinable std::thread ends the program, so it is joined
// first.
QuadrivoCapture::~QuadrivoCapture()
{
    stopCameraCapture();
}

void QuadrivoCapture::initVideoWin(WId window)
{
    d->videoWindow = window;
}

void QuadrivoCapture::setDevExist(bool exist)
{
    d->devExist = exist;
}

// A null name clears the device, which makes cameraCapture refuse to start.
void QuadrivoCapture::setDevName(const char *name)
{
    d->device = name ? std::string(name, strnlen(name, NameBytes)) : std::string();
}

bool QuadrivoCapture::initLiveCap(const char *fileName)
{
    d->fileName = fileName ? fileName : "";
    return !d->fileName.empty();
}

// The thread stays joinable after a recording ends by itself, so stopCameraCapture must be called
// before the next start even then.
bool QuadrivoCapture::cameraCapture()
{
    if (d->thread.joinable() || !d->devExist || d->device.empty() || d->fileName.empty())
        return false;
    d->stopRequested = false;
    d->frames = 0;
    {
        // Set before the thread exists, so that a waitFirstFrame right after the start cannot see
        // the previous recording's Finished or Failed.
        std::lock_guard<std::mutex> guard(d->lock);
        d->error.clear();
        d->state = State::Opening;
    }
    d->thread = std::thread([this] { d->record(); });
    return true;
}

// Blocks until the worker has drained the encoder and closed the file. The final state and error
// stay readable afterwards.
void QuadrivoCapture::stopCameraCapture()
{
    if (!d->thread.joinable())
        return;
    d->stopRequested = true;
    d->thread.join();
}

QuadrivoCapture::State QuadrivoCapture::state() const
{
    std::lock_guard<std::mutex> guard(d->lock);
    return d->state;
}

// True also when the recording has already ended with pictures written. The condition is checked
// again on each wake, so spurious ones do no harm.
bool QuadrivoCapture::waitFirstFrame(int timeoutMs) const
{
    std::unique_lock<std::mutex> guard(d->lock);
    d->changed.wait_for(guard, std::chrono::milliseconds(timeoutMs), [this] {
        return d->frames > 0 || d->state == State::Failed || d->state == State::Finished;
    });
    return d->frames > 0;
}

qint64 QuadrivoCapture::framesWritten() const
{
    return d->frames;
}

std::string QuadrivoCapture::error() const
{
    std::lock_guard<std::mutex> guard(d->lock);
    return d->error;
}

std::string QuadrivoCapture::deviceName() const
{
    return d->device;
}

// "/dev/video0" gives "v4l2" and the whole name, "lavfi:testsrc" gives "lavfi" and "testsrc", and
// "clip.avi" gives an empty format and the whole name.
std::string QuadrivoCapture::inputFormatOf(const std::string &device, std::string *input)
{
    *input = device;
    if (device.compare(0, 5, "/dev/") == 0)
        return "v4l2";
    const size_t colon = device.find(':');
    if (colon == std::string::npos || colon == 0)
        return std::string();
    const std::string name = device.substr(0, colon);
    quadrivoRegisterDevices();
    // An unknown prefix is part of the name: "holiday:clip.avi" keeps its colon and is left to
    // probing.
    if (!av_find_input_format(name.c_str()))
        return std::string();
    *input = device.substr(colon + 1);
    return name;
}
