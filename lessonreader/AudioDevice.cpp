/*
 * Carries 16-bit PCM between byte buffers of any length and devices that work in whole frames.
 * Output bytes short of a frame wait in m_partial, and captured bytes beyond a request wait in
 * m_inLeft. Each direction must be opened before use, since opening sets its frame size.
 */
#include "lessonreader/AudioDevice.h"

#include <cstring>
#include <vector>

AudioDevice::AudioDevice(const QString &deviceName)
    : m_output(deviceName.isEmpty() ? PcmOutput::configuredDevice() : deviceName)
    , m_input(deviceName.isEmpty() ? PcmOutput::configuredDevice() : deviceName)
{
}

int AudioDevice::open(int rate, int channels, int bits)
{
    if (bits != 16 || !m_output.open(channels, rate, BlockBytes, Blocks))
        return 0;
    // Two bytes per sample, so a stereo frame is 4 bytes. A remainder from an earlier session is
    // dropped, as it would shift the new stream.
    m_outFrameBytes = 2 * channels;
    m_partial.clear();
    return 1;
}

void AudioDevice::close(bool drain)
{
    if (drain && !m_partial.isEmpty() && m_output.isOpen()) {
        // Zero bytes complete the frame: one byte held of a 4-byte frame gets three more.
        m_partial.append(QByteArray(m_outFrameBytes - m_partial.size(), '\0'));
        writeFrames(m_partial.constData(), m_partial.size());
    }
    m_partial.clear();
    m_output.close(drain);
}

int AudioDevice::freeBytes() const
{
    return m_output.freeBytes();
}

bool AudioDevice::writeFrames(const char *bytes, int n)
{
    // The copy gives the samples proper alignment, which a pointer into a byte buffer may lack.
    std::vector<int16_t> samples(size_t(n) / 2);
    std::memcpy(samples.data(), bytes, samples.size() * 2);
    return m_output.write(samples.data(), int(samples.size()));
}

int AudioDevice::write(const char *bytes, int n)
{
    if (!m_output.isOpen() || n <= 0)
        return 0;
    int used = 0;
    if (!m_partial.isEmpty()) {
        used = qMin(n, m_outFrameBytes - m_partial.size());
        m_partial.append(bytes, used);
        if (m_partial.size() < m_outFrameBytes)
            return n;
        if (!writeFrames(m_partial.constData(), m_partial.size()))
            return 0;
        m_partial.clear();
    }
    // With 4-byte frames, 3 bytes held and 10 arriving, one byte completes the held frame, 8 are
    // written directly and the last one is kept. All 10 count as accepted.
    const int whole = (n - used) / m_outFrameBytes * m_outFrameBytes;
    if (whole > 0 && !writeFrames(bytes + used, whole))
        return used;
    m_partial.append(bytes + used + whole, n - used - whole);
    return n;
}

float AudioDevice::queuedSeconds() const
{
    return float(m_output.queuedSeconds());
}

void AudioDevice::pause()
{
    m_output.pause();
}

void AudioDevice::restart()
{
    m_output.restart();
}

int AudioDevice::openInput(int rate, int channels, int bits)
{
    if (bits != 16 || !m_input.open(channels, rate, BlockBytes, Blocks))
        return 0;
    m_inFrameBytes = 2 * channels;
    m_inLeft.clear();
    return 1;
}

void AudioDevice::closeInput()
{
    m_inLeft.clear();
    m_input.close();
}

int AudioDevice::pendingBytes() const
{
    return m_input.pendingBytes();
}

int AudioDevice::read(char *destination, int n)
{
    if (!m_input.isOpen() || n <= 0)
        return 0;
    // A request that ends inside a frame keeps the frame's rest for the next read.
    int delivered = qMin(n, m_inLeft.size());
    std::memcpy(destination, m_inLeft.constData(), size_t(delivered));
    m_inLeft.remove(0, delivered);
    const int missing = n - delivered;
    if (missing == 0)
        return n;
    // Rounded up to whole frames: 5 missing bytes with 4-byte frames capture 8, and the 3 spare
    // ones go to m_inLeft, which is empty by now. If the capture fails, only the earlier leftovers
    // are reported.
    const int frames = (missing + m_inFrameBytes - 1) / m_inFrameBytes;
    std::vector<int16_t> samples(size_t(frames * m_inFrameBytes) / 2);
    if (!m_input.read(samples.data(), int(samples.size())))
        return delivered;
    const char *bytes = reinterpret_cast<const char *>(samples.data());
    std::memcpy(destination + delivered, bytes, size_t(missing));
    m_inLeft = QByteArray(bytes + missing, frames * m_inFrameBytes - missing);
    return n;
}
