/*
 * Plays an FFmpeg input as if it were a camera. open finds the best video stream and its decoder;
 * readFrame then decodes a picture, waits until its timestamp is due and converts it to RGB at the
 * size last set. A picture that is not due within the timeout stays in Private for a later read.
 * Starting and stopping only reset the pacing clock: the input stays open and keeps its position.
 */
#include "camerapreview/StandInCaptureDevice.h"

#include "camerapreview/FourCC.h"

#include <QDebug>
#include <QRegularExpression>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <chrono>
#include <mutex>
#include <thread>

namespace quadrivo {

namespace {
using Clock = std::chrono::steady_clock;
// A picture up to 60 ms late leaves the clock alone; a later one makes dueTime restart it.
constexpr std::chrono::milliseconds LateLimit(60);

void registerDevicesOnce()
{
    // inputFormatOf is static and may run before any open, so both ask for the registration and
    // the flag lets it happen once per process.
    static std::once_flag once;
    std::call_once(once, [] { avdevice_register_all(); });
}

QString ffmpegError(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromLocal8Bit(text);
}
} // namespace

struct StandInCaptureDevice::Private
{
    AVFormatContext *format = nullptr;
    AVCodecContext *codec = nullptr;
    SwsContext *scaler = nullptr;
    AVPacket *packet = nullptr;
    AVFrame *frame = nullptr;
    int stream = -1;
    int width = 0;
    int height = 0;
    bool paced = true;
    bool pending = false;      // frame holds a decoded picture not handed out yet
    // Set once the input has ended; from then on the decoder only gives out the pictures it still
    // holds.
    bool draining = false;
    bool started = false;
    // The moment at which a picture with timestamp ptsStart is due; dueTime moves it on after a
    // stall.
    Clock::time_point wallStart;
    double ptsStart = 0;

    // These FFmpeg calls accept null, so an open that stopped half way is cleaned up here too.
    ~Private()
    {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }

    // The next decoded picture into frame: 0, AVERROR_EOF or another error.
    int decodeNext()
    {
        // Asks the decoder for a picture first and feeds it a packet only when it wants more,
        // because one packet may yield no picture or several.
        for (;;) {
            const int got = avcodec_receive_frame(codec, frame);
            if (got != AVERROR(EAGAIN))
                return got;
            if (draining)
                return AVERROR_EOF;
            const int read = av_read_frame(format, packet);
            if (read == AVERROR_EOF) {
                draining = true;
                // The null packet starts the flush: pictures held back for reordering still come
                // out before the end is reported.
                avcodec_send_packet(codec, nullptr);
                continue;
            }
            if (read < 0)
                return read;
            if (packet->stream_index == stream) {
                const int sent = avcodec_send_packet(codec, packet);
                av_packet_unref(packet);
                if (sent < 0 && sent != AVERROR(EAGAIN))
                    return sent;
            } else {
                av_packet_unref(packet);
            }
        }
    }

    // Maps the picture's timestamp to the clock. If the first picture has 2.0 s, one with 2.5 s is
    // due 500 ms after wallStart. A picture without a timestamp counts as 0 s.
    Clock::time_point dueTime()
    {
        const AVRational base = format->streams[stream]->time_base;
        const int64_t ts = frame->best_effort_timestamp;
        const double seconds = ts == AV_NOPTS_VALUE ? 0.0 : double(ts) * av_q2d(base);
        if (!started) {
            started = true;
            wallStart = Clock::now();
            ptsStart = seconds;
        }
        const auto offset = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(seconds - ptsStart));
        // A live camera does not catch up after a stall: the clock starts again from now
        // instead of a burst of late frames.
        const Clock::time_point now = Clock::now();
        // A picture due at 1000 ms but asked for at 1100 ms is 100 ms late: wallStart moves on by
        // 100 ms and the picture is due now. At 1040 ms the clock would stay as it was.
        if (now - (wallStart + offset) > LateLimit)
            wallStart = now - offset;
        return wallStart + offset;
    }

    QImage convert()
    {
        // Keeps the scaler while sizes and pixel format stay the same, and replaces it when
        // setFormat or the input changes them.
        scaler = sws_getCachedContext(scaler, frame->width, frame->height,
                                      AVPixelFormat(frame->format), width, height,
                                      AV_PIX_FMT_RGB24, SWS_BILINEAR, nullptr, nullptr, nullptr);
        QImage image(width, height, QImage::Format_RGB888);
        if (!scaler || image.isNull())
            return QImage();
        uint8_t *planes[4] = {image.bits(), nullptr, nullptr, nullptr};
        // QImage pads each line to a multiple of four bytes, so the stride is not simply width *
        // 3: a width of 642 needs 1928 bytes, not 1926.
        int strides[4] = {int(image.bytesPerLine()), 0, 0, 0};
        sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
        return image;
    }
};

StandInCaptureDevice::StandInCaptureDevice() : d(new Private) {}

StandInCaptureDevice::~StandInCaptureDevice() = default;

QString StandInCaptureDevice::inputFormatOf(const QString &input, QString *rest)
{
    // Splits at the first colon. The prefix needs two or more lower-case letters, digits or
    // underscores, so a path with a slash or a drive letter before the colon does not match.
    static const QRegularExpression prefixed(QStringLiteral("^([a-z0-9_]{2,}):(.*)$"),
                                             QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = prefixed.match(input);
    if (m.hasMatch()) {
        registerDevicesOnce();
        // A prefix that is not an FFmpeg input format stays part of the text, and the whole text
        // is then opened as a file or address.
        if (av_find_input_format(m.captured(1).toLatin1().constData())) {
            if (rest)
                *rest = m.captured(2);
            return m.captured(1);
        }
    }
    if (rest)
        *rest = input;
    return QString();
}

bool StandInCaptureDevice::open(const QString &input)
{
    registerDevicesOnce();
    QString url;
    const QString formatName = inputFormatOf(input, &url);
    const AVInputFormat *inputFormat =
        formatName.isEmpty() ? nullptr : av_find_input_format(formatName.toLatin1().constData());
    const QByteArray urlBytes = url.toUtf8();
    // r carries the first error past the remaining steps; when all succeed it ends up as the index
    // of the video stream.
    int r = avformat_open_input(&d->format, urlBytes.constData(), inputFormat, nullptr);
    if (r >= 0)
        r = avformat_find_stream_info(d->format, nullptr);
    if (r >= 0)
        r = av_find_best_stream(d->format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (r < 0) {
        qWarning() << "stand-in camera" << input << "cannot be opened:" << ffmpegError(r);
        return false;
    }
    d->stream = r;
    const AVCodecParameters *par = d->format->streams[d->stream]->codecpar;
    const AVCodec *decoder = avcodec_find_decoder(par->codec_id);
    d->codec = avcodec_alloc_context3(decoder);
    if (!decoder || !d->codec || avcodec_parameters_to_context(d->codec, par) < 0
        || avcodec_open2(d->codec, decoder, nullptr) < 0) {
        qWarning() << "stand-in camera" << input << "has no usable decoder";
        return false;
    }
    d->packet = av_packet_alloc();
    d->frame = av_frame_alloc();
    // Until setFormat is called, pictures keep the size that the stream declares.
    d->width = par->width;
    d->height = par->height;
    return d->packet && d->frame && d->width > 0 && d->height > 0;
}

void StandInCaptureDevice::setPaced(bool paced)
{
    d->paced = paced;
}

QList<quint32> StandInCaptureDevice::formats() const
{
    return {FourCC::RGB24};
}

bool StandInCaptureDevice::currentFormat(quint32 *fourcc, int *width, int *height) const
{
    *fourcc = FourCC::RGB24;
    *width = d->width;
    *height = d->height;
    return d->codec != nullptr;
}

bool StandInCaptureDevice::setFormat(quint32 fourcc, int width, int height)
{
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192)
        return false;
    // Only noted here: convert scales to this size from the next picture on.
    d->width = width;
    d->height = height;
    return true;
}

bool StandInCaptureDevice::setFramePeriod(qint64)
{
    return false;   // the input keeps its own rate
}

QList<V4l2Input> StandInCaptureDevice::inputs() const
{
    return {V4l2Input {0, QStringLiteral("Camera"), false, 0}};
}

bool StandInCaptureDevice::setInput(int index)
{
    return index == 0;
}

bool StandInCaptureDevice::hasDecoder() const
{
    return false;
}

quint32 StandInCaptureDevice::availableStandards() const
{
    return 0;
}

quint32 StandInCaptureDevice::currentStandard() const
{
    return 0;
}

bool StandInCaptureDevice::setStandard(quint32)
{
    return false;
}

bool StandInCaptureDevice::startStreaming()
{
    // The next picture sets the clock anew, so time spent stopped does not count as lateness.
    d->started = false;
    return d->codec != nullptr;
}

CaptureDevice::Read StandInCaptureDevice::readFrame(QImage *image, int timeoutMs)
{
    if (!d->pending) {
        const int r = d->decodeNext();
        if (r == AVERROR_EOF)
            return Read::End;
        if (r < 0) {
            qWarning() << "stand-in camera read failed:" << ffmpegError(r);
            return Read::Error;
        }
        d->pending = true;
    }
    if (d->paced) {
        const Clock::time_point due = d->dueTime();
        const Clock::time_point limit = Clock::now() + std::chrono::milliseconds(timeoutMs);
        // With a timeout of 100 ms and a picture due in 250 ms, two reads in a row report Timeout
        // and leave pending set; the third sleeps the last 50 ms and hands the picture out.
        if (due > limit) {
            std::this_thread::sleep_until(limit);
            return Read::Timeout;
        }
        std::this_thread::sleep_until(due);
    }
    // Cleared before the conversion, so a picture that cannot be converted is dropped and the next
    // read decodes a new one.
    d->pending = false;
    *image = d->convert();
    av_frame_unref(d->frame);
    return image->isNull() ? Read::Error : Read::Frame;
}

void StandInCaptureDevice::stopStreaming()
{
    d->started = false;
}

} // namespace quadrivo
