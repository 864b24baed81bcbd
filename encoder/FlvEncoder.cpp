/*
 * Encodes 32-bit pictures and 16-bit stereo sound into an FLV file with H.264 and AAC, using
 * FFmpeg. After open() has succeeded, addFrame converts and encodes one picture at a time, timed
 * by counting frames. Sound passes from addSound through a sample queue, which cuts it into the
 * frame size the encoder wants, and alignSound fits its length to the pictures. Both streams go
 * through encode() into one interleaved file. close() must come last, since it drains the encoders
 * and writes the trailer before everything is freed.
 */
#include "encoder/FlvEncoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <vector>

namespace {
const int SampleRate = 44100;
const int SoundBitRate = 128000;
const int BytesPerSample = 4;   // 16-bit stereo
// The interleaver holds packets at most this long, so they reach the file promptly.
const int64_t MaxInterleaveMicroseconds = 500000;

// Rounds to the nearest whole rate and never returns less than 1: 30000/1001 gives 30500 / 1001 =
// 30, and 1/5 gives 0, raised to 1. The denominator must be positive, which open() checks.
int64_t framesPerSecond(const FlvEncoder::Settings &settings)
{
    const int64_t rate = (settings.rateNumerator + settings.rateDenominator / 2) / settings.rateDenominator;
    return rate > 0 ? rate : 1;
}

std::string errorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}
}

FlvEncoder::FlvEncoder() = default;

// Finishes a file that is still open, trailer included; after an explicit close() there is nothing
// left to do.
FlvEncoder::~FlvEncoder()
{
    close();
}

// Returns false so that callers can store the error and leave in one statement. A code of 0 means
// that FFmpeg gave no reason. close() reads the stored text and then reports failure.
bool FlvEncoder::fail(const std::string &what, int code)
{
    m_error = code ? what + ": " + errorText(code) : what;
    return false;
}

// The order is fixed: the streams must exist and their encoders be open before the header is
// written, because it describes them. The file itself is opened only after the encoders, so a
// missing encoder leaves no empty file behind.
bool FlvEncoder::open(const std::string &fileName, const Settings &settings)
{
    m_settings = settings;
    if (settings.width < 2 || settings.height < 2 || settings.rateNumerator <= 0
        || settings.rateDenominator <= 0)
        return fail("bad picture size or frame rate");
    // The format is named outright, so the file name's extension does not matter.
    int rc = avformat_alloc_output_context2(&m_format, nullptr, "flv", fileName.c_str());
    if (rc < 0 || !m_format)
        return fail("no FLV muxer", rc);
    if (!openVideo() || (settings.audio && !openAudio())) {
        release();
        return false;
    }
    rc = avio_open(&m_format->pb, fileName.c_str(), AVIO_FLAG_WRITE);
    if (rc < 0) {
        release();
        return fail("cannot open " + fileName, rc);
    }
    m_format->max_interleave_delta = MaxInterleaveMicroseconds;
    rc = avformat_write_header(m_format, nullptr);
    if (rc < 0) {
        release();
        return fail("cannot write the file header", rc);
    }
    m_headerWritten = true;
    // Sends the header to the file now, without waiting for the buffer to fill.
    avio_flush(m_format->pb);
    m_packet = av_packet_alloc();
    return m_packet != nullptr || fail("out of memory");
}

bool FlvEncoder::openVideo()
{
    const AVCodec *codec = avcodec_find_encoder_by_name("libx264");
    if (!codec)
        codec = avcodec_find_encoder(AV_CODEC_ID_H264);
    if (!codec)
        return fail("no H.264 encoder");
    m_videoStream = avformat_new_stream(m_format, nullptr);
    m_video = avcodec_alloc_context3(codec);
    if (!m_videoStream || !m_video)
        return fail("out of memory");
    m_video->width = m_settings.width;
    m_video->height = m_settings.height;
    m_video->pix_fmt = AV_PIX_FMT_YUV420P;
    // One tick lasts one frame, so a picture's timestamp is simply its number.
    m_video->time_base = AVRational{m_settings.rateDenominator, m_settings.rateNumerator};
    m_video->framerate = AVRational{m_settings.rateNumerator, m_settings.rateDenominator};
    m_video->bit_rate = m_settings.bitRate;
    // A key frame every second; no frames held back, so a cut-off file still plays.
    m_video->gop_size = int(framesPerSecond(m_settings));
    m_video->max_b_frames = 0;
    // Containers with this flag want the codec's setup data once in the header and not repeated in
    // the stream.
    if (m_format->oformat->flags & AVFMT_GLOBALHEADER)
        m_video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // The results are not checked, because an H.264 encoder other than libx264 may not know these
    // options and can still be used.
    av_opt_set(m_video->priv_data, "preset", "veryfast", 0);
    av_opt_set(m_video->priv_data, "tune", "zerolatency", 0);
    int rc = avcodec_open2(m_video, codec, nullptr);
    if (rc < 0)
        return fail("cannot open the H.264 encoder", rc);
    // Must follow avcodec_open2, which fills in the setup data that the file header needs.
    avcodec_parameters_from_context(m_videoStream->codecpar, m_video);
    m_videoStream->time_base = m_video->time_base;
    m_picture = av_frame_alloc();
    if (!m_picture)
        return fail("out of memory");
    // av_frame_get_buffer works out the planes from the format and size, so these come first. The
    // one picture is reused for every frame.
    m_picture->format = AV_PIX_FMT_YUV420P;
    m_picture->width = m_settings.width;
    m_picture->height = m_settings.height;
    rc = av_frame_get_buffer(m_picture, 0);
    return rc >= 0 || fail("out of memory", rc);
}

bool FlvEncoder::openAudio()
{
    const AVCodec *codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!codec)
        return fail("no AAC encoder");
    m_soundStream = avformat_new_stream(m_format, nullptr);
    m_sound = avcodec_alloc_context3(codec);
    if (!m_soundStream || !m_sound)
        return fail("out of memory");
    m_sound->sample_fmt = AV_SAMPLE_FMT_FLTP;
    m_sound->sample_rate = SampleRate;
    av_channel_layout_default(&m_sound->ch_layout, 2);
    m_sound->bit_rate = SoundBitRate;
    // One tick lasts one sample, so sound timestamps count samples.
    m_sound->time_base = AVRational{1, SampleRate};
    if (m_format->oformat->flags & AVFMT_GLOBALHEADER)
        m_sound->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int rc = avcodec_open2(m_sound, codec, nullptr);
    if (rc < 0)
        return fail("cannot open the AAC encoder", rc);
    avcodec_parameters_from_context(m_soundStream->codecpar, m_sound);
    m_soundStream->time_base = m_sound->time_base;

    AVChannelLayout stereo;
    av_channel_layout_default(&stereo, 2);
    // Only the sample layout changes, from interleaved 16-bit to planar float. The rate is the
    // same on both sides, so each sample put in gives one out.
    rc = swr_alloc_set_opts2(&m_resampler, &m_sound->ch_layout, AV_SAMPLE_FMT_FLTP, SampleRate,
                             &stereo, AV_SAMPLE_FMT_S16, SampleRate, 0, nullptr);
    if (rc < 0 || swr_init(m_resampler) < 0)
        return fail("cannot convert the sound", rc);
    // Room for four frames to begin with; the queue grows by itself when more is written.
    m_fifo = av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, 2, m_sound->frame_size * 4);
    m_soundFrame = av_frame_alloc();
    if (!m_fifo || !m_soundFrame)
        return fail("out of memory");
    m_soundFrame->format = AV_SAMPLE_FMT_FLTP;
    m_soundFrame->nb_samples = m_sound->frame_size;
    m_soundFrame->sample_rate = SampleRate;
    av_channel_layout_copy(&m_soundFrame->ch_layout, &m_sound->ch_layout);
    rc = av_frame_get_buffer(m_soundFrame, 0);
    return rc >= 0 || fail("out of memory", rc);
}

// A picture that cannot be converted uses up no frame number. encodeFrame works on whatever
// picture was converted last, so calling it alone repeats that picture.
bool FlvEncoder::addFrame(const unsigned char *pixels, int sourceWidth, int sourceHeight)
{
    return convertFrame(pixels, sourceWidth, sourceHeight) && encodeFrame();
}

bool FlvEncoder::convertFrame(const unsigned char *pixels, int sourceWidth, int sourceHeight)
{
    // A source smaller than the encoded size would make the scaler read past its pixels, so it is
    // refused, without setting an error text.
    if (!m_headerWritten || !pixels || sourceWidth < m_settings.width
        || sourceHeight < m_settings.height)
        return false;
    if (!m_scaler || m_scalerWidth != sourceWidth || m_scalerHeight != sourceHeight) {
        sws_freeContext(m_scaler);
        // The source's top-left encode-sized part: odd sizes lose their last column or row.
        m_scaler = sws_getContext(m_settings.width, m_settings.height, AV_PIX_FMT_BGR0,
                                  m_settings.width, m_settings.height, AV_PIX_FMT_YUV420P,
                                  SWS_POINT, nullptr, nullptr, nullptr);
        m_scalerWidth = sourceWidth;
        m_scalerHeight = sourceHeight;
        if (!m_scaler)
            return fail("cannot convert the picture");
    }
    // The encoder may still hold the previous picture's buffer; this makes a new one if so, and
    // the old data stays intact.
    if (av_frame_make_writable(m_picture) < 0)
        return fail("out of memory");
    const uint8_t *planes[1] = {pixels};
    // The row step uses the full source width, so cropped columns are skipped: a source 1367 wide
    // steps 5468 bytes even if only 1366 pixels are used. Rows must follow each other without
    // padding.
    const int strides[1] = {sourceWidth * 4};
    sws_scale(m_scaler, planes, strides, 0, m_settings.height, m_picture->data, m_picture->linesize);
    return true;
}

bool FlvEncoder::encodeFrame()
{
    if (!m_headerWritten)
        return false;
    m_picture->pts = m_frames++;
    if (!encode(m_video, m_videoStream, m_picture))
        return false;
    // At least once a second what was written goes to the file.
    if (m_frames - m_lastFlushFrame >= framesPerSecond(m_settings)) {
        avio_flush(m_format->pb);
        m_lastFlushFrame = m_frames;
    }
    return true;
}

// Returns false if there is no sound stream, and true for an empty block if there is one. Bytes
// beyond the last whole sample are ignored: 4098 bytes give 1024 samples.
bool FlvEncoder::addSound(const char *data, int bytes)
{
    if (!m_sound || bytes <= 0)
        return m_sound != nullptr;
    int samples = bytes / BytesPerSample;
    m_captured += samples;
    // Works off what alignSound could not remove from the queue. With 1000 samples to skip, a
    // block of 1024 keeps its last 24.
    if (m_skipSamples > 0) {
        const int skipped = int(std::min<int64_t>(m_skipSamples, samples));
        m_skipSamples -= skipped;
        data += skipped * BytesPerSample;
        samples -= skipped;
    }
    if (samples <= 0)
        return true;
    std::vector<float> left(static_cast<size_t>(samples));
    std::vector<float> right(static_cast<size_t>(samples));
    uint8_t *out[2] = {reinterpret_cast<uint8_t *>(left.data()), reinterpret_cast<uint8_t *>(right.data())};
    const uint8_t *in[1] = {reinterpret_cast<const uint8_t *>(data)};
    const int converted = swr_convert(m_resampler, out, samples, in, samples);
    if (converted < 0)
        return fail("cannot convert the sound", converted);
    if (av_audio_fifo_write(m_fifo, reinterpret_cast<void **>(out), converted) < converted)
        return fail("out of memory");
    // Counts what entered the queue, not what was captured; alignSound compares this figure with
    // the pictures.
    m_samples += converted;
    return encodeSoundFrames(false);
}

// Makes the sound as long as the pictures encoded so far. At 30 frames a second, 300 frames need
// 300 * 44100 / 30 = 441000 samples; with 440000 queued so far, 1000 samples of silence are added.
// Multiplying before dividing keeps the fraction from being lost early.
void FlvEncoder::alignSound()
{
    if (!m_sound)
        return;
    const int64_t target = m_frames * SampleRate * m_settings.rateDenominator / m_settings.rateNumerator;
    int64_t difference = target - m_samples;
    if (difference > 0) {
        std::vector<float> silence(size_t(difference), 0.0f);
        // Both channels can share one buffer, since the queue copies from it.
        void *planes[2] = {silence.data(), silence.data()};
        av_audio_fifo_write(m_fifo, planes, int(difference));
        m_samples += difference;
        m_skipSamples = 0;
        encodeSoundFrames(false);
    } else if (difference < 0) {
        // Sound already handed to the encoder cannot be taken back, so only queued samples are
        // dropped and the rest is skipped on arrival. With 2000 too many and 500 queued, 500 go
        // now and 1500 later.
        const int drained = int(std::min<int64_t>(-difference, av_audio_fifo_size(m_fifo)));
        av_audio_fifo_drain(m_fifo, drained);
        m_samples -= drained;
        m_skipSamples = -difference - drained;
    }
}

// Encodes whole frames and leaves the rest queued: with a frame size of 1024, 2500 samples give
// two frames and leave 452. Only flushAll sends that short rest, and as a short frame has to be
// the last one, close() alone asks for it.
bool FlvEncoder::encodeSoundFrames(bool flushAll)
{
    while (av_audio_fifo_size(m_fifo) >= m_sound->frame_size
           || (flushAll && av_audio_fifo_size(m_fifo) > 0)) {
        const int count = std::min(av_audio_fifo_size(m_fifo), m_sound->frame_size);
        if (av_frame_make_writable(m_soundFrame) < 0)
            return fail("out of memory");
        m_soundFrame->nb_samples = count;
        av_audio_fifo_read(m_fifo, reinterpret_cast<void **>(m_soundFrame->data), count);
        m_soundFrame->pts = m_soundPts;
        m_soundPts += count;
        if (!encode(m_sound, m_soundStream, m_soundFrame))
            return false;
    }
    return true;
}

// Sends one frame and writes every packet the encoder has ready; a null frame tells it to give up
// what it still holds. EAGAIN means that it wants more input and EOF that it is empty, so both end
// the loop successfully.
bool FlvEncoder::encode(AVCodecContext *codec, AVStream *stream, AVFrame *frame)
{
    int rc = avcodec_send_frame(codec, frame);
    if (rc < 0 && rc != AVERROR_EOF)
        return fail("cannot encode", rc);
    for (;;) {
        rc = avcodec_receive_packet(codec, m_packet);
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
            return true;
        if (rc < 0)
            return fail("cannot encode", rc);
        // Writing the header may change a stream's time base, and FLV counts milliseconds: frame
        // 30 at 30 frames a second becomes 1000.
        av_packet_rescale_ts(m_packet, codec->time_base, stream->time_base);
        m_packet->stream_index = stream->index;
        // Takes over the packet's data and leaves the packet blank, ready for the next round.
        rc = av_interleaved_write_frame(m_format, m_packet);
        if (rc < 0)
            return fail("cannot write the file", rc);
    }
}

// Ends the file: queued sound first, then both encoders are drained, then the trailer. Each call
// stands before "&& ok", so it runs even after an earlier step failed. An error stored before
// makes the result false although the file is still finished, and closing again returns true.
bool FlvEncoder::close()
{
    if (!m_format)
        return true;
    bool ok = m_error.empty();
    if (m_headerWritten) {
        if (m_sound) {
            ok = encodeSoundFrames(true) && ok;
            ok = encode(m_sound, m_soundStream, nullptr) && ok;
        }
        ok = encode(m_video, m_videoStream, nullptr) && ok;
        ok = av_write_trailer(m_format) >= 0 && ok;
    }
    release();
    return ok;
}

// Also cleans up after a half-done open(), when some of these pointers are still null. The file is
// closed before the format context, because the context holds the pointer to it; the streams are
// freed with the context.
void FlvEncoder::release()
{
    if (m_format && m_format->pb)
        avio_closep(&m_format->pb);
    avformat_free_context(m_format);
    m_format = nullptr;
    avcodec_free_context(&m_video);
    avcodec_free_context(&m_sound);
    av_frame_free(&m_picture);
    av_frame_free(&m_soundFrame);
    av_packet_free(&m_packet);
    sws_freeContext(m_scaler);
    m_scaler = nullptr;
    swr_free(&m_resampler);
    if (m_fifo)
        av_audio_fifo_free(m_fifo);
    m_fifo = nullptr;
    m_headerWritten = false;
}
