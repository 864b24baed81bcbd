/*
 * Records into a caller's buffer as a WAV image, or plays such an image, one job at a time on a
 * worker thread. start() claims the player through m_active, sets the position and launches the
 * worker, which moves m_position and m_left on piece by piece and looks for a stop command between
 * pieces. m_lock guards only m_command and m_active; the other members are handed over by starting
 * and joining the thread. The worker goes idle before it emits its closing signal.
 */
#include "lessonreader/recPlayer.h"

#include <QThread>

#include <cstdio>
#include <cstring>

namespace {
// Written byte by byte, so the result is little-endian on any host and p needs no alignment.
void put16(char *p, uint16_t v)
{
    p[0] = char(v & 0xFF);
    p[1] = char(v >> 8);
}

void put32(char *p, uint32_t v)
{
    put16(p, uint16_t(v & 0xFFFF));
    put16(p + 2, uint16_t(v >> 16));
}

uint16_t get16(const char *p)
{
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return uint16_t(u[0] | u[1] << 8);
}

uint32_t get32(const char *p)
{
    return uint32_t(get16(p)) | uint32_t(get16(p + 2)) << 16;
}

void report(const char *text)
{
    std::fputs(text, stdout);
    std::fflush(stdout);
}
} // namespace

// The RIFF size leaves out its own first 8 bytes, hence 46 - 8 = 38 plus the samples: 1000
// recorded bytes give 1038. The format chunk has 18 bytes because an empty extension size follows
// the usual 16.
void writeWavHeader(char *out, const WavImage &f, uint32_t recorded)
{
    std::memcpy(out, "RIFF", 4);
    put32(out + 4, recorded + 38);
    std::memcpy(out + 8, "WAVEfmt ", 8);
    put32(out + 16, 18);
    put16(out + 20, f.formatTag);
    put16(out + 22, f.channels);
    put32(out + 24, f.rate);
    put32(out + 28, f.bytesPerSecond);
    put16(out + 32, f.blockAlign);
    put16(out + 34, f.bitsPerSample);
    put16(out + 36, 0);
    std::memcpy(out + 38, "data", 4);
    put32(out + 42, recorded);
}

// Walks the chunks from byte 12, skipping unknown ones, and needs the format before the data. For
// a header from writeWavHeader, the format body starts at 20, the data chunk at 38 and the samples
// at 46.
bool parseWavImage(const char *image, uint32_t length, WavImage &out)
{
    if (length < 12 || std::memcmp(image, "RIFF", 4) != 0 || std::memcmp(image + 8, "WAVE", 4) != 0)
        return false;
    bool haveFormat = false;
    // 64 bits wide so that adding a huge chunk size cannot wrap back into the image.
    uint64_t at = 12;
    // Every step is checked against the image: a chunk size never leads outside it.
    while (at + 8 <= length) {
        const char *chunk = image + at;
        const uint32_t size = get32(chunk + 4);
        const uint64_t body = at + 8;
        if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat)
                return false;
            out.dataOffset = uint32_t(body);
            // A data size larger than what remains is cut to the image's end; the loop condition
            // ensures body is not beyond length.
            out.dataBytes = uint32_t(std::min<uint64_t>(size, length - body));
            return true;
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || body + 16 > length)
                return false;
            const char *f = image + body;
            out.formatTag = get16(f);
            out.channels = get16(f + 2);
            out.rate = get32(f + 4);
            out.bytesPerSecond = get32(f + 8);
            out.blockAlign = get16(f + 12);
            out.bitsPerSample = get16(f + 14);
            haveFormat = true;
        }
        at = body + size;
    }
    return false;
}

recPlayer::recPlayer(const QString &deviceName, QObject *parent)
    : QObject(parent)
    , m_device(deviceName)
{
}

recPlayer::~recPlayer()
{
    stop();
}

// Used by the next recording; a value of zero or less falls back to 48000 Hz, one channel or 16
// bits in start(). Playback takes its format from the image instead.
void recPlayer::setFormat(int rate, int channels, int bits)
{
    m_rate = rate;
    m_channels = channels;
    m_bits = bits;
}

bool recPlayer::isActive() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_active;
}

int recPlayer::start(char *buffer, int mode, uint32_t length)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_active)
            return -1;
        m_command = 0;
        // Set under the same lock as the test above, so two callers cannot both start.
        m_active = true;
    }
    // The last worker may be idle yet still emitting its signal, and assigning to a thread that
    // was not joined would end the program.
    if (m_thread.joinable())
        m_thread.join();
    m_buffer = buffer;
    m_length = length;
    m_done = 0;
    if (mode != 0) {
        m_position = buffer;
        m_left = length;
        m_thread = std::thread(&recPlayer::playThread, this);
        return 0;
    }
    const int rate = m_rate > 0 ? m_rate : 48000;
    const int channels = m_channels > 0 ? m_channels : 1;
    const int bits = m_bits > 0 ? m_bits : 16;
    m_format = WavImage();
    m_format.formatTag = 1;
    m_format.channels = uint16_t(channels);
    m_format.rate = uint32_t(rate);
    // Bytes per sample across all channels: 16-bit mono gives 2, and at 48000 Hz 96000 bytes per
    // second.
    m_format.blockAlign = uint16_t(bits == 16 ? channels * 2 : channels);
    m_format.bytesPerSecond = uint32_t(rate) * m_format.blockAlign;
    m_format.bitsPerSample = uint16_t(bits);
    // The input is opened on the caller's thread, so a failure is returned as -1; playback opens
    // its device on the worker and reports with snd_error. The length test also keeps the
    // subtraction below from wrapping.
    if (!buffer || length < HeaderBytes
        || !m_device.openInput(rate, channels, bits == 16 ? 16 : 8)) {
        becomeIdle();
        return -1;
    }
    m_position = buffer + HeaderBytes;
    m_left = length - HeaderBytes;
    m_thread = std::thread(&recPlayer::recordThread, this);
    return 0;
}

// Returns once the worker has ended, so the caller may then release the buffer. Must not be called
// on the worker itself.
void recPlayer::stop()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_active)
            m_command = 1;
    }
    if (m_thread.joinable())
        m_thread.join();
}

bool recPlayer::stopCommanded()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_command == 1;
}

void recPlayer::becomeIdle()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_command = 0;
    m_active = false;
}

void recPlayer::recordThread()
{
    m_reachedEnd = false;
    // The device's first bytes are thrown away: the next read lands on them.
    m_device.read(m_position, int(qMin<uint32_t>(512, m_left)));
    while (!stopCommanded() && m_left > 0) {
        // The read blocks until the piece was captured.
        const uint32_t n = qMin(RecordChunk, m_left);
        const int got = m_device.read(m_position, int(n));
        if (got <= 0)
            break;
        // Counts what was captured, which may be less than the piece asked for.
        m_done += uint32_t(got);
        m_position += got;
        m_left -= uint32_t(got);
        if (m_left == 0) {
            report("record data end\n");
            m_reachedEnd = true;
        }
    }
    // Written last because the sample count is known only now; after a stop or a device failure
    // the buffer still holds a complete image of what was captured.
    writeWavHeader(m_buffer, m_format, m_done);
    report("write header back\n");
    m_device.closeInput();
    const bool full = m_reachedEnd;
    becomeIdle();
    if (full)
        emit rec_full();
}

void recPlayer::playThread()
{
    WavImage image;
    if (!parseWavImage(m_buffer, m_length, image)) {
        report("parse err!");
        // Read before becomeIdle(), which clears the command.
        const bool stopped = stopCommanded();
        becomeIdle();
        if (!stopped)
            emit snd_error(2);
        return;
    }
    m_format = image;
    m_position = m_buffer + image.dataOffset;
    m_left = m_length - image.dataOffset;
    if (!m_device.open(int(image.rate), image.channels, image.bitsPerSample == 16 ? 16 : 8)) {
        becomeIdle();
        emit snd_error(1);
        return;
    }
    m_reachedEnd = false;
    emit snd_begin();
    while (!stopCommanded() && m_left > 0) {
        // The device blocks while its queue is full.
        const uint32_t n = qMin(PlayChunk, m_left);
        if (m_device.write(m_position, int(n)) <= 0)
            break;
        m_position += n;
        m_done += n;
        m_left -= n;
        m_reachedEnd = m_left == 0;
    }
    // Draining closes only once the last samples were heard.
    m_device.close(m_reachedEnd);
    const bool ended = m_reachedEnd;
    // A stop ends without a signal, and reaching the end gives snd_end. This too must be worked
    // out before becomeIdle(), or a stop would look like a device failure.
    const bool failed = !ended && !stopCommanded();
    becomeIdle();
    if (ended)
        emit snd_end();
    else if (failed)
        emit snd_error(1);
}
