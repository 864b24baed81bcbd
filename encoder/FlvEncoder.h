#ifndef FLVENCODER_H
#define FLVENCODER_H

#include <cstdint>
#include <string>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct AVAudioFifo;
struct SwsContext;
struct SwrContext;

// Writes one FLV file: H.264 (yuv420p) from 32-bit BGRX frames and AAC from 16-bit
// stereo sound at 44100 Hz. Packets reach the disk at least every second.
class FlvEncoder
{
public:
    struct Settings
    {
        int width = 0;            // even
        int height = 0;           // even
        int rateNumerator = 10;
        int rateDenominator = 1;
        int bitRate = 800000;
        bool audio = false;
    };

    FlvEncoder();
    ~FlvEncoder();
    FlvEncoder(const FlvEncoder &) = delete;
    FlvEncoder &operator=(const FlvEncoder &) = delete;

    // False with the reason in error() when the file or a codec cannot be opened.
    bool open(const std::string &fileName, const Settings &settings);
    // One frame of sourceWidth × sourceHeight pixels; its top-left part of the encode
    // size is taken.
    bool addFrame(const unsigned char *pixels, int sourceWidth, int sourceHeight);
    // addFrame's two steps: the picture into the codec's form, then into the file.
    bool convertFrame(const unsigned char *pixels, int sourceWidth, int sourceHeight);
    bool encodeFrame();
    // Interleaved 16-bit stereo samples.
    bool addSound(const char *data, int bytes);
    // Pads the sound with silence, or skips what comes, so that it meets the picture.
    void alignSound();
    // Flushes the codecs and closes the file; the file plays even when this never runs.
    bool close();

    int64_t framesWritten() const { return m_frames; }
    int64_t soundSamples() const { return m_samples; }
    // Samples as they came, before alignSound padded or skipped any.
    int64_t soundCaptured() const { return m_captured; }
    const std::string &error() const { return m_error; }

private:
    bool openVideo();
    bool openAudio();
    bool encode(AVCodecContext *codec, AVStream *stream, AVFrame *frame);
    bool encodeSoundFrames(bool flushAll);
    bool fail(const std::string &what, int code = 0);
    void release();

    Settings m_settings;
    AVFormatContext *m_format = nullptr;
    AVCodecContext *m_video = nullptr;
    AVCodecContext *m_sound = nullptr;
    AVStream *m_videoStream = nullptr;
    AVStream *m_soundStream = nullptr;
    AVFrame *m_picture = nullptr;
    AVFrame *m_soundFrame = nullptr;
    AVPacket *m_packet = nullptr;
    SwsContext *m_scaler = nullptr;
    SwrContext *m_resampler = nullptr;
    AVAudioFifo *m_fifo = nullptr;
    int m_scalerWidth = 0, m_scalerHeight = 0;
    int64_t m_frames = 0;
    int64_t m_samples = 0;        // sound samples taken, after alignment
    int64_t m_captured = 0;
    int64_t m_soundPts = 0;       // samples encoded
    int64_t m_skipSamples = 0;
    int64_t m_lastFlushFrame = 0;
    bool m_headerWritten = false;
    std::string m_error;
};

#endif
