#ifndef MADRANGEREADER_H
#define MADRANGEREADER_H

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

struct mad_stream;
struct mad_frame;
struct mad_synth;

// Decodes the MPEG audio frames of one byte span of a file with libmad. The span is read
// in windows of at most 80000 bytes, so it is never held whole. The first decodable
// frame is found by decodeAhead() and is not handed out; nextFrame() goes on from there.
class MadRangeReader
{
public:
    static constexpr uint32_t WindowBytes = 80000;
    static constexpr uint32_t WholeFile = 0xFFFFFFFFu;

    enum class OpenResult { Opened, CannotOpen, EmptyFile, OffsetBeyondEnd, NothingRead };

    MadRangeReader();
    ~MadRangeReader();
    MadRangeReader(const MadRangeReader &) = delete;
    MadRangeReader &operator=(const MadRangeReader &) = delete;

    // Opens the file (path in the local 8-bit encoding) and reads the span's first window;
    // a length past the end of the file is clamped to it.
    OpenResult open(const QByteArray &path, uint32_t offset, uint32_t length);
    // Decodes until one frame decodes, skipping recoverable errors; the frame is dropped.
    bool decodeAhead();
    // The next frame of the span, false when the span is over. Undecodable bytes are
    // skipped; the window is refilled from the file as the decoder asks.
    bool nextFrame();
    int channels() const;
    int sampleRate() const;
    // Synthesises the last decoded frame and appends its samples as 16-bit values,
    // left and right interleaved for two channels.
    void appendPcm(std::vector<int16_t> &out);
    void close();

    // A synthesised sample (28 fraction bits) rounded and clipped to 16 bits.
    static int16_t toPcm16(int32_t sample);

private:
    bool refill();
    void handWindow(uint32_t bytes);

    std::FILE *m_file = nullptr;
    std::vector<unsigned char> m_window;
    uint32_t m_windowBytes = 0;   // valid span bytes in the window (guard not counted)
    uint32_t m_remaining = 0;     // span bytes not yet read
    bool m_guarded = false;
    std::unique_ptr<mad_stream> m_stream;
    std::unique_ptr<mad_frame> m_frame;
    std::unique_ptr<mad_synth> m_synth;
};

#endif
