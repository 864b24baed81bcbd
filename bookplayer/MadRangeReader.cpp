/*
 * Decodes a span of bytes in an MPEG audio file to 16-bit samples with libmad. open() clips the
 * span to the file, reads the first window and sets up the decoder. After that, each nextFrame()
 * decodes one frame, calling refill() when the window runs out, and appendPcm() turns that frame
 * into samples. m_remaining counts the bytes of the span not yet read, and its reaching zero makes
 * handWindow add the closing zero bytes. close() returns everything to the unopened state, and
 * open() begins with it.
 */
#include "bookplayer/MadRangeReader.h"

#include <mad.h>

#include <algorithm>
#include <cstring>

MadRangeReader::MadRangeReader() = default;

MadRangeReader::~MadRangeReader()
{
    close();
}

MadRangeReader::OpenResult MadRangeReader::open(const QByteArray &path, uint32_t offset,
                                                uint32_t length)
{
    close();
    m_file = std::fopen(path.constData(), "rb");
    if (!m_file)
        return OpenResult::CannotOpen;
    const int64_t size = std::fseek(m_file, 0, SEEK_END) == 0 ? int64_t(std::ftell(m_file)) : 0;
    if (size <= 0 || size > int64_t(UINT32_MAX) || offset > size) {
        close();
        return size <= 0 ? OpenResult::EmptyFile : OpenResult::OffsetBeyondEnd;
    }
    // Clips the span to the file: in a file of 1000 bytes, offset 900 and length 300 leave 100. An
    // offset equal to the size leaves 0 and ends in NothingRead.
    length = uint32_t(std::min<int64_t>(length, size - offset));

    // Room for a full window and libmad's guard, which lets the span's last frame decode.
    m_window.assign(WindowBytes + MAD_BUFFER_GUARD, 0);
    m_remaining = length;
    const uint32_t first = std::min(m_remaining, WindowBytes);
    if (std::fseek(m_file, long(offset), SEEK_SET) != 0) {
        close();
        return OpenResult::NothingRead;
    }
    const uint32_t got = uint32_t(std::fread(m_window.data(), 1, first, m_file));
    // A short read means there is no more to come, so the span is marked as fully read before
    // handWindow tests it.
    m_remaining = got < first ? 0 : m_remaining - got;
    if (got == 0) {
        close();
        return OpenResult::NothingRead;
    }
    m_stream = std::make_unique<mad_stream>();
    m_frame = std::make_unique<mad_frame>();
    m_synth = std::make_unique<mad_synth>();
    mad_stream_init(m_stream.get());
    mad_frame_init(m_frame.get());
    mad_synth_init(m_synth.get());
    m_windowBytes = got;
    handWindow(got);
    return OpenResult::Opened;
}

// Hands the window's first `bytes` to the stream; once the span has been read to its
// end, eight zero bytes follow it so the decoder can finish the last frame.
void MadRangeReader::handWindow(uint32_t bytes)
{
    uint32_t handed = bytes;
    // m_guarded lets the zero bytes be added only once. They fit behind a full window because
    // m_window is larger by MAD_BUFFER_GUARD.
    if (m_remaining == 0 && !m_guarded) {
        std::memset(m_window.data() + bytes, 0, MAD_BUFFER_GUARD);
        handed += MAD_BUFFER_GUARD;
        m_guarded = true;
    }
    mad_stream_buffer(m_stream.get(), m_window.data(), handed);
}

// Decodes a frame from the present window without refilling it. Recoverable errors are skipped;
// running out of bytes is not one of them and ends the search. On success channels() and
// sampleRate() describe the frame.
bool MadRangeReader::decodeAhead()
{
    if (!m_stream)
        return false;
    while (mad_frame_decode(m_frame.get(), m_stream.get()) != 0) {
        if (!MAD_RECOVERABLE(m_stream->error))
            return false;
    }
    return true;
}

bool MadRangeReader::nextFrame()
{
    if (!m_stream)
        return false;
    while (mad_frame_decode(m_frame.get(), m_stream.get()) != 0) {
        // These two errors mean that the decoder needs more input, which refill() supplies.
        if (m_stream->error != MAD_ERROR_BUFLEN && m_stream->error != MAD_ERROR_BUFPTR)
            continue;   // skipped on by the decoder
        if (!refill())
            return false;
    }
    return true;
}

bool MadRangeReader::refill()
{
    mad_stream &s = *m_stream;
    // A frame at the very start of the window would keep all of it and leave no room for new
    // bytes, so the next frame's position is used.
    if (s.this_frame == m_window.data())
        s.this_frame = s.next_frame;
    uint32_t n = std::min(m_remaining, WindowBytes);
    if (n == 0)
        return false;
    const unsigned char *end = m_window.data() + m_windowBytes;
    // The bytes from the unfinished frame to the window's end are kept. With a window of 100 bytes
    // and 30 kept, at most 70 new ones are read behind them.
    const uint32_t keep = s.this_frame && s.this_frame < end ? uint32_t(end - s.this_frame) : 0;
    if (keep + n > WindowBytes)
        n = WindowBytes - keep;
    if (n == 0)
        return false;
    // The two ranges may overlap, which memmove allows.
    std::memmove(m_window.data(), end - keep, keep);
    const uint32_t got = uint32_t(std::fread(m_window.data() + keep, 1, n, m_file));
    // A file cut short while playing ends the span where it ends.
    m_remaining = got < n ? 0 : m_remaining - got;
    m_windowBytes = keep + got;
    handWindow(m_windowBytes);
    return true;
}

// Gives 2 for every mode but single channel, and also before a stream is open.
int MadRangeReader::channels() const
{
    return m_frame && m_frame->header.mode == MAD_MODE_SINGLE_CHANNEL ? 1 : 2;
}

int MadRangeReader::sampleRate() const
{
    return m_frame ? int(m_frame->header.samplerate) : 0;
}

// Adds half an output step to round, clamps to full scale, then drops the low bits. With libmad's
// 28 fraction bits, 0.5 is 134217728; adding 4096 and shifting by 13 gives 16384, while 1.0 is
// clamped and gives 32767. The 64-bit sum cannot overflow.
int16_t MadRangeReader::toPcm16(int32_t sample)
{
    int64_t s = int64_t(sample) + (1 << (MAD_F_FRACBITS - 16));
    s = std::clamp<int64_t>(s, -MAD_F_ONE, MAD_F_ONE - 1);
    return int16_t(s >> (MAD_F_FRACBITS + 1 - 16));
}

// Needs a frame decoded before the call. Samples are added behind those already in out, left and
// right in turn for stereo.
void MadRangeReader::appendPcm(std::vector<int16_t> &out)
{
    mad_synth_frame(m_synth.get(), m_frame.get());
    const mad_pcm &pcm = m_synth->pcm;
    const bool stereo = pcm.channels == 2;
    out.reserve(out.size() + pcm.length * pcm.channels);
    for (unsigned i = 0; i < pcm.length; ++i) {
        out.push_back(toPcm16(pcm.samples[0][i]));
        if (stereo)
            out.push_back(toPcm16(pcm.samples[1][i]));
    }
}

void MadRangeReader::close()
{
    // open() creates the three libmad objects together, so one test covers them all. Their finish
    // calls must come before the memory is released.
    if (m_stream) {
        mad_synth_finish(m_synth.get());
        mad_frame_finish(m_frame.get());
        mad_stream_finish(m_stream.get());
    }
    m_synth.reset();
    m_frame.reset();
    m_stream.reset();
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
    // Swapping with an empty vector frees the window's memory, which clear() would keep.
    std::vector<unsigned char>().swap(m_window);
    m_windowBytes = 0;
    m_remaining = 0;
    m_guarded = false;
}
